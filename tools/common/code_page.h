// Record texts are 8-bit text in a Windows code page, the ANSI code page of
// the system the record is meant for; JSON texts are UTF-8.
//
// Windows-1252, the default, is built in: every byte maps to exactly one
// character and back, the five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) mapping to the control characters of the same
// number, so any byte string survives. So is UTF-8 (65001, which Windows 10
// and later can take as the ANSI code page): texts are their UTF-8 bytes, and
// each byte that begins no well-formed sequence reads as U+FFFD. Other code
// pages (932 for Japanese, where a character takes one or two bytes) are
// converted by the platform's tables; a byte sequence that is no character of
// such a code page reads as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/character_rule.h"

enum { kDefaultCodePage = 1252, kUtf8CodePage = 65001 };

// Whether texts can be converted in `codePage` here.
bool isKnownCodePage(int codePage);

// The code page that texts for this system are written in: the ANSI code page
// on Windows (GetACP), Windows-1252 elsewhere, which has none.
int systemCodePage();

// The `size` bytes at `text` as UTF-8.
std::string codePageToUtf8(const char *text, size_t size, int codePage = kDefaultCodePage);

// The bytes of `points` in `codePage`, each one the code page has no code
// for as "?", whose code point goes to `unmapped`; the whole text in one
// conversion.
std::string encodeCodePoints(const std::vector<uint32_t> &points, int codePage,
                             std::vector<uint32_t> *unmapped);

// Appends the bytes of `codePoint` in `codePage` to `out`; false when the code
// page has no code for it.
bool encodeCodePoint(uint32_t codePoint, std::string *out, int codePage = kDefaultCodePage);

// Where texts of `codePage` may be cut, into `rule`: its lead bytes, or the
// UTF-8 rule for 65001. False for a code page whose characters may take more
// than two bytes otherwise (GB 18030, the stateful ones from 50000 up), which
// a table of lead bytes cannot describe, and for one the platform does not
// know.
bool characterRuleFor(int codePage, CharacterRule *rule);

// UTF-8 to code page bytes. A character without a code, or ill-formed UTF-8,
// fails with a short description in `problem`.
bool utf8ToCodePage(const std::string &utf8, std::string *out, std::string *problem,
                    int codePage = kDefaultCodePage);
