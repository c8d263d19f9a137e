// The utility's three dialogs, each from a template of the resource module,
// placed and filled by its DialogSetup: the wait dialog while the page is
// prepared, the print question, and the printing dialog while a page prints.
#pragma once

#include <windows.h>

#include "dialogs/dialog_setup_win.h"

// The print question's creation parameter: its setup, and whom it tells that
// the question has been answered.
struct ConfirmSetup {
    DialogSetup dialog;
    // Called on either answer, before the dialog ends; may be null.
    void (*answered)(void *context);
    void *context;
};

// Creates the wait dialog (modeless, owned by `owner`), painted with its text
// when its template shows it; null when it cannot be created.
HWND createWaitDialog(HMODULE module, HWND owner, const DialogSetup &setup);

// Asks the print question in a modal dialog owned by `owner`: 1 for yes, 0
// for no, -1 when the dialog cannot be shown.
INT_PTR askToPrint(HMODULE module, HWND owner, const ConfirmSetup &setup);

// Creates the printing dialog (modeless, owned by `owner`), painted as the
// wait dialog is; null when it cannot be created.
HWND createPrintingDialog(HMODULE module, HWND owner, const DialogSetup &setup);

// The dialogs' handlers. The wait and printing dialogs are created with their
// DialogSetup as the creation parameter, the print question with its
// ConfirmSetup. On the init message each places itself and sets its caption
// and text; the question answers OK with 1 and Cancel with 0.
INT_PTR CALLBACK waitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK confirmDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK printingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
