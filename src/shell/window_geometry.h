// Main window geometry: the sizes taken from the screen size, and the rule that
// keeps the window from shrinking below its minimum. Window-free.
#pragma once

#include <cstdint>

struct WindowGeometry {
    int16_t width, height;        // outer size at creation
    int16_t minWidth, minHeight;  // smallest outer size kept by the size rule
    int32_t left, top;            // centred on the screen; negative when larger
};

// Sizes from the screen width, the minimums, the clamp to a screen lower than
// the minimum height, and the centred position.
WindowGeometry computeWindowGeometry(int16_t screenWidth, int16_t screenHeight);

struct SizeCorrection {
    int16_t width, height;  // outer size after the clamp (cut to 16 bits)
    bool move;              // a dimension was below its minimum
    int32_t left, top;      // where to move the window when `move`
};

// The size rule for a window whose outer rectangle is given in screen
// coordinates: width and height cut to 16 bits and raised to the minimums
// (signed compares); when either was raised, the window moves to the smaller
// of its own edge and the screen size minus the minimum size.
SizeCorrection applyMinimumSize(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                int16_t screenWidth, int16_t screenHeight, int16_t minWidth,
                                int16_t minHeight);
