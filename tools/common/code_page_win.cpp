// Code page conversions through the system's own tables.
#include <windows.h>

#include <string>

#include "code_page_platform.h"

bool platformHasCodePage(int codePage)
{
    return IsValidCodePage(static_cast<UINT>(codePage)) != FALSE;
}

int platformAnsiCodePage()
{
    return static_cast<int>(GetACP());
}

bool platformIsLeadByte(int codePage, uint8_t byte)
{
    return IsDBCSLeadByteEx(static_cast<UINT>(codePage), byte) != FALSE;
}

bool platformDecodeOne(int codePage, const char *bytes, size_t size, size_t *length,
                       uint32_t *codePoint)
{
    const UINT cp = static_cast<UINT>(codePage);
    *length = 1;
    int n = IsDBCSLeadByteEx(cp, static_cast<BYTE>(bytes[0])) ? 2 : 1;
    if (static_cast<size_t>(n) > size)
        return false;
    WCHAR wide[2];
    const int units = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, n, wide, 2);
    if (units == 1) {
        *codePoint = wide[0];
    } else if (units == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00) {
        *codePoint = 0x10000 + ((static_cast<uint32_t>(wide[0]) - 0xD800) << 10) +
                     (static_cast<uint32_t>(wide[1]) - 0xDC00);
    } else {
        return false;
    }
    *length = static_cast<size_t>(n);
    return true;
}

bool platformEncodeOne(int codePage, uint32_t codePoint, std::string *out)
{
    WCHAR wide[2];
    int units = 1;
    if (codePoint >= 0x10000) {
        wide[0] = static_cast<WCHAR>(0xD800 + ((codePoint - 0x10000) >> 10));
        wide[1] = static_cast<WCHAR>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        units = 2;
    } else {
        wide[0] = static_cast<WCHAR>(codePoint);
    }
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(static_cast<UINT>(codePage), WC_NO_BEST_FIT_CHARS, wide,
                                      units, bytes, sizeof bytes, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    out->append(bytes, static_cast<size_t>(n));
    return true;
}
