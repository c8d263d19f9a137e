// Record texts are 8-bit text in the Windows-1252 code page; JSON texts are
// UTF-8. Every byte maps to exactly one character and back: the five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control characters of the same number, so any byte string survives.
#pragma once

#include <cstddef>
#include <string>

// The `size` bytes at `text` as UTF-8.
std::string codePageToUtf8(const char *text, size_t size);

// UTF-8 to code page bytes. A character without a code, or ill-formed UTF-8,
// fails with a short description in `problem`.
bool utf8ToCodePage(const std::string &utf8, std::string *out, std::string *problem);
