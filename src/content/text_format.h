// Bounded printf-style filling of resource formats. A format comes from the
// resource module and cannot be trusted: its conversions are checked against
// the arguments the caller passes, in order, before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "content/character_rule.h"

struct FormatArg {
    enum Kind { Number, Text } kind;
    int64_t number;
    const char *text;
};

inline FormatArg numberArg(int64_t n)
{
    return FormatArg{FormatArg::Number, n, nullptr};
}
inline FormatArg textArg(const char *s)
{
    return FormatArg{FormatArg::Text, 0, s};
}

// Fills `format` with `args` into `out` (capacity `cap` bytes, terminator
// included); the result is cut to cap - 1 bytes, or less where the cut would
// part a character under `characters` (so is a text argument cut by a
// precision). Conversions understood:
// %d %i %u %x %X %c (a number), %s (a text), %% (a percent sign), with the
// flags "-", "0", "#", a decimal width and a decimal precision, and the size
// prefixes "l" and "h". A format that asks for a conversion of another kind
// than the argument in its place, for more arguments than are given, or for
// something not listed, yields the empty text and returns false.
bool formatText(char *out, size_t cap, const char *format, const FormatArg *args, size_t count,
                const CharacterRule &characters);

// What a format asks of its arguments, read with formatText's own reading of
// conversions: the argument kind of each conversion in order, or where the
// first conversion stands that formatText cannot fill with any argument.
enum { kScannedConversions = 8 };
struct FormatScan {
    size_t count = 0;  // conversions that take an argument ("%%" takes none)
    // Kinds of the first kScannedConversions of them.
    FormatArg::Kind kinds[kScannedConversions] = {};
    bool understood = true;  // false: a conversion formatText refuses outright
    size_t badAt = 0;        // where that conversion's '%' stands
    size_t badLength = 0;    // and how many bytes it runs (to the format's end at most)
};
FormatScan scanFormat(const char *format);

// Copies `text` into `out` (capacity `cap` bytes, terminator included), cut
// to cap - 1 bytes, or less where the cut would part a character under
// `characters`; reads no further than `textSize` bytes of
// `text`, so a field without its terminator ends at the field's end. The rest
// of `out` is zeroed.
void copyText(char *out, size_t cap, const char *text, size_t textSize,
              const CharacterRule &characters);

// The usual decimal conversion: leading white space skipped, an optional sign,
// then decimal digits up to the first other character; no digits gives 0.
// Values beyond the 32-bit signed range saturate. `end`, when given, receives
// the position after the last character used; `beyond`, when given, whether
// the value saturated.
int32_t parseDecimal(const char *text, const char **end = nullptr, bool *beyond = nullptr);
