// The print job: the confirm question, then one page on the printer named on
// the command line, in portrait on A4 or Letter paper.
#pragma once

#include <windows.h>

// The modeless printing dialog while a job prints; null otherwise.
extern HWND printingDialog;

// Greys the main window's Close command, runs printPage, enables Close again.
// Called once by the job sequence after the preview is ready.
void runPrintJob();

// Asks in the confirm dialog; on yes prints the page. Everything it acquires
// (printer handle, settings memory, device context, printing dialog) is
// released before it returns.
void printPage();

// The message box for a start-of-document result of SP_OUTOFDISK or
// SP_OUTOFMEMORY; any other result shows nothing.
void reportPrintError(int startResult);

// Dialog handlers of the confirm dialog (modal) and the printing dialog.
INT_PTR CALLBACK confirmDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK printingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
