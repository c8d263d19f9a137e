// Whether the printer's settings belong to the printer that was asked for.
// Window-free.
#pragma once

#include <cstddef>

#include "content/character_rule.h"

// The settings hold at most 31 bytes of a device name.
enum : size_t { kComparisonNameSize = 32 };

// The printer name (`printerNameSize` bytes at most) as far as the settings can
// hold it, for compareDeviceNames: cut to 31 bytes, or less where that would
// part a character under `characters`. A shorter comparison name still agrees
// with the settings, since the comparison runs over the shorter of the two.
void makeComparisonName(const char *printerName, size_t printerNameSize,
                        char (&comparisonName)[kComparisonNameSize],
                        const CharacterRule &characters);

// Compares the settings' device name (a field of `deviceNameSize` bytes that
// need not hold a terminator) with the comparison name over the length of the
// shorter of the two, byte for byte and case-sensitive. Returns 0 when they
// agree, nonzero otherwise; an empty name on either side agrees with anything.
int compareDeviceNames(const char *deviceName, size_t deviceNameSize, const char *comparisonName);
