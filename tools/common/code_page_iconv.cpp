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

bool platformDecodeOne(int codePage, const char *bytes, size_t size, size_t *length,
                       uint32_t *codePoint)
{
    *length = 1;
    Converter converter("UTF-32LE", iconvName(codePage));
    if (!converter.ok())
        return false;
    // One byte, or two when one is only the start of a character.
    for (size_t n = 1; n <= 2 && n <= size; ++n) {
        std::string utf32;
        if (converter.convert(std::string(bytes, n), &utf32)) {
            if (utf32.size() != 4)
                return false;
            *length = n;
            *codePoint = codePointOf(utf32);
            return true;
        }
        if (errno != EINVAL)
            return false;
    }
    return false;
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
