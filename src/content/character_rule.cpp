#include "content/character_rule.h"

namespace {

// The well-formed UTF-8 sequences by their first byte: how many bytes the
// sequence takes and the range of its second byte (the bytes after the second
// are 0x80 to 0xBF). The narrower second ranges leave out the overlong forms,
// the surrogates and whatever lies past U+10FFFF. A size of 0: no sequence
// starts with this byte.
struct Utf8Start {
    size_t size;
    uint8_t low, high;
};

Utf8Start utf8Start(uint8_t b)
{
    if (b < 0x80)
        return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

size_t cutUtf8(const char *text, size_t limit)
{
    size_t at = 0;
    while (at < limit) {
        const Utf8Start start = utf8Start(static_cast<uint8_t>(text[at]));
        if (start.size == 0)
            return limit;  // not UTF-8
        size_t i = 1;
        for (; i < start.size && at + i < limit; ++i) {
            const uint8_t b = static_cast<uint8_t>(text[at + i]);
            const uint8_t low = i == 1 ? start.low : 0x80;
            const uint8_t high = i == 1 ? start.high : 0xBF;
            if (b < low || b > high)
                return limit;  // not UTF-8
        }
        if (i < start.size)
            return at;  // the limit parts this character
        at += start.size;
    }
    return at;
}

}  // namespace

size_t CharacterRule::cut(const char *text, size_t limit) const
{
    if (utf8)
        return cutUtf8(text, limit);
    size_t at = 0;
    while (at < limit) {
        const size_t size = isLeadByte(text[at]) ? 2 : 1;
        if (at + size > limit)
            break;  // its second byte lies past the cut
        at += size;
    }
    return at;
}
