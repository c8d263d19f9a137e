// Value texts: turn the record's codes into the short texts of the page's
// rows. Every word and format comes from the source's texts.
#pragma once

#include <cstddef>

#include "content/character_rule.h"

class TextSource;
struct StatusRecord;

// What the value texts are made from: the words and formats, the character
// rule under which they are cut (the job's), and the record (null gives the
// empty text).
struct ValueSource {
    const TextSource *texts;
    const CharacterRule &characters;
    const StatusRecord *record;
};

enum : size_t { kValueTextSize = 32 };  // at most 31 characters and the terminator

enum {
    kWordLimit = 30,               // words and formats are read with this limit: 29 bytes
    kDimensionFormatLimit = 15,    // the two dimension formats: 14 bytes
    kFileHeaderSize = kWordLimit,  // the file list's headers, read as its kind words
    kPaperSuffixLength = 4,        // the held suffixes "(LE)" and "(SE)" after a paper word
    // A paper word leaves room for the held suffix within a value; the
    // module check judges a module's own suffix with its paper words.
    kPaperWordMax = static_cast<int>(kValueTextSize) - 1 - kPaperSuffixLength,
};

// The word that names paper number `number` (bits 0 to 6 of a paper code), or
// 0 when no word names it.
unsigned paperWordFor(int number);

// All read the record through source.record (no record gives the empty text)
// and write a terminated text of at most 31 characters into `out`
// (kValueTextSize bytes).
void formatPaperValue(const ValueSource &source, int selector,
                      char *out);  // 1-4 trays, 5 further source, 11/12 custom dimensions
void formatTrayState(const ValueSource &source, int selector,
                     char *out);  // 0-3 rows 15-18, 4-7 rows 20-23
void formatFlagState(const ValueSource &source, int bit,
                     char *out);  // flags bit 3 (row 25) or 2 (row 26)
void formatOptionA(const ValueSource &source, char *out);
void formatOptionB(const ValueSource &source, char *out);
// 1 the network word from bit 7 of the record's netFlags; 2 the speed.
void formatNetValue(const ValueSource &source, int selector, char *out);
void formatCapacity(const ValueSource &source, char *out);
// `kind` 0 to 12; `out` holds `cap` bytes (the file list passes 64). Needs no
// record.
void formatFileKind(const ValueSource &source, int kind, char *out, size_t cap);
