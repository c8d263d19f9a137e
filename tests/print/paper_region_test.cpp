#include "print/paper_region.h"

#include <gtest/gtest.h>

namespace {

TEST(PaperRegionTest, CallingCodesOfTheAmericasTakeLetter)
{
    const struct {
        const char *country;
        int32_t metric;
    } cases[] = {
        {"1", 0},  {"2", 0},  {"52", 0}, {"50", 0},  {"59", 0},  {"500", 0}, {"599", 0},
        {"44", 1}, {"49", 1}, {"60", 1}, {"499", 1}, {"600", 1}, {"0", 1},   {"3", 1},
        {"-1", 1}, {" 1", 0}, {"1x", 0}, {"", 1},    {"abc", 1}, {"x1", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paperRegionForCountryText(c.country), c.metric) << '"' << c.country << '"';
}

}  // namespace
