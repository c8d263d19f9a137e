#include "dialogs/dialog_placement.h"

const int confirmOffsetX = 30;
const int confirmOffsetY = 30;

DialogPosition confirmDialogPosition(int screenWidth, int screenHeight, int width, int height)
{
    return {screenWidth - width - confirmOffsetX, (screenHeight - height) / 2 - confirmOffsetY};
}

DialogPosition centredDialogPosition(int screenWidth, int screenHeight, int width, int height)
{
    return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}
