#include "content/text_format.h"

#include <climits>
#include <cstring>

namespace {

// Appends to a caller buffer, never past cap - 1 characters.
struct Writer {
    char *out;
    size_t cap;
    size_t len;
    bool cut;  // something did not fit

    size_t room() const { return cap - 1 - len; }

    void put(char c, size_t count = 1)
    {
        if (count > room()) {
            count = room();
            cut = true;
        }
        std::memset(out + len, c, count);
        len += count;
    }

    void put(const char *s, size_t n)
    {
        if (n > room()) {
            n = room();
            cut = true;
        }
        std::memcpy(out + len, s, n);
        len += n;
    }
};

struct Spec {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    size_t width = 0;
    bool hasPrecision = false;
    size_t precision = 0;
    char size = 0;  // 'l', 'h' or 0
    char conversion = 0;
};

// A decimal count in a conversion; large values saturate (the output is
// bounded by the buffer anyway).
size_t readCount(const char *&p)
{
    size_t value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < INT_MAX)
            value = value * 10 + static_cast<size_t>(*p - '0');
        ++p;
    }
    return value > INT_MAX ? static_cast<size_t>(INT_MAX) : value;
}

// Reads one conversion after its '%'. False for anything not understood.
bool readSpec(const char *&p, Spec &spec)
{
    // Flags stand in this order, each at most once: "-", "#", "0".
    if (*p == '-') {
        spec.left = true;
        ++p;
    }
    if (*p == '#') {
        spec.alternate = true;
        ++p;
    }
    if (*p == '0') {
        spec.zero = true;
        ++p;
    }
    if (*p == '*')
        return false;
    spec.width = readCount(p);
    if (*p == '.') {
        ++p;
        if (*p == '*')
            return false;
        spec.hasPrecision = true;
        spec.precision = readCount(p);
    }
    if (*p == 'l' || *p == 'h')
        spec.size = *p++;
    switch (*p) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
    case 's': spec.conversion = *p++; return true;
    default: return false;  // unknown conversion, or the format's end
    }
}

// The kind of argument a conversion takes; false for one that no argument
// fills ("%ls" would be a wide text, "%lc" a wide character to the system's
// formatter).
bool argumentKind(const Spec &spec, FormatArg::Kind *kind)
{
    if ((spec.conversion == 's' || spec.conversion == 'c') && spec.size == 'l')
        return false;
    *kind = spec.conversion == 's' ? FormatArg::Text : FormatArg::Number;
    return true;
}

void padded(Writer &w, const Spec &spec, const char *body, size_t n)
{
    size_t pad = spec.width > n ? spec.width - n : 0;
    if (!spec.left)
        w.put(' ', pad);
    w.put(body, n);
    if (spec.left)
        w.put(' ', pad);
}

// A number as the system's formatter prints an int argument: always 32 bits
// (the size prefixes change nothing). The precision is a minimum length of
// sign and digits, zeros going after the sign; the width leaves out the "0x"
// of "#", and the "0" flag pads with zeros after the sign and the "0x" even
// with a precision.
void putNumber(Writer &w, const Spec &spec, int64_t argument)
{
    const uint32_t bits = static_cast<uint32_t>(static_cast<uint64_t>(argument));
    bool negative = false;
    uint32_t magnitude = bits;
    if ((spec.conversion == 'd' || spec.conversion == 'i') && static_cast<int32_t>(bits) < 0) {
        negative = true;
        magnitude = 0u - bits;
    }

    const bool hex = spec.conversion == 'x' || spec.conversion == 'X';
    const char *digitSet = spec.conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    const uint32_t base = hex ? 16 : 10;
    char digits[16];
    size_t n = 0;
    do {
        digits[n++] = digitSet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);

    const size_t length = n + (negative ? 1 : 0);
    size_t zeros = spec.hasPrecision && spec.precision > length ? spec.precision - length : 0;
    size_t pad = spec.width > length + zeros ? spec.width - length - zeros : 0;
    if (pad != 0 && !spec.left && spec.zero) {
        zeros += pad;
        pad = 0;
    }

    if (!spec.left)
        w.put(' ', pad);
    if (hex && spec.alternate) {
        w.put('0');
        w.put(spec.conversion);
    }
    if (negative)
        w.put('-');
    w.put('0', zeros);
    while (n != 0)
        w.put(digits[--n]);
    if (spec.left)
        w.put(' ', pad);
}

