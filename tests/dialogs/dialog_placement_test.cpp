/*
 * Checks the arithmetic that places two dialogs from the screen size and their own size, including
 * dialogs larger than the screen, whose positions go negative and are not clamped.
 */
#include <gtest/gtest.h>

#include "dialogs/dialog_placement.h"

namespace {

struct PlacementCase {
    int screenWidth, screenHeight, width, height;
    int left, top;
};

TEST(DialogPlacement, ConfirmSitsNearTheRightEdgeAboveTheMiddle)
{
    // Left is screen width - width - 30 and top is the halved difference - 30: 1024 - 300 - 30 =
    // 694, and 324 - 30 = 294.
    const PlacementCase cases[] = {
        {1024, 768, 300, 120, 694, 294},
        {640, 480, 300, 121, 310, 149},   // (480 - 121) / 2 = 179 truncated
        {200, 100, 300, 121, -130, -40},  // larger than the screen: (100 - 121) / 2 = -10
    };
    for (const PlacementCase &c : cases) {
        DialogPosition p = confirmDialogPosition(c.screenWidth, c.screenHeight, c.width, c.height);
        EXPECT_EQ(p.left, c.left) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(p.top, c.top) << c.screenWidth << "x" << c.screenHeight;
    }
}

TEST(DialogPlacement, PrintingDialogIsCentred)
{
    // Odd differences lose their half: (1024 - 301) / 2 gives 361.
    const PlacementCase cases[] = {
        {1024, 768, 300, 120, 362, 324},
        {1024, 768, 301, 121, 361, 323},
        {200, 100, 301, 121, -50, -10},  // truncation toward zero, not down
    };
    for (const PlacementCase &c : cases) {
        DialogPosition p = centredDialogPosition(c.screenWidth, c.screenHeight, c.width, c.height);
        EXPECT_EQ(p.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(p.top, c.top) << c.width << "x" << c.height;
    }
}

}  // namespace
