/* Compiled with every compiler of a tree as C89, C99, C++98 and C++17 at
 * -Wall -Wextra -pedantic -Werror (include/CMakeLists.txt): the record header
 * and each of its macros compile without a warning. The header's own checks
 * of the size and the offsets fail the compile when the layout is wrong. */
#include <string.h>

#include "cfgpage_record.h"

unsigned char recordHeaderCheck(void);

unsigned char recordHeaderCheck(void)
{
    CfgPageRecord record;
    memset(&record, 0, sizeof record);
    CFGPAGE_SET_ADDRESS(record.address1, 192, 168, 10, 25);
    record.trayPaper[0] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A4, 1);
    record.trayPaper[1] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_LETTER, 0);
    record.flags = CFGPAGE_FLAG_FILE_LIST | CFGPAGE_FLAG_INCHES;
    record.netFlags = CFGPAGE_NET_ON | CFGPAGE_NET_SPEED_10;
    record.files[0].kind = CFGPAGE_FILE_END;
    record.customDimensionA = 4294967295UL;
    return (unsigned char)(record.address1[3] + record.trayPaper[0] + record.files[0].kind);
}
