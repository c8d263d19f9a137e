// The page as content builds it, once per record: every text it shows and
// where each row stands. The renderer draws this value and nothing else.
#pragma once

#include <cstdint>

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_texts.h"
#include "content/page_words.h"
#include "content/status_record.h"
#include "content/value_format.h"

enum {
    kFileNumberSize = 8,     // "01" to "10"
    kFileKindTextSize = 64,  // a file kind's text, at most 31 characters
};

// One row of the layout with its texts: the label as loaded (heading rows 4,
// 9, 11 and 14 padded to 31 characters) and the value built from the record.
struct PageRow {
    int32_t shown;  // 1 when the row is drawn (isRowVisible); 0 otherwise
    int32_t x, y;   // grid position of the label
    int32_t align;  // 0 centred, 2 right, anything else left
    char label[kLabelSize];
    char value[kRowValueSize];
};

// One line of the file list: its number, name and kind, as drawn.
struct PageFile {
    char number[kFileNumberSize];
    char name[sizeof FileEntry::name];
    char kind[kFileKindTextSize];
};

// The fixed words of the page, from the module or, where it lacks one, the
// English word the utility holds: the page shows them with or without a
// record.
struct PageWords {
    char duplex[kDuplexWordSize];  // at (80, 254), beside the duplex rows
    char fileId[kFileHeaderSize];  // the file list's headers, over its columns
    char fileName[kFileHeaderSize];
    char fileContents[kFileHeaderSize];
};

struct Page {
    PageTexts texts;
    PageWords words;
    PageRow rows[kLayoutRowCount];  // by row number
    int32_t fileCount;              // listed files, 0 to 10
    PageFile files[kFileEntryCount];
    // 1 unless the record's network flag is clear; then rows 28 to 34 are not
    // shown and the notice is.
    int32_t networkShown = 1;
    char networkNotice[kNoticeLimit];  // empty while networkShown
};
