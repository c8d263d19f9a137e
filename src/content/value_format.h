// Value texts: turn the record's codes into the short texts of the page's
// rows. Every word and format comes from the resource module.
#pragma once

#include <cstddef>

enum : size_t { kValueTextSize = 32 };  // at most 31 characters and the terminator

// 1 at start; set by formatNetValue(1) from bit 7 of the record's netFlags.
extern int networkShown;

// All read the record through statusRecord and write a terminated text of at
// most 31 characters into `out` (kValueTextSize bytes).
void formatPaperValue(int selector, char *out);  // 1-4 trays, 5 further source, 11/12 custom dimensions
void formatTrayState(int selector, char *out);   // 0-3 rows 15-18, 4-7 rows 20-23
void formatFlagState(int bit, char *out);        // flags bit 3 (row 25) or 2 (row 26)
void formatOptionA(char *out);
void formatOptionB(char *out);
void formatNetValue(int selector, char *out);    // 1 sets networkShown; 2 the speed
void formatCapacity(char *out);
// `kind` 0 to 12; `out` holds `cap` bytes (the file list passes 64).
void formatFileKind(int kind, char *out, size_t cap);
