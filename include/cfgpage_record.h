/* cfgpage_record.h: the status record of the Configuration Page utility, the
 * 824-byte block that a sending process hands to the utility (directly in a
 * WM_COPYDATA message, or through cfgpagesend.dll's CfgPageSend).
 *
 * One packed structure with every field at its offset, and the values the
 * page shows for each code. The texts in quotes are what the page shows with
 * the English resource module (cfgpage-en.dll), row labels in parentheses
 * are that module's too; another module shows its own words in the same
 * places. Rows are the page's rows by number (INTEGRATION.txt, section 3).
 * Plain C (C89 or later) or C++; needs no other header than <stddef.h>.
 *
 * Byte order: numbers are little-endian, as on every Windows machine, so the
 * 32-bit members are simply assigned there. Texts are 8-bit text in the code
 * page of the system the utility runs on (its ANSI code page), and their
 * limits count bytes: a kana or kanji takes two bytes in code page 932, a
 * character beyond ASCII two to four in UTF-8 (65001). A text ends at its
 * first NUL; set the whole structure to zero first (memset), then copy each
 * text in, so that every text is terminated and the reserved bytes are zero.
 */
#ifndef CFGPAGE_RECORD_H
#define CFGPAGE_RECORD_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An unsigned 32-bit number; the checks below refuse a compiler where it is
 * not 4 bytes. */
#if defined(_WIN32)
typedef unsigned long CfgPageU32;
#else
typedef unsigned int CfgPageU32;
#endif

#define CFGPAGE_RECORD_SIZE 824 /* bytes of the record */
#define CFGPAGE_FILE_COUNT  10  /* entries of the file list */

/* Largest text of each field, in bytes of the code page. */
#define CFGPAGE_DEVICE_NAME_MAX   59 /* deviceName, NUL inside the field */
#define CFGPAGE_ROW37_TEXT_MAX    20 /* row37Text: 20 bytes need no NUL */
#define CFGPAGE_NET_ID_TEXT_MAX   17 /* netIdText, NUL inside the field */
#define CFGPAGE_NET_NAME_TEXT_MAX 31 /* netNameText: the 32nd byte is never shown */
#define CFGPAGE_FILE_NAME_MAX     63 /* a file's name, NUL inside the field */

#pragma pack(push, 1)

/* One entry of the stored-file list: 65 bytes. */
typedef struct CfgPageFile {
    char name[64];      /* offset 0: the file's name, at most 63 bytes */
    unsigned char kind; /* offset 64: CFGPAGE_FILE_*; a kind above 12 ends the list here */
} CfgPageFile;

/* The record: 824 bytes, byte-packed. */
typedef struct CfgPageRecord {
    unsigned char reserved0[4];   /* offset 0: not read */
    CfgPageU32 customDimensionB;  /* offset 4: custom paper length in micrometres, row 13
                                     (Length); CFGPAGE_FLAG_INCHES picks the unit shown */
    CfgPageU32 customDimensionA;  /* offset 8: custom paper width in micrometres, row 12
                                     (Width) */
    CfgPageU32 capacityBytes;     /* offset 12: memory in bytes, row 38 (Memory): whole
                                     MiB, "64 MB" for 67108864; 0 shows "None" */
    char deviceName[60];          /* offset 16: the printer's model name, in the line beside
                                     the title; at most 59 bytes */
    char row37Text[20];           /* offset 76: row 37 (Firmware); up to 20 bytes, a text of
                                     20 needs no NUL */
    unsigned char defaultSource;  /* offset 96: row 3 (Default): CFGPAGE_SOURCE_* */
    unsigned char trayPaper[4];   /* offsets 97 to 100: paper codes of trays 1 to 4, rows 5 to
                                     8 (Tray 1 to Tray 4); CFGPAGE_PAPER_NONE: the tray is
                                     absent, all its rows show "None" */
    unsigned char auxSourcePaper; /* offset 101: paper code of the further (manual) paper
                                     source, row 10 (Manual) */
    unsigned char reserved102[4]; /* offsets 102 to 105: not read */
    unsigned char trayFlags;      /* offset 106: CFGPAGE_TRAY* bits */
    unsigned char optionByteA;    /* offset 107: row 24 (Sleep mode): CFGPAGE_SLEEP_* */
    unsigned char flags;          /* offset 108: CFGPAGE_FLAG_* bits */
    unsigned char optionByteB;    /* offset 109: row 27 (Job timeout): CFGPAGE_TIMEOUT_* */
    unsigned char address1[4];    /* offset 110: IP address, row 28 (IP address); set with
                                     CFGPAGE_SET_ADDRESS */
    unsigned char address2[4];    /* offset 114: subnet mask, row 29 (Subnet mask) */
    unsigned char address3[4];    /* offset 118: gateway, row 30 (Gateway) */
    char netIdText[18];           /* offset 122: row 33 (MAC address); at most 17 bytes */
    unsigned char netFlags;       /* offset 140: CFGPAGE_NET_* bits and speed code */
    unsigned char reserved141[1]; /* offset 141: not read */
    char netNameText[32];         /* offset 142: row 34 (Host name); 31 bytes shown */
    CfgPageFile files[CFGPAGE_FILE_COUNT]; /* offset 174: the stored files, entry i at
                                              174 + 65 * i; read only with
                                              CFGPAGE_FLAG_FILE_LIST */
} CfgPageRecord;

