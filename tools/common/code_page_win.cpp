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

void platformDecodeText(int codePage, const char *bytes, size_t size, std::vector<uint32_t> *points)
{
    const UINT cp = static_cast<UINT>(codePage);
    for (size_t i = 0; i < size;) {
        const size_t n = IsDBCSLeadByteEx(cp, static_cast<BYTE>(bytes[i])) ? 2 : 1;
        WCHAR wide[2];
        const int units = n > size - i ? 0
                                       : MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes + i,
                                                             static_cast<int>(n), wide, 2);
        if (units == 1) {
            points->push_back(wide[0]);
        } else if (units == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00) {
            points->push_back(0x10000 + ((static_cast<uint32_t>(wide[0]) - 0xD800) << 10) +
                              (static_cast<uint32_t>(wide[1]) - 0xDC00));
        } else {
            points->push_back(0xFFFD);
            i += 1;
            continue;
        }
        i += n;
    }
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

void platformEncodeText(int codePage, const std::vector<uint32_t> &points, std::string *out,
                        std::vector<uint32_t> *unmapped)
{
    std::wstring wide;
    for (uint32_t point : points) {
        if (point >= 0x10000) {
            wide.push_back(static_cast<WCHAR>(0xD800 + ((point - 0x10000) >> 10)));
            wide.push_back(static_cast<WCHAR>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(static_cast<WCHAR>(point));
        }
    }
    // The whole text in one call; only a text with characters the code page
    // lacks goes character by character, to name them.
    const UINT cp = static_cast<UINT>(codePage);
    BOOL usedDefault = FALSE;
    const int length = static_cast<int>(wide.size());
    const int n = length == 0 ? 0
                              : WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                                    nullptr, 0, nullptr, &usedDefault);
    if (n > 0 && !usedDefault) {
        std::string bytes(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, wide.data(), length, &bytes[0], n, nullptr,
                            nullptr);
        out->append(bytes);
        return;
    }
    for (uint32_t point : points) {
        if (!platformEncodeOne(codePage, point, out)) {
            out->push_back('?');
            unmapped->push_back(point);
        }
    }
}
