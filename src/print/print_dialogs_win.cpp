#include "content/module_rules.h"
#include "print/dialog_setup_win.h"
#include "print/print_job_win.h"
#include "rendezvous/reg_key_win.h"

// The module rules name the question's buttons by these ids.
static_assert(kOkButton == IDOK && kCancelButton == IDCANCEL, "the print question's buttons");

INT_PTR CALLBACK confirmDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        setUpDialog(dialog, dialogSetupOf(lParam));
        SetFocus(dialog);
        return FALSE;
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
    default: return FALSE;
    }
}

INT_PTR CALLBACK printingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    setUpDialog(dialog, dialogSetupOf(lParam));
    return TRUE;
}
