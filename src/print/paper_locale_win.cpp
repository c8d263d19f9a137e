#include "print/paper_locale_win.h"

#include <windows.h>

#include "print/paper_region.h"
#include "win32/owner_win.h"

int32_t isMetricLocale()
{
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, nullptr, 0);
    if (length == 0)
        return 0;
    Owner wideBuffer(GlobalAlloc(GPTR, length * sizeof(WCHAR)), GlobalFree);
    Owner textBuffer(GlobalAlloc(GPTR, length), GlobalFree);
    WCHAR *wideText = static_cast<WCHAR *>(wideBuffer.get());
    char *text = static_cast<char *>(textBuffer.get());
    if (wideText == nullptr || text == nullptr ||
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, wideText, length) < 1)
        return 0;
    WideCharToMultiByte(CP_ACP, 0, wideText, -1, text, length, nullptr, nullptr);
    text[length - 1] = '\0';
    return paperRegionForCountryText(text);
}
