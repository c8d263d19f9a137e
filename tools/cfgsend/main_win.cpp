// cfgsend: starts the configuration page utility, hands it one status record
// and waits until it has ended. See sendUsage for the command line and the
// exit codes.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "exit_codes.h"
#include "record_json.h"
#include "send_options.h"
#include "utility_window_win.h"
#include "win32/owner_win.h"

namespace {

const DWORD kPollMilliseconds = 50;

int fail(int code, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    fputs("cfgsend: ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    return code;
}

// The utility beside this program: false when this program's own path cannot
// be read in full, with the system's error in `*error`. A bare "cfgpage.exe"
// would be looked for in the current folder, which may hold anything.
bool utilityBesideThisProgram(std::string *utility, DWORD *error)
{
    char path[MAX_PATH] = "";
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    *error = GetLastError();
    if (length == 0 || length >= sizeof path)
        return false;
    const std::string own(path, length);
    const size_t slash = own.find_last_of("\\/");
    if (slash == std::string::npos)
        return false;
    *utility = own.substr(0, slash + 1) + "cfgpage.exe";
    return true;
}

bool isFile(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Starts the utility so that its own command line, after the quoted program
// path and one space, is `commandLine` exactly.
bool startUtility(const std::string &utility, const std::string &commandLine,
                  PROCESS_INFORMATION *process)
{
    std::string line = "\"" + utility + "\" " + commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(utility.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, process) != 0;
}

bool hasEnded(HANDLE process)
{
    return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

DWORD exitCodeOf(HANDLE process)
{
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return code;
}

// Ends a utility that is still running and waits until it has gone.
void endUtility(HANDLE process)
{
    TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
}

// The utility to start: the one named by --utility, or else the one beside
// this program. kExitDone, or the failure, told.
int findUtility(const SendOptions &options, std::string *utility)
{
    *utility = options.utility;
    DWORD pathError = ERROR_SUCCESS;
    if (utility->empty() && !utilityBesideThisProgram(utility, &pathError))
        return fail(kExitCannotStart,
                    "cfgsend's own path could not be read in full (error %lu), so the utility "
                    "beside it cannot be found; name it with --utility",
                    pathError);
    if (!isFile(*utility))
        return fail(kExitCannotStart, "%s: the utility was not found", utility->c_str());
    return kExitDone;
}

// Waits for the utility's published window. Returns null when the time is up
// or the utility has ended.
HWND waitForWindow(DWORD processId, HANDLE process, unsigned timeoutSeconds)
{
    ULONGLONG deadline = GetTickCount64() + timeoutSeconds * 1000ULL;
    for (;;) {
        if (HWND window = findPublishedWindow(processId))
            return window;
        if (hasEnded(process) || GetTickCount64() >= deadline)
            return nullptr;
        WaitForSingleObject(process, kPollMilliseconds);
    }
}

// No window came: the utility ended before it showed one, or the time ran out
// and it is ended here.
int noWindow(HANDLE process, unsigned timeoutSeconds)
{
    if (hasEnded(process))
        return fail(kExitEndedEarly,
                    "the utility ended with exit code %lu before its window appeared",
                    exitCodeOf(process));
    endUtility(process);
    return fail(kExitNoWindow, "no window of the utility within %u s; the utility was ended",
                timeoutSeconds);
}

// Sends the record to the window. The send returns only when the utility has
// handled the whole job; the record stays in this process's memory until
// then. False when the send failed, with the system's error in `*error`.
bool sendToWindow(HWND window, const uint8_t *record, DWORD *error)
{
    COPYDATASTRUCT copy = {};
    copy.dwData = 0;
    copy.cbData = kStatusRecordSize;
    copy.lpData = const_cast<uint8_t *>(record);
    DWORD_PTR reply = 0;
    SetLastError(0);
    LRESULT sent = SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                       SMTO_NORMAL, INFINITE, &reply);
    *error = GetLastError();
    return sent != 0;
}

// The record did not reach the utility: it had ended, or it is ended here.
int notDelivered(HANDLE process, DWORD sendError)
{
    if (hasEnded(process))
        return fail(kExitSendFailed,
                    "the record could not be sent (error %lu); the utility had ended with "
                    "exit code %lu",
                    sendError, exitCodeOf(process));
    endUtility(process);
    return fail(kExitSendFailed, "the record could not be sent (error %lu); the utility was ended",
                sendError);
}

// Waits for the utility to end after its job, and tells how it ended.
int awaitEnd(HANDLE process, unsigned timeoutSeconds)
{
    if (WaitForSingleObject(process, timeoutSeconds * 1000) != WAIT_OBJECT_0) {
        endUtility(process);
        return fail(kExitDidNotEnd,
                    "the utility did not end within %u s after the record; it was ended",
                    timeoutSeconds);
    }
    if (DWORD code = exitCodeOf(process))
        return fail(kExitUtilityFailed, "the utility ended with exit code %lu", code);
    return kExitDone;
}

int sendRecord(const SendOptions &options, const uint8_t *record)
{
    std::string utility;
    if (int failed = findUtility(options, &utility))
        return failed;

    PROCESS_INFORMATION started = {};
    if (!startUtility(utility, options.commandLine, &started))
        return fail(kExitCannotStart, "%s: the utility could not be started (error %lu)",
                    utility.c_str(), GetLastError());
    CloseHandle(started.hThread);
    Owner process(started.hProcess, CloseHandle);

    HWND window = waitForWindow(started.dwProcessId, process.get(), options.timeoutSeconds);
    if (window == nullptr)
        return noWindow(process.get(), options.timeoutSeconds);

    DialogAnswerer answerer = {};
    if (options.answer != Answer::person) {
        answerer.processId = started.dwProcessId;
        answerer.mainWindow = window;
        answerer.button = options.answer == Answer::yes ? IDOK : IDCANCEL;
        if (!startDialogAnswerer(&answerer)) {
            endUtility(process.get());
            return fail(kExitSendFailed,
                        "the answering thread could not be started; the utility was ended");
        }
    }

    DWORD sendError = ERROR_SUCCESS;
    const bool sent = sendToWindow(window, record, &sendError);
    stopDialogAnswerer(&answerer);

    // A send that failed while the rendezvous value still names the window
    // did not deliver the record, whatever the utility did afterwards: a
    // utility that has ended (its window closed as the record came) ended
    // without it. Once the key is gone the utility has taken the record and
    // had its question answered; a send that still reports failure then is
    // the utility ending as it replied (seen under Wine), and how it ended
    // tells the rest.
    if (!sent && rendezvousStillNames(window))
        return notDelivered(process.get(), sendError);
    return awaitEnd(process.get(), options.timeoutSeconds);
}

}  // namespace

int main(int argc, char **argv)
{
    SendOptions options;
    std::string error;
    if (!parseSendOptions(argc, argv, &options, &error)) {
        fail(kExitUsage, "%s (cfgsend --help shows the usage)", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        fputs(sendUsage, stdout);
        return kExitDone;
    }

    FILE *file = fopen(options.recordPath.c_str(), "rb");
    if (file == nullptr)
        return fail(kExitRecordUnreadable, "%s: the record file cannot be opened",
                    options.recordPath.c_str());
    fclose(file);
    uint8_t record[kStatusRecordSize];
    if (!readRecordFile(options.recordPath, record, &error)) {
        // Every message names the file, once.
        if (error.compare(0, options.recordPath.size(), options.recordPath) != 0)
            error = options.recordPath + ": " + error;
        return fail(kExitRecordInvalid, "%s", error.c_str());
    }

    return sendRecord(options, record);
}
