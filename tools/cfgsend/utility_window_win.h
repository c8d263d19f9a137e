// Finding the started utility's main window and its confirm dialog.
#pragma once

#include <windows.h>

// The window named by the rendezvous value when it is a shown window of class
// "CPVWClass" that belongs to process `processId`; null otherwise (no value,
// a value left by an earlier run, a window not yet shown).
HWND findPublishedWindow(DWORD processId);

// True while the rendezvous value still names `window`. The utility deletes
// its key once the record's print question has been answered; a window
// closed before a record arrived leaves the value behind.
bool rendezvousStillNames(HWND window);

// Presses OK or Cancel in the utility's confirm dialog once it appears: a
// dialog of the utility's process, owned by its main window, with the
// message text 215 and both buttons. Runs on a thread of its own until it
// has pressed or is stopped.
struct DialogAnswerer {
    DWORD processId;
    HWND mainWindow;
    int button;             // IDOK or IDCANCEL
    volatile LONG stop;     // set to 1 to end the watch
    volatile LONG pressed;  // 1 once the button was pressed
    HANDLE thread;
};

bool startDialogAnswerer(DialogAnswerer *answerer);
void stopDialogAnswerer(DialogAnswerer *answerer);
