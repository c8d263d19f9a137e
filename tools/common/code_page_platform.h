// Code page texts through the platform's tables: Win32's conversions on
// Windows, iconv elsewhere. A text is converted with one converter opened
// for the whole of it, never one a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool platformHasCodePage(int codePage);

// The characters of `codePage` in the `size` bytes at `bytes`, as code
// points appended to `points`; a byte that begins no character of the code
// page (or one cut off at the end) as U+FFFD.
void platformDecodeText(int codePage, const char *bytes, size_t size,
                        std::vector<uint32_t> *points);

// The system's ANSI code page, or 0 where the platform has none.
int platformAnsiCodePage();

// Whether `byte` starts a character of two bytes in `codePage`.
bool platformIsLeadByte(int codePage, uint8_t byte);

// Appends the code page's bytes for `codePoint` to `out`; false when the code
// page has no code for it.
bool platformEncodeOne(int codePage, uint32_t codePoint, std::string *out);

// Appends the code page's bytes for each of `points` to `out`, "?" for one
// the code page has no code for, whose code point goes to `unmapped`.
void platformEncodeText(int codePage, const std::vector<uint32_t> &points, std::string *out,
                        std::vector<uint32_t> *unmapped);
