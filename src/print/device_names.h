// Whether the printer's settings belong to the printer that was asked for.
// Window-free.
#pragma once

#include <cstddef>

// Compares the settings' device name (a field of `deviceNameSize` bytes that
// need not hold a terminator) with the comparison name over the length of the
// shorter of the two, byte for byte and case-sensitive. Returns 0 when they
// agree, nonzero otherwise; an empty name on either side agrees with anything.
int compareDeviceNames(const char *deviceName, size_t deviceNameSize, const char *comparisonName);
