// The print job: the confirm question, then one page on the job's printer, in
// portrait on A4 or Letter paper.
#pragma once

#include <windows.h>

#include <cstdint>

#include "dialogs/dialog_placement.h"
#include "print/print_api_win.h"
#include "rendezvous/rendezvous_win.h"
#include "rendezvous/sender_channel_win.h"

struct JobEnd;
class TextSource;
struct PageJob;

// What the print job needs of the window it runs from, held for the whole
// run by the main window's state, which is one.
struct JobWindow {
    HWND window = nullptr;     // the main window: owns the dialogs, its Close command greyed
    HMODULE module = nullptr;  // the resource module, whose dialog templates are shown
    ScreenSize screen;         // where the dialogs are placed
    PrintApi printApi = systemPrintApi;  // the calls the job prints through
    // The run's rendezvous: published on the window's creation, withdrawn once
    // the print question is answered either way (the sender has been served).
    Rendezvous rendezvous;
    // The channel to the sender that started this run, or null: told of the
    // record's receipt, the answer and how the job ended.
    SenderChannel *sender = nullptr;
};

// One print job: the window it runs from, and the printing dialog it shows
// while a page prints.
struct PrintSession {
    JobWindow &window;
    HWND printingDialog = nullptr;  // the modeless printing dialog while a page prints
};

// Greys the owner's Close command, runs printPage, enables Close again.
// Called once by the job sequence after the preview is ready.
void runPrintJob(const PageJob &job, PrintSession &session);

// Asks in the confirm dialog; on yes prints the page. Everything it acquires
// (printer handle, settings memory, device context, printing dialog) is
// released before it returns.
void printPage(const PageJob &job, PrintSession &session);

// Writes `end` as one line to the system's debug output (a debug viewer on
// Windows; WINEDEBUG=+debugstr under Wine), where a job ends without a page,
// and tells the same words to the run's sender as the job's outcome, when
// `sender` is given. Nobody at the screen sees it.
void noteJobEnd(const JobEnd &end, SenderChannel *sender);

// The message text that a failed start of the document is reported with, or 0
// for none: the out-of-disk text for SP_OUTOFDISK, the out-of-memory text for
// SP_OUTOFMEMORY. Current Windows reports every failure as SP_ERROR with the
// reason in the thread's last error, `lastError`: a full disk
// (ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL) and memory that ran out
// (ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY) take the same two texts there.
UINT printErrorText(int startResult, DWORD lastError);

// The message box, through `api`, for a start of the document that failed with
// `startResult` and `lastError`, when printErrorText has a text for them; any
// other failure shows nothing.
void reportPrintError(const PrintApi &api, const TextSource *texts, int startResult,
                      DWORD lastError);