#pragma pack(pop)

/* Network addresses: the page shows the byte at the field's offset + 3 first.
 * CFGPAGE_SET_ADDRESS(record.address1, 192, 168, 10, 25) shows
 * "192.168. 10. 25" (each part right-aligned in three places). */
#define CFGPAGE_SET_ADDRESS(field, a, b, c, d)                                                     \
    ((field)[3] = (unsigned char)(a), (field)[2] = (unsigned char)(b),                             \
     (field)[1] = (unsigned char)(c), (field)[0] = (unsigned char)(d))

/* defaultSource: row 3 shows "Tray 1" to "Tray 4" for 2 to 5; any other
 * value leaves row 3 empty. */
#define CFGPAGE_SOURCE_NONE  0 /* row 3 empty */
#define CFGPAGE_SOURCE_TRAY1 2 /* "Tray 1" */
#define CFGPAGE_SOURCE_TRAY2 3 /* "Tray 2" */
#define CFGPAGE_SOURCE_TRAY3 4 /* "Tray 3" */
#define CFGPAGE_SOURCE_TRAY4 5 /* "Tray 4" */

/* Paper codes (trayPaper, auxSourcePaper): 0, 255, or a paper number (bits 0
 * to 6) with CFGPAGE_PAPER_LONG_EDGE or without it. A number not listed here
 * shows the suffix alone. */
#define CFGPAGE_PAPER_NONE      0    /* "None"; in trayPaper: the tray is absent */
#define CFGPAGE_PAPER_ANY       255  /* "Any size" */
#define CFGPAGE_PAPER_LONG_EDGE 0x80 /* suffix "(LE)" after the size; without it "(SE)" */
#define CFGPAGE_PAPER_CODE(number, longEdge)                                                       \
    ((unsigned char)(((number)&0x7F) | ((longEdge) ? CFGPAGE_PAPER_LONG_EDGE : 0)))

/* Paper numbers. */
#define CFGPAGE_PAPER_LETTER          1  /* "Letter (SE)" */
#define CFGPAGE_PAPER_LEGAL           5  /* "Legal (SE)" */
#define CFGPAGE_PAPER_STATEMENT       6  /* "Statement (SE)" */
#define CFGPAGE_PAPER_EXECUTIVE       7  /* "Executive (SE)" */
#define CFGPAGE_PAPER_A3              8  /* "A3 (SE)" */
#define CFGPAGE_PAPER_A4              9  /* "A4 (SE)" */
#define CFGPAGE_PAPER_A5              11 /* "A5 (SE)" */
#define CFGPAGE_PAPER_B4              12 /* "B4 (SE)" */
#define CFGPAGE_PAPER_B5              13 /* "B5 (SE)" */
#define CFGPAGE_PAPER_FOLIO           14 /* "Folio (SE)" */
#define CFGPAGE_PAPER_QUARTO          15 /* "Quarto (SE)" */
#define CFGPAGE_PAPER_10X14           16 /* "10 x 14 in (SE)" */
#define CFGPAGE_PAPER_TABLOID         17 /* "Tabloid (SE)" */
#define CFGPAGE_PAPER_NOTE            18 /* "Note (SE)" */
#define CFGPAGE_PAPER_ENVELOPE_10     20 /* "Envelope #10 (SE)" */
#define CFGPAGE_PAPER_ENVELOPE_DL     27 /* "Envelope DL (SE)" */
#define CFGPAGE_PAPER_ENVELOPE_C5     28 /* "Envelope C5 (SE)" */
#define CFGPAGE_PAPER_ENVELOPE_C6     31 /* "Envelope C6 (SE)" */
#define CFGPAGE_PAPER_MONARCH         37 /* "Envelope Monarch (SE)" */
#define CFGPAGE_PAPER_POSTCARD        43 /* "Postcard (SE)" */
#define CFGPAGE_PAPER_DOUBLE_POSTCARD 69 /* "Double postcard (SE)" */
#define CFGPAGE_PAPER_A6              70 /* "A6 (SE)" */
#define CFGPAGE_PAPER_B6              88 /* "B6 (SE)" */
#define CFGPAGE_PAPER_ENVELOPE_YOU4   92 /* "Envelope You #4 (SE)" */
#define CFGPAGE_PAPER_16K             93 /* "16K (SE)" */

