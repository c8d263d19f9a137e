// The paper the page is printed on, from the user's country as the system
// reports it.
#pragma once

#include <cstdint>

// 1 when the user's country takes A4 paper, 0 for Letter or when the country
// cannot be read.
int32_t isMetricLocale();
