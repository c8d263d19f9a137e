// UTF-16 texts of a module, as code points and as UTF-8, and back: for the
// checks' quotes and measures. A lone surrogate stays a code point of its
// own (U+D800 to U+DFFF), written as its three bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint32_t> utf16CodePoints(const std::u16string &text);
std::string utf16ToUtf8(const std::u16string &text);
// Well-formed UTF-8 (as codePageToUtf8 gives) to UTF-16.
std::u16string utf8ToUtf16(const std::string &utf8);
