// Finding the started utility's main window and its confirm dialog.
#pragma once

#include <windows.h>

// How often the sender looks again for the utility's window, its end, and its
// confirm dialog.
const DWORD kPollMilliseconds = 50;

// The shown main window of the utility started as process `processId`: a
// top-level, unowned window of class "CPVWClass" of that process. The
// rendezvous value is taken when it names such a window. Otherwise (no value,
// a value left by an earlier run, or the window of another utility started at
// the same time, whose run wrote the value after this one's) the window is
// looked for among the process's top-level windows. Null while the utility
// has no such window yet (a window not yet shown has not been stored by the
// utility, and is not ready for the record).
HWND findPublishedWindow(DWORD processId);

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
