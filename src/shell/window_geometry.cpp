#include "shell/window_geometry.h"

WindowGeometry computeWindowGeometry(int16_t screenWidth, int16_t screenHeight)
{
    WindowGeometry g;
    g.width = screenWidth < 800 ? 600 : screenWidth < 1000 ? 700 : 900;
    g.height = screenWidth < 800 ? 402 : 650;
    // The minimums switch one step later than the sizes: 800 keeps the small ones.
    g.minWidth = screenWidth <= 800 ? 288 : 370;
    g.minHeight = screenWidth <= 800 ? 402 : 482;
    if (g.minHeight > screenHeight) {
        g.height = screenHeight;
        g.minHeight = screenHeight;
    }
    g.left = (screenWidth - g.width) / 2;
    g.top = (screenHeight - g.height) / 2;
    return g;
}

static int32_t smaller(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

SizeCorrection applyMinimumSize(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                int16_t screenWidth, int16_t screenHeight, int16_t minWidth,
                                int16_t minHeight)
{
    SizeCorrection c;
    c.width = static_cast<int16_t>(right - left);
    c.height = static_cast<int16_t>(bottom - top);
    c.move = false;
    if (c.width < minWidth) {
        c.width = minWidth;
        c.move = true;
    }
    if (c.height < minHeight) {
        c.height = minHeight;
        c.move = true;
    }
    c.left = smaller(left, screenWidth - minWidth);
    c.top = smaller(top, screenHeight - minHeight);
    return c;
}
