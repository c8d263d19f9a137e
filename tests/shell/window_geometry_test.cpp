#include "shell/window_geometry.h"

#include <gtest/gtest.h>

namespace {

struct GeometryCase {
    int16_t screenWidth, screenHeight;
    int16_t width, height, minWidth, minHeight;
    int32_t left, top;
};

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, SizesFollowTheScreen)
{
    const GeometryCase &c = GetParam();
    const WindowGeometry g = computeWindowGeometry(c.screenWidth, c.screenHeight);
    EXPECT_EQ(g.width, c.width);
    EXPECT_EQ(g.height, c.height);
    EXPECT_EQ(g.minWidth, c.minWidth);
    EXPECT_EQ(g.minHeight, c.minHeight);
    EXPECT_EQ(g.left, c.left);
    EXPECT_EQ(g.top, c.top);
}

INSTANTIATE_TEST_SUITE_P(Screens, GeometryTest,
                         ::testing::Values(GeometryCase{640, 480, 600, 402, 288, 402, 20, 39},
                                           GeometryCase{799, 600, 600, 402, 288, 402, 99, 99},
                                           GeometryCase{
                                               800, 600, 700, 650, 288, 402, 50,
                                               -25},  // higher than the screen, not clamped
                                           GeometryCase{801, 600, 700, 650, 370, 482, 50, -25},
                                           GeometryCase{999, 768, 700, 650, 370, 482, 149, 59},
                                           GeometryCase{1000, 768, 900, 650, 370, 482, 50, 59},
                                           GeometryCase{1024, 768, 900, 650, 370, 482, 62, 59},
                                           GeometryCase{1024, 400, 900, 400, 370, 400, 62,
                                                        0},  // minimum above the screen height
                                           GeometryCase{640, 300, 600, 300, 288, 300, 20, 0},
                                           GeometryCase{1024, 482, 900, 650, 370, 482, 62, -84}));

struct SizeCase {
    const char *what;
    int32_t left, top, right, bottom;
    int16_t width, height;
    bool move;
    int32_t newLeft, newTop;
};

class SizeRuleTest : public ::testing::TestWithParam<SizeCase> {};

// Screen 1024 x 768, minimum 370 x 482.
TEST_P(SizeRuleTest, KeepsTheMinimum)
{
    const SizeCase &c = GetParam();
    const SizeCorrection r =
        applyMinimumSize(c.left, c.top, c.right, c.bottom, 1024, 768, 370, 482);
    EXPECT_EQ(r.width, c.width) << c.what;
    EXPECT_EQ(r.height, c.height) << c.what;
    EXPECT_EQ(r.move, c.move) << c.what;
    if (c.move) {
        EXPECT_EQ(r.left, c.newLeft) << c.what;
        EXPECT_EQ(r.top, c.newTop) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rects, SizeRuleTest,
    ::testing::Values(
        SizeCase{"dragged to 100 x 100", 62, 59, 162, 159, 370, 482, true, 62, 59},
        SizeCase{"narrow near the right edge", 900, 59, 1000, 659, 370, 600, true, 654, 59},
        SizeCase{"too low, wide enough", 800, 59, 1200, 159, 400, 482, true, 654, 59},
        SizeCase{"too low near the bottom", 10, 700, 500, 800, 490, 482, true, 10, 286},
        SizeCase{"no change", 62, 59, 962, 709, 900, 650, false, 0, 0},
        SizeCase{"exactly the minimum", 900, 700, 1270, 1182, 370, 482, false, 0, 0},
        SizeCase{"off the left of the screen", -50, -20, 0, 100, 370, 482, true, -50, -20},
        // 70000 wide cuts to 4464: wide enough, no move.
        SizeCase{"cut to 16 bits", 0, 0, 70000, 600, 4464, 600, false, 0, 0},
        // 40000 wide cuts to -25536: below the minimum under a signed compare.
        SizeCase{"negative after the cut", 0, 0, 40000, 600, 370, 600, true, 0, 0}));

}  // namespace
