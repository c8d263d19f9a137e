#include "print/paper_region.h"

#include "content/text_format.h"

int32_t paperRegionForCountryCode(int32_t code)
{
    if (code == 1 || code == 2 || (code >= 50 && code <= 59) || (code >= 500 && code <= 599))
        return 0;
    return 1;
}

int32_t paperRegionForCountryText(const char *text)
{
    return paperRegionForCountryCode(parseDecimal(text));
}
