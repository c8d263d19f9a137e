// Paper region from the user's country calling code. Window-free.
#pragma once

#include <cstdint>

// 0 (Letter) for the codes 1, 2, 50 to 59 and 500 to 599 (the United States,
// Canada, Central and South America); 1 (A4) for every other code, 0 included.
int32_t paperRegionForCountryCode(int32_t code);

// The same for the country code as text, read as a decimal number; a text
// that does not begin with a number is code 0 and gives A4.
int32_t paperRegionForCountryText(const char *text);