/* trayFlags: bits 0 to 3 for rows 15 to 18 (label Enabled), bits 4 to 7 for
 * rows 20 to 23 (beside the word Duplex), trays 1 to 4. Note the polarity: a
 * set bit 0 to 3 shows "Off". Rows 20 to 23 show "Off" whatever the bits
 * without CFGPAGE_FLAG_TRAY_STATES. A tray whose paper code is
 * CFGPAGE_PAPER_NONE shows "None" in both rows whatever its bits. */
#define CFGPAGE_TRAY1_OFF    0x01 /* row 15 (Tray 1): set "Off", clear "On" */
#define CFGPAGE_TRAY2_OFF    0x02 /* row 16 (Tray 2): set "Off", clear "On" */
#define CFGPAGE_TRAY3_OFF    0x04 /* row 17 (Tray 3): set "Off", clear "On" */
#define CFGPAGE_TRAY4_OFF    0x08 /* row 18 (Tray 4): set "Off", clear "On" */
#define CFGPAGE_TRAY1_DUPLEX 0x10 /* row 20 (Tray 1): set "On", clear "Off" */
#define CFGPAGE_TRAY2_DUPLEX 0x20 /* row 21 (Tray 2): set "On", clear "Off" */
#define CFGPAGE_TRAY3_DUPLEX 0x40 /* row 22 (Tray 3): set "On", clear "Off" */
#define CFGPAGE_TRAY4_DUPLEX 0x80 /* row 23 (Tray 4): set "On", clear "Off" */

/* flags. Bits 5 to 7 are not read. Without CFGPAGE_FLAG_FILE_LIST no file
 * list is printed, whatever `files` holds. CFGPAGE_FLAG_INCHES shows the
 * custom dimensions in hundredths of an inch, cut (120500 micrometres: "4.74
 * in"); without it in tenths of a millimetre, cut ("120.5 mm"). */
#define CFGPAGE_FLAG_FILE_LIST     0x01 /* the file list is printed */
#define CFGPAGE_FLAG_TRAY_STATES   0x02 /* rows 20-23 show trayFlags bits 4-7; clear "Off" */
#define CFGPAGE_FLAG_AUTO_CONTINUE 0x04 /* row 26 (Auto continue): set "On", clear "Off" */
#define CFGPAGE_FLAG_ECONOMY       0x08 /* row 25 (Economy mode): set "On", clear "Off" */
#define CFGPAGE_FLAG_INCHES        0x10 /* rows 12, 13: set "4.74 in", clear "120.5 mm" */

/* optionByteA, row 24 (Sleep mode): CFGPAGE_SLEEP_ON with a code 0 to 4 in
 * bits 0 to 6. A code above 4 shows "After 0 min". */
#define CFGPAGE_SLEEP_ON     0x80 /* row 24 shows the code's minutes; clear "Off" */
#define CFGPAGE_SLEEP_0_MIN  0    /* "After 0 min" (with CFGPAGE_SLEEP_ON) */
#define CFGPAGE_SLEEP_1_MIN  1    /* "After 1 min" (with CFGPAGE_SLEEP_ON) */
#define CFGPAGE_SLEEP_5_MIN  2    /* "After 5 min" (with CFGPAGE_SLEEP_ON) */
#define CFGPAGE_SLEEP_10_MIN 3    /* "After 10 min" (with CFGPAGE_SLEEP_ON) */
#define CFGPAGE_SLEEP_15_MIN 4    /* "After 15 min" (with CFGPAGE_SLEEP_ON) */

/* optionByteB, row 27 (Job timeout): a code 0 to 4; any other value shows
 * "0 seconds". */
#define CFGPAGE_TIMEOUT_10_S 0 /* "10 seconds" */
#define CFGPAGE_TIMEOUT_15_S 1 /* "15 seconds" */
#define CFGPAGE_TIMEOUT_20_S 2 /* "20 seconds" */
#define CFGPAGE_TIMEOUT_25_S 3 /* "25 seconds" */
#define CFGPAGE_TIMEOUT_60_S 4 /* "60 seconds" */

