// Where a text may be cut. Every text is 8-bit text in the system's ANSI code
// page. In a double-byte code page (932 Japanese, 936, 949, 950) a lead byte
// starts a character of two bytes, and a cut between the two leaves a lone
// lead byte that draws as a wrong glyph. The platform layer fills the table of
// lead bytes from the system at start-up; the default rule has none, so that
// every byte is a character, as in the single-byte code pages.
#pragma once

#include <cstddef>
#include <cstdint>

struct CharacterRule {
    // leadByte[b] is true when byte b starts a two-byte character.
    bool leadByte[256] = {};

    bool isLeadByte(char c) const { return leadByte[static_cast<uint8_t>(c)]; }

    // `text` goes on past `limit` bytes and is to be cut there: returns the
    // length of its longest first part of at most `limit` bytes that ends
    // between two characters, `limit` itself or one byte less. Characters are
    // counted from the start of the text; only its first `limit` bytes are
    // read. Without lead bytes the answer is `limit`.
    size_t cut(const char *text, size_t limit) const;
};
