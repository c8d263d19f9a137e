// Where the print job's dialogs go on the screen. Window-free; sizes are the
// dialogs' outer sizes, divisions truncate toward zero.
#pragma once

#include <cstdint>

// The screen's size as the system reports it when the main window is made,
// cut to 16 bits: the one value every placement on the screen reads.
struct ScreenSize {
    int16_t width = 0, height = 0;
};

struct DialogPosition {
    int left;
    int top;
};

// Distance between the confirm dialog's right edge and the screen's right
// edge, and how far it sits above the screen's vertical centre.
extern const int confirmOffsetX;  // 30
extern const int confirmOffsetY;  // 30

// Near the right edge, a little above the middle.
DialogPosition confirmDialogPosition(int screenWidth, int screenHeight, int width, int height);

// Centred on the screen.
DialogPosition centredDialogPosition(int screenWidth, int screenHeight, int width, int height);
