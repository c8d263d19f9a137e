// One character at a time through the platform's code page tables: Win32's
// conversions on Windows, iconv elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

bool platformHasCodePage(int codePage);

// The system's ANSI code page, or 0 where the platform has none.
int platformAnsiCodePage();

// The character of `codePage` at the start of `bytes` (`size` bytes, at least
// one): its length in bytes into `*length` and its code point into
// `*codePoint`. False when the bytes begin no character of the code page; then
// `*length` is 1.
bool platformDecodeOne(int codePage, const char *bytes, size_t size, size_t *length,
                       uint32_t *codePoint);

// Whether `byte` starts a character of two bytes in `codePage`.
bool platformIsLeadByte(int codePage, uint8_t byte);

// Appends the code page's bytes for `codePoint` to `out`; false when the code
// page has no code for it.
bool platformEncodeOne(int codePage, uint32_t codePoint, std::string *out);
