#include "dialogs/dialogs_win.h"

#include "content/module_rules.h"
#include "resource_ids.h"

// The module rules name the question's buttons by these ids.
static_assert(kOkButton == IDOK && kCancelButton == IDCANCEL, "the print question's buttons");

namespace {

// A dialog shown while its thread dispatches no message (the page being
// prepared, the page printing) would wait for a paint that never comes: it
// and its controls are painted at once, by messages sent to them, and
// nothing queued is taken. A wait of no time for no message, which
// dispatches nothing either, then lets the system put what was painted on
// the screen (under Wine a window's painting may wait for one until then).
HWND paintedNow(HWND dialog)
{
    if (dialog == nullptr || !IsWindowVisible(dialog))
        return dialog;
    RedrawWindow(dialog, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
    return dialog;
}

}  // namespace

HWND createWaitDialog(HMODULE module, HWND owner, const DialogSetup &setup)
{
    return paintedNow(CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_WAIT), owner, waitDialogProc,
                                         reinterpret_cast<LPARAM>(&setup)));
}

INT_PTR askToPrint(HMODULE module, HWND owner, const ConfirmSetup &setup)
{
    return DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_CONFIRM), owner, confirmDialogProc,
                           reinterpret_cast<LPARAM>(&setup));
}

HWND createPrintingDialog(HMODULE module, HWND owner, const DialogSetup &setup)
{
    return paintedNow(CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_PRINTING), owner,
                                         printingDialogProc, reinterpret_cast<LPARAM>(&setup)));
}

INT_PTR CALLBACK waitDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    setUpDialog(dialog, dialogSetupOf(lParam));
    return 1;
}

INT_PTR CALLBACK confirmDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const ConfirmSetup &setup = *reinterpret_cast<const ConfirmSetup *>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        setUpDialog(dialog, setup.dialog);
        SetFocus(dialog);
        return FALSE;
    }
    case WM_COMMAND: {
        WORD command = LOWORD(wParam);
        if (command != IDOK && command != IDCANCEL)
            return FALSE;
        // Either answer is told to the one who asked (the job withdraws its
        // rendezvous: the sender has been served).
        const auto *setup =
            reinterpret_cast<const ConfirmSetup *>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (setup != nullptr && setup->answered != nullptr)
            setup->answered(setup->context);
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
