#include "print/device_names.h"

#include <cstring>

int compareDeviceNames(const char *deviceName, size_t deviceNameSize, const char *comparisonName)
{
    size_t deviceLength = strnlen(deviceName, deviceNameSize);
    size_t comparisonLength = strlen(comparisonName);
    size_t shorter = deviceLength < comparisonLength ? deviceLength : comparisonLength;
    return memcmp(deviceName, comparisonName, shorter) != 0;
}
