// Starting the utility and handing it one record: the work of cfgsend and of
// the sending library's CfgPageSend, written once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct SendRequest {
    std::string utility;      // empty: cfgpage.exe beside the module that holds this code
    std::string commandLine;  // handed to the utility as it stands
    const uint8_t *record;    // the record's 824 bytes
    unsigned timeoutSeconds;  // 1 to 86400
    int answer;               // CFGPAGE_ANSWER_*
    // An event whose setting cancels the send, or null.
    HANDLE cancel = nullptr;
    // Whether the job's outcome sets the code (CFGPAGE_SEND_DECLINED,
    // _NOT_PRINTED, _START_FAILED): a start-up that failed is then reported
    // as soon as the utility says so. Otherwise every job that ends with exit
    // code 0 gives CFGPAGE_SEND_DONE, and a start-up failure is waited out as
    // a window that never comes.
    bool reportOutcome = false;
    // How messages name the caller ("cfgsend") and the way to name the utility
    // ("--utility").
    const char *caller;
    const char *utilityArgument;
};

// What the started utility wrote on the system's debug output while it ran
// (its reason when it ended without a page), as a debug viewer reads it.
struct UtilityDebugLines {
    std::vector<std::string> lines;  // each text as written, without its line end
    // Why nothing was read, or empty: the system lets one reader at a time
    // have the debug output.
    std::string unread;
};

// The file `name` in the folder of the module that holds this code (the
// library, or the program it is linked into): false when that module's path
// cannot be read in full, with the system's error in `*error`.
bool fileBesideThisModule(const char *name, std::string *path, DWORD *error);

// Copies `text` into a caller's message buffer, cut to its size and
// terminated (nothing when there is none); `answerWith` returns `code` too.
void putMessage(const std::string &text, char *message, DWORD messageSize);
int answerWith(int code, const std::string &text, char *message, DWORD messageSize);

// Starts the utility, finds its own window, sends it the record and waits for
// its end. Returns a CFGPAGE_SEND_* code; on every code but CFGPAGE_SEND_DONE
// a one-line message in `message`; in `*told` (when given) the outcome that
// the utility told through its private channel (0 when it told none). With `debugLines`, reads the
// utility's debug output from its start to its end into it. Safe to run on several threads at once:
// each run keeps to the utility it started (only one of them can read the debug output at a time).
int sendToUtility(const SendRequest &request, std::string *message,
                  UtilityDebugLines *debugLines = nullptr, int *told = nullptr);
