// Where a text may be cut. Every text is 8-bit text in the system's ANSI code
// page. In a double-byte code page (932 Japanese, 936, 949, 950) a lead byte
// starts a character of two bytes, and a cut between the two leaves a lone
// lead byte that draws as a wrong glyph. In UTF-8 (code page 65001, which
// Windows 10 and later can take as the ANSI code page) a character takes one
// to four bytes, and a cut inside one leaves a broken sequence. The platform
// layer fills the rule from the system at start-up; the default rule has no
// lead bytes, so that every byte is a character, as in the single-byte code
// pages.
#pragma once

#include <cstddef>
#include <cstdint>

struct CharacterRule {
    // leadByte[b] is true when byte b starts a two-byte character.
    bool leadByte[256] = {};
    // The code page is UTF-8; the lead bytes are then not read.
    bool utf8 = false;

    bool isLeadByte(char c) const { return leadByte[static_cast<uint8_t>(c)]; }

    // `text` goes on past `limit` bytes and is to be cut there: returns the
    // length of its longest first part of at most `limit` bytes that ends
    // between two characters. Characters are counted from the start of the
    // text; only its first `limit` bytes are read. Without lead bytes the
    // answer is `limit`; with lead bytes it is `limit` or one byte less. In
    // UTF-8 it is `limit`, or the start of a well-formed sequence that the
    // limit parts (one to three bytes less); a text whose first `limit` bytes
    // hold a byte that is no part of well-formed UTF-8 is not UTF-8 and is
    // cut at `limit`, as in a single-byte code page.
    size_t cut(const char *text, size_t limit) const;
};