bool fill(Writer &w, const char *p, const FormatArg *args, size_t count,
          const CharacterRule &characters)
{
    size_t next = 0;
    while (*p != '\0') {
        if (*p != '%') {
            w.put(*p++);
            continue;
        }
        ++p;
        if (*p == '%') {
            w.put('%');
            ++p;
            continue;
        }
        Spec spec;
        FormatArg::Kind kind;
        if (!readSpec(p, spec) || !argumentKind(spec, &kind))
            return false;
        if (next >= count)
            return false;
        const FormatArg &arg = args[next++];
        if (arg.kind != kind)
            return false;
        if (spec.conversion == 's') {
            const char *text = arg.text != nullptr ? arg.text : "(null)";
            // A precision of 0 sets no limit, as with the system's formatter.
            const bool limited = spec.hasPrecision && spec.precision > 0;
            size_t n = 0;
            while (text[n] != '\0' && (!limited || n < spec.precision))
                ++n;
            // A text as long as the precision may go on: its end is a cut.
            if (limited && n == spec.precision)
                n = characters.cut(text, n);
            padded(w, spec, text, n);
        } else if (spec.conversion == 'c') {
            char c = static_cast<char>(static_cast<uint8_t>(arg.number));
            padded(w, spec, &c, 1);
        } else {
            putNumber(w, spec, arg.number);
        }
    }
    return true;
}

}  // namespace

bool formatText(char *out, size_t cap, const char *format, const FormatArg *args, size_t count,
                const CharacterRule &characters)
{
    if (out == nullptr || cap == 0)
        return false;
    out[0] = '\0';
    if (format == nullptr || (count != 0 && args == nullptr))
        return false;
    Writer w{out, cap, 0, false};
    if (!fill(w, format, args, count, characters)) {
        out[0] = '\0';
        return false;
    }
    // The whole text went on past the buffer: end it between characters,
    // counted from its start as the text is drawn.
    if (w.cut)
        w.len = characters.cut(out, w.len);
    out[w.len] = '\0';
    return true;
}

FormatScan scanFormat(const char *format)
{
    FormatScan scan;
    if (format == nullptr)
        return scan;
    const char *p = format;
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        const char *start = p++;
        if (*p == '%') {
            ++p;
            continue;
        }
        Spec spec;
        FormatArg::Kind kind;
        const bool read = readSpec(p, spec);
        if (!read || !argumentKind(spec, &kind)) {
            scan.understood = false;
            scan.badAt = static_cast<size_t>(start - format);
            // The conversion as far as it was read, with the character that
            // stopped the reading.
            scan.badLength = static_cast<size_t>(p - start) + (!read && *p != '\0' ? 1 : 0);
            return scan;
        }
        if (scan.count < kScannedConversions)
            scan.kinds[scan.count] = kind;
        ++scan.count;
    }
    return scan;
}

int32_t parseDecimal(const char *text, const char **end, bool *beyond)
{
    if (beyond != nullptr)
        *beyond = false;
    const char *p = text;
    if (p == nullptr) {
        if (end != nullptr)
            *end = text;
        return 0;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9') {
        if (end != nullptr)
            *end = text;
        return 0;
    }
    // Accumulate the magnitude, held at one past the largest negative value.
    const int64_t limit = static_cast<int64_t>(INT32_MAX) + 1;
    int64_t magnitude = 0;
    bool held = false;
    while (*p >= '0' && *p <= '9') {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > limit) {
            magnitude = limit;
            held = true;
        }
        ++p;
    }
    if (end != nullptr)
        *end = p;
    if (beyond != nullptr)
        *beyond = held || (!negative && magnitude > INT32_MAX);
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
}

void copyText(char *out, size_t cap, const char *text, size_t textSize,
              const CharacterRule &characters)
{
    if (out == nullptr || cap == 0)
        return;
    size_t n = text != nullptr ? strnlen(text, textSize) : 0;
    if (n > cap - 1)
        n = characters.cut(text, cap - 1);
    if (n > 0)
        std::memcpy(out, text, n);
    std::memset(out + n, 0, cap - n);
}
