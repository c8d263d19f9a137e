// Placing a dialog of the resource module and setting its caption and message
// text: the same steps for the wait, confirm and printing dialogs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "dialogs/dialog_placement.h"

class TextSource;

struct DialogSetup {
    enum Place { centred, nearRightEdge } place;
    const ScreenSize &screen;  // the run's screen size, held by the main window
    const TextSource *texts;
    UINT textId;    // the message text, shown in control IDC_MESSAGE
    int textLimit;  // its limit, terminator included
};

// Moves `dialog` (its outer size as created) to its place on the screen, then
// sets its caption to the caption string and its message text.
void setUpDialog(HWND dialog, const DialogSetup &setup);

// The setup a dialog was created with: its creation parameter.
inline const DialogSetup &dialogSetupOf(LPARAM creationParameter)
{
    return *reinterpret_cast<const DialogSetup *>(creationParameter);
}
