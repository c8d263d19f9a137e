/*
 * Converts texts between UTF-8, code points and the bytes of a Windows code page. Windows-1252 and
 * UTF-8 are worked out here, with a small table and bit arithmetic, while other code pages go to
 * the platform functions. Decoding does not fail but puts U+FFFD for what it cannot read. Encoding
 * comes in two kinds: encodeCodePoints replaces and reports what has no code, and utf8ToCodePage
 * gives up at the first such character.
 */
#include "code_page.h"

#include <cstdint>
#include <cstdio>

#include "code_page_platform.h"

namespace {

// Characters of bytes 0x80 to 0x9F; the other bytes are their own code point.
const uint16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Expects a valid code point and checks nothing itself; on the UTF-8 reading path nextCodePoint
// has already done so.
void appendUtf8(uint32_t cp, std::string *out)
{
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC, for example, gives 0xE2 from its top four bits, then 0x82 and 0xAC from six bits
        // each.
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads one code point at `*pos`; false on ill-formed input.
bool nextCodePoint(const std::string &s, size_t *pos, uint32_t *cp)
{
    // Plain char may be signed, which would make a byte such as 0xE2 negative and spoil the
    // comparisons below. `*pos` must be less than the size of `s`.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t lead = byte(*pos);
    int extra;
    // `minimum` is the smallest value that really needs a sequence of this length. It exposes
    // overlong forms: 0xC0 0x80 decodes to 0, below 0x80, and is refused.
    uint32_t value, minimum;
    if (lead < 0x80) {
        extra = 0, value = lead, minimum = 0;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte with no lead (0x80 to 0xBF), or a byte from 0xF8 up.
        return false;
    }
    // The lead byte counts among the bytes left, so a three-byte sequence with two bytes left is
    // cut off and refused before anything past the end is read.
    if (s.size() - *pos <= static_cast<size_t>(extra))
        return false;
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(*pos + i);
        if ((b & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (b & 0x3F);
    }
    // Surrogates are not characters in UTF-8. As on every failure here, `*pos` stays where it was,
    // which codePageToUtf8 relies on to step on by itself.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    *pos += extra + 1;
    *cp = value;
    return true;
}

// The byte for `cp`, or -1 when there is none.
int windows1252Code(uint32_t cp)
{
    int code = -1;
    // 0x80 to 0x9F must go through the table: U+0081 is found there at index 1 and gives 0x81, but
    // U+0080 is absent and gives -1, as byte 0x80 belongs to U+20AC.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        code = static_cast<int>(cp);
    } else {
        for (int i = 0; i < 32; ++i) {
            if (kHighTable[i] == cp)
                code = 0x80 + i;
        }
    }
    return code;
}

}  // namespace

bool isKnownCodePage(int codePage)
{
    // The two built-in code pages count as known whatever the platform says. Zero and negative
    // numbers never reach it; to Win32, 0 would mean the ANSI code page.
    return codePage == kDefaultCodePage || codePage == kUtf8CodePage ||
           (codePage > 0 && platformHasCodePage(codePage));
}

int systemCodePage()
{
    const int ansi = platformAnsiCodePage();
    return ansi > 0 ? ansi : kDefaultCodePage;
}

std::string codePageToUtf8(const char *text, size_t size, int codePage)
{
    std::string out;
    if (codePage == kUtf8CodePage) {
        const std::string bytes(text, size);
        // The loop has no step of its own: nextCodePoint moves past a whole sequence, and a
        // failure moves one byte. So 0xE2 0x82 0x41 reads as U+FFFD, U+FFFD, "A".
        for (size_t i = 0; i < size;) {
            uint32_t cp;
            if (!nextCodePoint(bytes, &i, &cp)) {
                cp = 0xFFFD;
                ++i;
            }
            appendUtf8(cp, &out);
        }
        return out;
    }
    if (codePage == kDefaultCodePage) {
        for (size_t i = 0; i < size; ++i) {
            const uint8_t b = static_cast<uint8_t>(text[i]);
            appendUtf8(b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : b, &out);
        }
        return out;
    }
    std::vector<uint32_t> points;
    platformDecodeText(codePage, text, size, &points);
    for (uint32_t cp : points)
        appendUtf8(cp, &out);
    return out;
}

std::string encodeCodePoints(const std::vector<uint32_t> &points, int codePage,
                             std::vector<uint32_t> *unmapped)
{
    std::string bytes;
    if (codePage == kDefaultCodePage || codePage == kUtf8CodePage) {
        for (uint32_t point : points) {
            // A failed encodeCodePoint has appended nothing, so "?" stands alone in the
            // character's place. A real "?" in the text adds nothing to `unmapped`, which is how
            // the two are told apart.
            if (!encodeCodePoint(point, &bytes, codePage)) {
                bytes.push_back('?');
                unmapped->push_back(point);
            }
        }
    } else {
        // One call for the whole text, so the platform need not set up a conversion for each
        // character.
        platformEncodeText(codePage, points, &bytes, unmapped);
    }
    return bytes;
}

bool encodeCodePoint(uint32_t codePoint, std::string *out, int codePage)
{
    if (codePage == kUtf8CodePage) {
        appendUtf8(codePoint, out);
        return true;
    }
    if (codePage == kDefaultCodePage) {
        const int code = windows1252Code(codePoint);
        if (code < 0)
            return false;
        out->push_back(static_cast<char>(code));
        return true;
    }
    return platformEncodeOne(codePage, codePoint, out);
}

bool characterRuleFor(int codePage, CharacterRule *rule)
{
    *rule = CharacterRule();
    if (codePage == kUtf8CodePage) {
        // Sequences of up to four bytes do not fit a table of lead bytes, so only the flag is set.
        rule->utf8 = true;
        return true;
    }
    // Comes before the question to the platform, which may well know such a code page although the
    // rule cannot describe it.
    if (codePage == 65000 || (codePage >= 50000 && codePage < 60000))
        return false;
    if (!isKnownCodePage(codePage))
        return false;
    // Each character is one byte, so the rule stays as it was reset above.
    if (codePage == kDefaultCodePage)
        return true;
    // Only the upper half is asked about; bytes below 0x80 keep the default entry.
    for (int b = 0x80; b < 256; ++b)
        rule->leadByte[b] = platformIsLeadByte(codePage, static_cast<uint8_t>(b));
    return true;
}

bool utf8ToCodePage(const std::string &utf8, std::string *out, std::string *problem, int codePage)
{
    // Collected apart from `*out`, which is therefore untouched when a later character fails.
    std::string bytes;
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t cp;
        if (!nextCodePoint(utf8, &pos, &cp)) {
            *problem = "ill-formed UTF-8";
            return false;
        }
        // In Windows-1252, U+00E9 becomes the byte 0xE9, while U+0416 ends the conversion with
        // "character U+0416 has no Windows-1252 code".
        if (!encodeCodePoint(cp, &bytes, codePage)) {
            char text[80];
            if (codePage == kDefaultCodePage)
                std::snprintf(text, sizeof text, "character U+%04X has no Windows-1252 code",
                              static_cast<unsigned>(cp));
            else
                std::snprintf(text, sizeof text, "character U+%04X has no code in code page %d",
                              static_cast<unsigned>(cp), codePage);
            *problem = text;
            return false;
        }
    }
    *out = bytes;
    return true;
}
