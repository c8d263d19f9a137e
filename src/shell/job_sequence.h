// The job run for a received status record, and the preview painting once the
// page is ready. Both are branches of the main window's handler.
#pragma once

#include <windows.h>

// The copy-data branch: `copyData` is the message's second parameter. Runs
// the whole job (wait dialog, layout, content, first preview, print job) and
// destroys `window` at its end. A message without a complete record (null
// structure, null data or fewer than 824 bytes), and a record that arrives
// while a job runs, are ignored: the utility keeps its state. Returns 0.
LRESULT handleStatusRecord(HWND window, LPARAM copyData);

// Draws the page preview on the main window's paint device context.
void paintPreview(HDC dc);

// The wait dialog's handler: on the init message it centres the dialog on the
// screen and sets its caption and text; every other message is left to the
// dialog manager.
INT_PTR CALLBACK waitDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
