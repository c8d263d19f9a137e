#include "dialogs/dialog_setup_win.h"

#include "content/module_rules.h"
#include "content/resource_text.h"
#include "resource_ids.h"

void setUpDialog(HWND dialog, const DialogSetup &setup)
{
    RECT frame = {};
    GetWindowRect(dialog, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const DialogPosition position =
        setup.place == DialogSetup::nearRightEdge
            ? confirmDialogPosition(setup.screen.width, setup.screen.height, width, height)
            : centredDialogPosition(setup.screen.width, setup.screen.height, width, height);
    SetWindowPos(dialog, nullptr, position.left, position.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    char caption[kCaptionLimit];
    loadResourceString(setup.texts, IDS_CAPTION, caption);
    SetWindowTextA(dialog, caption);

    char text[256];
    int limit = setup.textLimit;
    if (limit > static_cast<int>(sizeof text) || limit < 1)
        limit = sizeof text;
    loadResourceString(setup.texts, setup.textId, text, limit);
    SendDlgItemMessageA(dialog, IDC_MESSAGE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}
