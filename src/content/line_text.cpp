#include "content/line_text.h"

bool isEscapedInLine(unsigned char c)
{
    return c < 0x20 || c == 0x7f || c == '"' || c == '\\';
}

void escapeForLine(unsigned char c, char (&out)[5])
{
    static const char kDigits[] = "0123456789ABCDEF";
    out[0] = '\\';
    out[1] = 'x';
    out[2] = kDigits[c >> 4];
    out[3] = kDigits[c & 0xF];
    out[4] = '\0';
}
