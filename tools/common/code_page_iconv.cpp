// Code page conversions through iconv, whose names for the Windows code pages
// are "CP" and the number ("CP932").
#include <errno.h>
#include <iconv.h>

#include <string>

#include "code_page_platform.h"

namespace {

std::string iconvName(int codePage)
{
    return "CP" + std::to_string(codePage);
}

// One conversion descriptor for the length of a call.
class Converter {
public:
    Converter(const std::string &to, const std::string &from)
        : cd_(iconv_open(to.c_str(), from.c_str()))
    {
    }
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; false with errno as iconv left it.
    bool convert(const std::string &in, std::string *out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // fresh state
        std::string source = in;
        char buffer[16];
        char *from = &source[0];
        size_t left = source.size();
        char *to = buffer;
        size_t room = sizeof buffer;
        if (iconv(cd_, &from, &left, &to, &room) == static_cast<size_t>(-1))
            return false;
        if (iconv(cd_, nullptr, nullptr, &to, &room) == static_cast<size_t>(-1))
            return false;
        out->assign(buffer, sizeof buffer - room);
        return true;
    }

    // Converts all of `in` (UTF-32LE) into `out` in one pass; the character
    // at byte `at` of `in` that has no code in the target becomes
    // `unmapped(at)` and the pass goes on after it.
    template <typename Unmapped>
    void convertAll(const std::string &in, std::string *out, Unmapped unmapped)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // fresh state
        std::string source = in;
        std::string buffer(source.size() + 16, '\0');  // a code point is 4 bytes in, at most 4 out
        char *from = &source[0];
        size_t left = source.size();
        size_t done = 0;
        // At most kChunk bytes a call: after a character without a code,
        // iconv finds where it stood by converting its input again from the
        // call's start, which over a whole long text costs its square.
        const size_t kChunk = 64;
        while (left > 0) {
            char *to = &buffer[done];
            size_t room = buffer.size() - done;
            size_t chunk = left < kChunk ? left : kChunk;
            const size_t given = chunk;
            const size_t result = iconv(cd_, &from, &chunk, &to, &room);
            left -= given - chunk;
            done = static_cast<size_t>(to - &buffer[0]);
            if (result != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG) {
                buffer.resize(2 * buffer.size());
                continue;
            }
            // No code for the character at `from` (or a character cut off).
            if (done == buffer.size())
                buffer.resize(2 * buffer.size());
            buffer[done++] = unmapped(static_cast<size_t>(from - &source[0]));
            const size_t skip = left < 4 ? left : 4;
            from += skip;
            left -= skip;
        }
        char *to = &buffer[done];
        size_t room = buffer.size() - done;
        iconv(cd_, nullptr, nullptr, &to, &room);
        out->assign(buffer.data(), static_cast<size_t>(to - &buffer[0]));
    }

private:
    iconv_t cd_;
};

// The code point of UTF-32LE bytes.
uint32_t codePointOf(const std::string &utf32)
{
    uint32_t cp = 0;
    for (size_t i = utf32.size(); i-- > 0;)
        cp = cp << 8 | static_cast<uint8_t>(utf32[i]);
    return cp;
}

}  // namespace

bool platformHasCodePage(int codePage)
{
    return Converter("UTF-32LE", iconvName(codePage)).ok();
}

int platformAnsiCodePage()
{
    return 0;
}

bool platformIsLeadByte(int codePage, uint8_t byte)
{
    Converter converter("UTF-32LE", iconvName(codePage));
    std::string utf32;
    // A lead byte alone is the start of a character that has not ended.
    return converter.ok() && !converter.convert(std::string(1, static_cast<char>(byte)), &utf32) &&
           errno == EINVAL;
}

void platformDecodeText(int codePage, const char *bytes, size_t size, std::vector<uint32_t> *points)
{
    Converter converter("UTF-32LE", iconvName(codePage));
    for (size_t i = 0; i < size;) {
        // One byte, or two when one is only the start of a character.
        size_t length = 1;
        uint32_t point = 0xFFFD;
        for (size_t n = 1; converter.ok() && n <= 2 && n <= size - i; ++n) {
            std::string utf32;
            if (converter.convert(std::string(bytes + i, n), &utf32)) {
                if (utf32.size() == 4) {
                    length = n;
                    point = codePointOf(utf32);
                }
                break;
            }
            if (errno != EINVAL)
                break;
        }
        points->push_back(point);
        i += length;
    }
}

bool platformEncodeOne(int codePage, uint32_t codePoint, std::string *out)
{
    Converter converter(iconvName(codePage), "UTF-32LE");
    if (!converter.ok())
        return false;
    std::string utf32;
    for (int i = 0; i < 4; ++i)
        utf32.push_back(static_cast<char>((codePoint >> (8 * i)) & 0xFF));
    std::string bytes;
    if (!converter.convert(utf32, &bytes) || bytes.empty())
        return false;
    out->append(bytes);
    return true;
}

void platformEncodeText(int codePage, const std::vector<uint32_t> &points, std::string *out,
                        std::vector<uint32_t> *unmapped)
{
    Converter converter(iconvName(codePage), "UTF-32LE");
    if (!converter.ok()) {
        out->append(points.size(), '?');
        unmapped->insert(unmapped->end(), points.begin(), points.end());
        return;
    }
    std::string utf32;
    utf32.reserve(4 * points.size());
    for (uint32_t point : points)
        for (int i = 0; i < 4; ++i)
            utf32.push_back(static_cast<char>((point >> (8 * i)) & 0xFF));
    std::string bytes;
    converter.convertAll(utf32, &bytes, [&](size_t at) {
        unmapped->push_back(points[at / 4]);
        return '?';
    });
    out->append(bytes);
}
