/* Resource ids shared by the utility and every resource module.
   Plain #defines so that windres reads this file as well as the compilers. */
#ifndef CFGPAGE_RESOURCE_IDS_H
#define CFGPAGE_RESOURCE_IDS_H

/* Icon and dialogs */
#define IDI_APP      101
#define IDD_WAIT     102
#define IDD_CONFIRM  103
#define IDD_PRINTING 104
#define IDC_MESSAGE  215 /* static text filled by the utility in each dialog */

/* Captions and dialog texts */
#define IDS_CAPTION             6201 /* main window and dialog caption */
#define IDS_WAIT_TEXT           300
#define IDS_CONFIRM_TEXT        301
#define IDS_PRINTING_TEXT       302
#define IDS_PRINT_ERROR_CAPTION 304
#define IDS_OUT_OF_DISK         306
#define IDS_OUT_OF_MEMORY       307

/* Layout rows 0 to 38: strings 4000 to 4038 */
#define IDS_LAYOUT_ROW_FIRST 4000
#define IDS_LAYOUT_ROW_LAST  4038
#define IDS_ROW_LABEL_FIRST  7000 /* label of row N: string 7000 + N */

/* Page texts */
#define IDS_TITLE        6300
#define IDS_SECTION4     6303
#define IDS_MODEL_FORMAT 6424 /* one text argument: the device name */
#define IDS_INFO1        6425
#define IDS_INFO2        6426
#define IDS_INFO3        6427
#define IDS_INFO4        6428
#define IDS_SECTION1     6429
#define IDS_SECTION2     6430
#define IDS_SECTION3     6431

/* Value words and formats */
#define IDS_PAPER_SPECIAL      6440 /* paper code 255 */
#define IDS_STATE_SET          6506
#define IDS_STATE_CLEAR        6507
#define IDS_NETWORK_NOTICE     6512
#define IDS_SPEED_FORMAT       6513 /* one number: 100 or 10 */
#define IDS_FILE_KIND_FORMAT_A 6514 /* one number: 84 or 85 */
#define IDS_FILE_KIND_FORMAT_B 6515 /* one number: 91 or 92 */
#define IDS_FILE_KIND_4        6516 /* words for kinds 4 to 12: 6516 to 6524 */
#define IDS_FILE_KIND_12       6524
#define IDS_NONE               6526 /* no paper, absent tray, zero capacity */
#define IDS_CAPACITY_FORMAT    6527 /* one number: units of 1,048,576 bytes */
#define IDS_SPEED_AUTO         6528
#define IDS_NETWORK_OFF        6529
#define IDS_NETWORK_ON         6530
#define IDS_OPTION_B_FORMAT    6531 /* one number */
#define IDS_OPTION_A_FORMAT    6532 /* one number */
#define IDS_MM_FORMAT          6533 /* whole millimetres, tenths */
#define IDS_PAPER_FIRST        6534 /* paper-size words 6534 to 6543, 6545 to 6558, 6561 */
#define IDS_PAPER_LAST         6561
#define IDS_INCH_FORMAT        6562 /* whole inches, hundredths */

/* Page words that a module may translate; a module without one shows the
   English word the utility holds */
#define IDS_DUPLEX_WORD          6600 /* "Duplex", the label beside the duplex rows */
#define IDS_FILE_ID_HEADER       6601 /* "ID", the file list's first column */
#define IDS_FILE_NAME_HEADER     6602 /* "File Name" */
#define IDS_FILE_CONTENTS_HEADER 6603 /* "Contents" */
#define IDS_TRAY_FORMAT          6604 /* "Tray %d", the default source: one number, 1 to 4 */
#define IDS_PAPER_SUFFIX_SE      6605 /* "(SE)", after a paper word: short edge first */
#define IDS_PAPER_SUFFIX_LE      6606 /* "(LE)": long edge first */

#endif
