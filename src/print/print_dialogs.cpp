#include <windows.h>

#include "print/dialog_placement.h"
#include "print/print_job.h"
#include "rendezvous/reg_key.h"
#include "resource_ids.h"
#include "shell/shell_state.h"

enum { kDialogTextSize = 128 };

static void loadString(UINT id, char *buffer, int size)
{
    buffer[0] = '\0';
    LoadStringA(static_cast<HMODULE>(resourceModule), id, buffer, size);
}

static void moveDialog(HWND dialog, DialogPosition position)
{
    SetWindowPos(dialog, nullptr, position.left, position.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void setDialogTexts(HWND dialog, UINT textId)
{
    char caption[kDialogTextSize];
    char text[kDialogTextSize];
    loadString(IDS_CAPTION, caption, sizeof caption);
    SetWindowTextA(dialog, caption);
    loadString(textId, text, sizeof text);
    SendDlgItemMessageA(dialog, IDC_MESSAGE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

static void outerSize(HWND dialog, int *width, int *height)
{
    RECT frame = {};
    GetWindowRect(dialog, &frame);
    *width = frame.right - frame.left;
    *height = frame.bottom - frame.top;
}

INT_PTR CALLBACK confirmDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        int width, height;
        outerSize(dialog, &width, &height);
        moveDialog(dialog, confirmDialogPosition(screenWidth, screenHeight, width, height));
        setDialogTexts(dialog, IDS_CONFIRM_TEXT);
        SetFocus(dialog);
        return FALSE;
    }
    case WM_COMMAND: {
        WORD command = LOWORD(wParam);
        if (command != IDOK && command != IDCANCEL)
            return FALSE;
        // Either answer ends the rendezvous: the sender has been served.
        regKey.close();
        RegKey::deleteKey(HKEY_CURRENT_USER, kRendezvousKeyPath);
        EndDialog(dialog, command == IDOK ? 1 : 0);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK printingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    int width, height;
    outerSize(dialog, &width, &height);
    moveDialog(dialog, centredDialogPosition(screenWidth, screenHeight, width, height));
    setDialogTexts(dialog, IDS_PRINTING_TEXT);
    return TRUE;
}