/* netFlags: CFGPAGE_NET_ON, and a link speed code in bits 0 and 1, row 32
 * (Link speed). Bits 2 to 6 are not read. With CFGPAGE_NET_ON row 31
 * (Status) shows "Enabled"; without it the network rows 28 to 34 are hidden
 * and a notice stands in their place. */
#define CFGPAGE_NET_ON         0x80 /* set "Enabled", clear "The network interface is turned off." */
#define CFGPAGE_NET_SPEED_MASK 0x03 /* the bits of the link speed code */
#define CFGPAGE_NET_SPEED_AUTO 0    /* "Auto" */
#define CFGPAGE_NET_SPEED_100  1    /* "100 Mbit/s" */
#define CFGPAGE_NET_SPEED_10   2    /* "10 Mbit/s" */
#define CFGPAGE_NET_SPEED_NONE 3    /* row 32 empty */

/* File kinds (files[i].kind), in the file list's "Contents" column. */
#define CFGPAGE_FILE_BITMAP_FONT_84  0   /* "Bitmap font, type 84" */
#define CFGPAGE_FILE_BITMAP_FONT_85  1   /* "Bitmap font, type 85" */
#define CFGPAGE_FILE_OUTLINE_FONT_91 2   /* "Outline font, type 91" */
#define CFGPAGE_FILE_OUTLINE_FONT_92 3   /* "Outline font, type 92" */
#define CFGPAGE_FILE_MACRO           4   /* "Macro" */
#define CFGPAGE_FILE_FORM_OVERLAY    5   /* "Form overlay" */
#define CFGPAGE_FILE_SYMBOL_SET      6   /* "Symbol set" */
#define CFGPAGE_FILE_LOGO            7   /* "Logo" */
#define CFGPAGE_FILE_STORED_JOB      8   /* "Stored job" */
#define CFGPAGE_FILE_FONT_METRICS    9   /* "Font metrics" */
#define CFGPAGE_FILE_COLOR_TABLE     10  /* "Color table" */
#define CFGPAGE_FILE_CONFIGURATION   11  /* "Configuration" */
#define CFGPAGE_FILE_OTHER_DATA      12  /* "Other data" */
#define CFGPAGE_FILE_END             255 /* not shown: ends the list (as any kind above 12) */

/* Compile-time checks of the size and of every offset: a failed check is an
 * array of size -1, which every C and C++ compiler refuses. */
#define CFGPAGE_CHECK(name, condition) typedef char cfgpage_check_##name[(condition) ? 1 : -1]
#define CFGPAGE_AT(field, offset)      CFGPAGE_CHECK(field, offsetof(CfgPageRecord, field) == (offset))
CFGPAGE_CHECK(u32, sizeof(CfgPageU32) == 4);
CFGPAGE_CHECK(record_size, sizeof(CfgPageRecord) == CFGPAGE_RECORD_SIZE);
CFGPAGE_CHECK(file_size, sizeof(CfgPageFile) == 65);
CFGPAGE_CHECK(file_name, offsetof(CfgPageFile, name) == 0);
CFGPAGE_CHECK(file_kind, offsetof(CfgPageFile, kind) == 64);
CFGPAGE_AT(reserved0, 0);
CFGPAGE_AT(customDimensionB, 4);
CFGPAGE_AT(customDimensionA, 8);
CFGPAGE_AT(capacityBytes, 12);
CFGPAGE_AT(deviceName, 16);
CFGPAGE_AT(row37Text, 76);
CFGPAGE_AT(defaultSource, 96);
CFGPAGE_AT(trayPaper, 97);
CFGPAGE_AT(auxSourcePaper, 101);
CFGPAGE_AT(reserved102, 102);
CFGPAGE_AT(trayFlags, 106);
CFGPAGE_AT(optionByteA, 107);
CFGPAGE_AT(flags, 108);
CFGPAGE_AT(optionByteB, 109);
CFGPAGE_AT(address1, 110);
CFGPAGE_AT(address2, 114);
CFGPAGE_AT(address3, 118);
CFGPAGE_AT(netIdText, 122);
CFGPAGE_AT(netFlags, 140);
CFGPAGE_AT(reserved141, 141);
CFGPAGE_AT(netNameText, 142);
CFGPAGE_AT(files, 174);
#undef CFGPAGE_AT
#undef CFGPAGE_CHECK

#ifdef __cplusplus
}
#endif

#endif /* CFGPAGE_RECORD_H */
