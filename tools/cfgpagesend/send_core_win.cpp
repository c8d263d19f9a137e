#include "send_core_win.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <utility>

#include "cfgpage_send.h"
#include "content/status_record.h"
#include "debug_output_win.h"
#include "rendezvous/record_receipt_win.h"
#include "utility_window_win.h"
#include "win32/owner_win.h"

namespace {

// Puts the message into `*message` and returns `code`.
int fail(std::string *message, int code, const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    *message = text;
    return code;
}

// cfgpage.exe in the folder of the module that holds this code (the library,
// or the program it is linked into): false when that module's path cannot be
// read in full, with the system's error in `*error`. A bare "cfgpage.exe"
// would be looked for in the current folder, which may hold anything.
bool utilityBesideThisModule(std::string *utility, DWORD *error)
{
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&utilityBesideThisModule), &self)) {
        *error = GetLastError();
        return false;
    }
    char path[MAX_PATH] = "";
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetModuleFileNameA(self, path, sizeof path);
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
// path and one space, is `commandLine` exactly. It inherits no handle, and
// waits to run until its thread is resumed.
bool startUtility(const std::string &utility, const std::string &commandLine,
                  PROCESS_INFORMATION *process)
{
    std::string line = "\"" + utility + "\" " + commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(utility.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                          nullptr, nullptr, &startup, process) != 0;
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

// The utility to start: the one named in the request, or else the one beside
// this module. CFGPAGE_SEND_DONE, or the failure, told.
int findUtility(const SendRequest &request, std::string *utility, std::string *message)
{
    *utility = request.utility;
    DWORD pathError = ERROR_SUCCESS;
    if (utility->empty() && !utilityBesideThisModule(utility, &pathError))
        return fail(message, CFGPAGE_SEND_CANNOT_START,
                    "%s's own path could not be read in full (error %lu), so the utility "
                    "beside it cannot be found; name it with %s",
                    request.caller, pathError, request.utilityArgument);
    if (!isFile(*utility))
        return fail(message, CFGPAGE_SEND_CANNOT_START, "%s: the utility was not found",
                    utility->c_str());
    return CFGPAGE_SEND_DONE;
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
int noWindow(HANDLE process, unsigned timeoutSeconds, std::string *message)
{
    if (hasEnded(process))
        return fail(message, CFGPAGE_SEND_ENDED_EARLY,
                    "the utility ended with exit code %lu before its window appeared",
                    exitCodeOf(process));
    endUtility(process);
    return fail(message, CFGPAGE_SEND_NO_WINDOW,
                "no window of the utility within %u s; the utility was ended", timeoutSeconds);
}

// Sends the record to the window. The send returns only when the utility has
// handled the whole job; the record stays in the caller's memory until then.
// False when the send failed, with the system's error in `*error`.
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
int notDelivered(HANDLE process, DWORD sendError, std::string *message)
{
    if (hasEnded(process))
        return fail(message, CFGPAGE_SEND_SEND_FAILED,
                    "the record could not be sent (error %lu); the utility had ended with "
                    "exit code %lu",
                    sendError, exitCodeOf(process));
    endUtility(process);
    return fail(message, CFGPAGE_SEND_SEND_FAILED,
                "the record could not be sent (error %lu); the utility was ended", sendError);
}

// Waits for the utility to end after its job, and tells how it ended.
int awaitEnd(HANDLE process, unsigned timeoutSeconds, std::string *message)
{
    if (WaitForSingleObject(process, timeoutSeconds * 1000) != WAIT_OBJECT_0) {
        endUtility(process);
        return fail(message, CFGPAGE_SEND_DID_NOT_END,
                    "the utility did not end within %u s after the record; it was ended",
                    timeoutSeconds);
    }
    if (DWORD code = exitCodeOf(process))
        return fail(message, CFGPAGE_SEND_UTILITY_FAILED, "the utility ended with exit code %lu",
                    code);
    return CFGPAGE_SEND_DONE;
}

bool isSet(HANDLE event)
{
    return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

// The started utility's run, from its window to its end: the record sent,
// the print question answered as asked. The utility has ended on every
// return.
int runUtility(const SendRequest &request, DWORD processId, HANDLE process, std::string *message)
{
    // The utility sets this event as it takes the record. Made before the
    // record is sent, so it is there when the utility looks; given back
    // before the process handle, so that no later process of the same id can
    // meet it.
    char receiptName[kRecordReceiptNameSize];
    recordReceiptName(processId, receiptName);
    Owner receipt(CreateEventA(nullptr, TRUE, FALSE, receiptName), CloseHandle);
    if (receipt)
        ResetEvent(receipt.get());

    HWND window = waitForWindow(processId, process, request.timeoutSeconds);
    if (window == nullptr)
        return noWindow(process, request.timeoutSeconds, message);

    DialogAnswerer answerer = {};
    if (request.answer != CFGPAGE_ANSWER_PERSON) {
        answerer.processId = processId;
        answerer.mainWindow = window;
        answerer.button = request.answer == CFGPAGE_ANSWER_YES ? IDOK : IDCANCEL;
        if (!startDialogAnswerer(&answerer)) {
            endUtility(process);
            return fail(message, CFGPAGE_SEND_SEND_FAILED,
                        "the answering thread could not be started; the utility was ended");
        }
    }

    DWORD sendError = ERROR_SUCCESS;
    const bool sent = sendToWindow(window, request.record, &sendError);
    stopDialogAnswerer(&answerer);

    // A send that failed delivered the record only when the utility took it:
    // then the failure is the utility ending as it replied (seen under Wine),
    // and how it ends tells the rest. Otherwise the record never arrived (the
    // window went as it was sent), whatever the utility did afterwards and
    // whatever the rendezvous value names, which another run writes and
    // deletes too.
    if (!sent && !isSet(receipt.get()))
        return notDelivered(process, sendError, message);
    return awaitEnd(process, request.timeoutSeconds, message);
}

// What the reader kept of the utility's debug output, or why it read none.
void keepDebugLines(DebugOutputReader *reader, UtilityDebugLines *debugLines)
{
    if (reader->taken())
        debugLines->unread = "the utility's debug output is taken by another reader";
    else if (!reader->ready())
        debugLines->unread = "the utility's debug output cannot be read: " + reader->error();
    for (std::string &text : reader->take()) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        debugLines->lines.push_back(std::move(text));
    }
}

}  // namespace

int sendToUtility(const SendRequest &request, std::string *message, UtilityDebugLines *debugLines)
{
    std::string utility;
    if (int failed = findUtility(request, &utility, message))
        return failed;

    PROCESS_INFORMATION started = {};
    if (!startUtility(utility, request.commandLine, &started))
        return fail(message, CFGPAGE_SEND_CANNOT_START,
                    "%s: the utility could not be started (error %lu)", utility.c_str(),
                    GetLastError());
    Owner process(started.hProcess, CloseHandle);
    Owner thread(started.hThread, CloseHandle);

    // The debug output is read from before the utility's first instruction,
    // and only the utility's own texts are kept.
    std::unique_ptr<DebugOutputReader> reader;
    if (debugLines != nullptr)
        reader.reset(new DebugOutputReader(started.dwProcessId));
    if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
        const DWORD error = GetLastError();
        endUtility(process.get());
        return fail(message, CFGPAGE_SEND_CANNOT_START,
                    "%s: the utility could not be started (error %lu); it was ended",
                    utility.c_str(), error);
    }
    thread.reset();

    const int code = runUtility(request, started.dwProcessId, process.get(), message);
    if (reader)
        keepDebugLines(reader.get(), debugLines);
    return code;
}
