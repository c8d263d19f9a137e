#include "print/device_names.h"

#include <cstring>

#include "content/text_format.h"

void makeComparisonName(const char *printerName, size_t printerNameSize,
                        char (&comparisonName)[kComparisonNameSize],
                        const CharacterRule &characters)
{
    copyText(comparisonName, sizeof comparisonName, printerName, printerNameSize, characters);
}

int compareDeviceNames(const char *deviceName, size_t deviceNameSize, const char *comparisonName)
{
    size_t deviceLength = strnlen(deviceName, deviceNameSize);
    size_t comparisonLength = strlen(comparisonName);
    size_t shorter = deviceLength < comparisonLength ? deviceLength : comparisonLength;
    return memcmp(deviceName, comparisonName, shorter) != 0;
}
