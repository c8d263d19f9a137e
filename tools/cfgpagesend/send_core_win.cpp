#include "send_core_win.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <utility>

#include "cfgpage_send.h"
#include "content/status_record.h"
#include "debug_output_win.h"
#include "print/job_end_line.h"
#include "rendezvous/sender_channel_win.h"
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

}  // namespace

bool fileBesideThisModule(const char *name, std::string *path, DWORD *error)
{
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&fileBesideThisModule), &self)) {
        *error = GetLastError();
        return false;
    }
    char own[MAX_PATH] = "";
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetModuleFileNameA(self, own, sizeof own);
    *error = GetLastError();
    if (length == 0 || length >= sizeof own)
        return false;
    const std::string whole(own, length);
    const size_t slash = whole.find_last_of("\\/");
    if (slash == std::string::npos)
        return false;
    *path = whole.substr(0, slash + 1) + name;
    return true;
}

void putMessage(const std::string &text, char *message, DWORD messageSize)
{
    if (message == nullptr || messageSize == 0)
        return;
    const size_t length = text.size() < messageSize - 1 ? text.size() : messageSize - 1;
    std::memcpy(message, text.data(), length);
    message[length] = '\0';
}

int answerWith(int code, const std::string &text, char *message, DWORD messageSize)
{
    putMessage(text, message, messageSize);
    return code;
}

namespace {

bool isFile(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The calling process's environment with `entry` in place of any variable of
// the same name, as an environment block.
std::string environmentWith(const std::string &entry)
{
    const std::string prefix = entry.substr(0, entry.find('=') + 1);
    std::string block;
    if (char *strings = GetEnvironmentStringsA()) {
        for (const char *variable = strings; *variable != '\0';
             variable += std::strlen(variable) + 1)
            if (_strnicmp(variable, prefix.c_str(), prefix.size()) != 0)
                block.append(variable).push_back('\0');
        FreeEnvironmentStringsA(strings);
    }
    block.append(entry).push_back('\0');
    block.push_back('\0');
    return block;
}

// Starts the utility so that its own command line, after the quoted program
// path and one space, is `commandLine` exactly. It inherits one handle, the
// channel's (named in its environment), and waits to run until its thread is
// resumed.
bool startUtility(const std::string &utility, const std::string &commandLine,
                  ChannelToUtility &channel, PROCESS_INFORMATION *process, DWORD *error)
{
    std::string line = "\"" + utility + "\" " + commandLine;
    std::string environment = environmentWith(channel.environmentEntry());
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributes(size);
    auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) {
        *error = GetLastError();
        return false;
    }
    Owner listOwner(list, DeleteProcThreadAttributeList);
    HANDLE inherited = channel.handle();
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &inherited,
                                   sizeof inherited, nullptr, nullptr)) {
        *error = GetLastError();
        return false;
    }
    STARTUPINFOEXA startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = list;
    if (!channel.inheritable(true)) {
        *error = GetLastError();
        return false;
    }
    const bool started =
        CreateProcessA(utility.c_str(), &line[0], nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, &environment[0], nullptr,
                       &startup.StartupInfo, process) != 0;
    *error = started ? ERROR_SUCCESS : GetLastError();
    channel.inheritable(false);
    return started;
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

// Ends a utility that is still running and waits a little (a third of a
// second at most) until it has gone: the system ends it on its own time, and
// the call that ends it returns within a second.
void endUtility(HANDLE process)
{
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 350);
}

// The utility to start: the one named in the request, or else the one beside
// this module. CFGPAGE_SEND_DONE, or the failure, told.
int findUtility(const SendRequest &request, std::string *utility, std::string *message)
{
    *utility = request.utility;
    DWORD pathError = ERROR_SUCCESS;
    // A bare "cfgpage.exe" would be looked for in the current folder, which may
    // hold anything.
    if (utility->empty() && !fileBesideThisModule("cfgpage.exe", utility, &pathError))
        return fail(message, CFGPAGE_SEND_CANNOT_START,
                    "%s's own path could not be read in full (error %lu), so the utility "
                    "beside it cannot be found; name it with %s",
                    request.caller, pathError, request.utilityArgument);
    if (!isFile(*utility))
        return fail(message, CFGPAGE_SEND_CANNOT_START, "%s: the utility was not found",
                    utility->c_str());
    return CFGPAGE_SEND_DONE;
}

// How long a cancel may take, and how long the utility may leave a sent
// message unanswered while its question is open before it counts as hung.
const DWORD kCancelMilliseconds = 600;
const ULONGLONG kHungMilliseconds = 10000;
const DWORD kProbeMilliseconds = 500;

// Milliseconds from now until `deadline`, 0 once it has passed.
DWORD until(ULONGLONG deadline)
{
    const ULONGLONG now = GetTickCount64();
    return deadline > now ? static_cast<DWORD>(deadline - now) : 0;
}

// Waits up to `milliseconds` for the process or the cancel event; true when
// the cancel event is set.
bool waitOn(HANDLE process, HANDLE cancel, DWORD milliseconds)
{
    const HANDLE waits[] = {process, cancel};
    return WaitForMultipleObjects(cancel != nullptr ? 2 : 1, waits, FALSE, milliseconds) ==
           WAIT_OBJECT_0 + 1;
}

bool isSet(HANDLE event)
{
    return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

// The run of one send: what the sender knows of its utility, and how the wait
// for it ended.
struct Run {
    const SendRequest &request;
    DWORD processId;
    HANDLE process;
    const ChannelToUtility &channel;
    ULONGLONG started;  // when the call began: the window's deadline counts from it
    std::string *message;
};

int cancelled(std::string *message, const char *what)
{
    return fail(message, CFGPAGE_SEND_CANCELLED, "cancelled %s", what);
}

// The utility said that its start-up failed, with the words of its box.
int startFailed(const Run &run)
{
    std::string words;
    run.channel.outcome(&words);
    // The box stays for the person at the screen; unattended, nobody reads it.
    if (run.request.answer != CFGPAGE_ANSWER_PERSON && !hasEnded(run.process)) {
        endUtility(run.process);
        return fail(run.message, CFGPAGE_SEND_START_FAILED,
                    "the utility's start-up failed: \"%s\"; the utility was ended", words.c_str());
    }
    return fail(run.message, CFGPAGE_SEND_START_FAILED, "the utility's start-up failed: \"%s\"%s",
                words.c_str(),
                hasEnded(run.process) ? "" : "; its box is up for the person at the screen");
}

// Waits for the utility's published window until the time is up, counted
// from the call's start. CFGPAGE_SEND_DONE with the window, or the failure.
int waitForWindow(const Run &run, HWND *window)
{
    const ULONGLONG deadline = run.started + run.request.timeoutSeconds * 1000ULL;
    for (;;) {
        if (run.request.reportOutcome && run.channel.outcome() == JobOutcome::startFailed)
            return startFailed(run);
        if ((*window = findPublishedWindow(run.processId)) != nullptr)
            return CFGPAGE_SEND_DONE;
        if (hasEnded(run.process))
            return fail(run.message, CFGPAGE_SEND_ENDED_EARLY,
                        "the utility ended with exit code %lu before its window appeared",
                        exitCodeOf(run.process));
        if (GetTickCount64() >= deadline) {
            endUtility(run.process);
            return fail(run.message, CFGPAGE_SEND_NO_WINDOW,
                        "no window of the utility within %u s; the utility was ended",
                        run.request.timeoutSeconds);
        }
        const DWORD wait =
            until(deadline) < kPollMilliseconds ? until(deadline) : kPollMilliseconds;
        if (waitOn(run.process, run.request.cancel, wait)) {
            endUtility(run.process);
            return cancelled(run.message, "before the record was sent; the utility was ended");
        }
    }
}

// The record's send, on a thread of its own: the send returns only when the
// utility has handled the whole job. The record stays in the caller's memory
// until the thread has ended.
struct RecordSend {
    HWND window;
    const uint8_t *record;
    bool sent;
    DWORD error;
};

DWORD WINAPI sendRecord(void *context)
{
    RecordSend *send = static_cast<RecordSend *>(context);
    COPYDATASTRUCT copy = {};
    copy.dwData = 0;
    copy.cbData = kStatusRecordSize;
    copy.lpData = const_cast<uint8_t *>(send->record);
    DWORD_PTR reply = 0;
    SetLastError(0);
    send->sent = SendMessageTimeoutA(send->window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                     SMTO_NORMAL, INFINITE, &reply) != 0;
    send->error = GetLastError();
    return 0;
}

// Whether the window answers a message at once, by the system's own test:
// a thread that has not looked for messages for some seconds is hung, and a
// message to it is given up without waiting.
bool answers(HWND window)
{
    DWORD_PTR reply = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kProbeMilliseconds,
                               &reply) != 0;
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

// How the job ended, once the utility has: its exit code, then what it told.
int ended(const Run &run)
{
    if (DWORD code = exitCodeOf(run.process))
        return fail(run.message, CFGPAGE_SEND_UTILITY_FAILED,
                    "the utility ended with exit code %lu", code);
    if (!run.request.reportOutcome)
        return CFGPAGE_SEND_DONE;
    std::string words;
    switch (run.channel.outcome(&words)) {
    case JobOutcome::declined:
        return fail(run.message, CFGPAGE_SEND_DECLINED, "the print question was answered no");
    case JobOutcome::notPrinted:
        return fail(run.message, CFGPAGE_SEND_NOT_PRINTED, "%s", words.c_str());
    case JobOutcome::startFailed: return startFailed(run);
    default: return CFGPAGE_SEND_DONE;
    }
}

// The started utility's run, from its window to its end: the record sent,
// the print question answered as asked. The utility has ended on every
// return but a cancel answered in time and a start-up box left to the person.
int runUtility(const Run &run)
{
    const SendRequest &request = run.request;
    HWND window = nullptr;
    if (int failed = waitForWindow(run, &window))
        return failed;

    DialogAnswerer answerer = {};
    answerer.processId = run.processId;
    answerer.mainWindow = window;
    if (request.answer != CFGPAGE_ANSWER_PERSON) {
        answerer.button = request.answer == CFGPAGE_ANSWER_YES ? IDOK : IDCANCEL;
        if (!startDialogAnswerer(&answerer)) {
            endUtility(run.process);
            return fail(run.message, CFGPAGE_SEND_SEND_FAILED,
                        "the answering thread could not be started; the utility was ended");
        }
    }
    RecordSend send = {window, request.record, false, ERROR_SUCCESS};
    Owner sender(CreateThread(nullptr, 0, sendRecord, &send, 0, nullptr), CloseHandle);
    if (!sender) {
        const DWORD error = GetLastError();
        stopDialogAnswerer(&answerer);
        endUtility(run.process);
        return fail(run.message, CFGPAGE_SEND_SEND_FAILED,
                    "the sending thread could not be started (error %lu); the utility was ended",
                    error);
    }

    // While the send runs: the question is the person's, bounded only by a
    // cancel and by the utility answering messages; from the answer on, the
    // time limit bounds the rest.
    int code = CFGPAGE_SEND_DONE;
    bool endedHere = false;  // the utility was ended here: nothing more to judge
    // The cancel may have been set as soon as the event was last seen clear,
    // before a probe of a window that has stopped answering (which takes up
    // to kProbeMilliseconds): its time counts from then.
    ULONGLONG cancelDeadline = 0, endDeadline = 0, lastAnswer = GetTickCount64();
    ULONGLONG cancelSeenClear = lastAnswer;
    const HANDLE waits[] = {sender.get(), request.cancel};
    for (;;) {
        // Once the cancel is seen, the event (set for good) is waited on no
        // more, and the wait ends at the cancel's time.
        const bool watchCancel = request.cancel != nullptr && cancelDeadline == 0;
        DWORD wait = kPollMilliseconds * 2;
        if (cancelDeadline != 0 && !endedHere && until(cancelDeadline) < wait)
            wait = until(cancelDeadline);
        const DWORD woken = WaitForMultipleObjects(watchCancel ? 2 : 1, waits, FALSE, wait);
        if (woken == WAIT_OBJECT_0)
            break;
        if (endedHere)
            continue;  // its send returns as it goes
        const ULONGLONG now = GetTickCount64();
        if (endDeadline == 0 && run.channel.answered())
            endDeadline = now + request.timeoutSeconds * 1000ULL;
        if (cancelDeadline == 0 && !isSet(request.cancel))
            cancelSeenClear = now;
        if (cancelDeadline == 0 && isSet(request.cancel)) {
            cancelDeadline = cancelSeenClear + kCancelMilliseconds;
            code = CFGPAGE_SEND_CANCELLED;
            if (endDeadline == 0) {
                // As the person's Cancel: the utility ends on its own.
                stopDialogAnswerer(&answerer);
                answerer.button = IDCANCEL;
                startDialogAnswerer(&answerer);
                fail(run.message, code, "cancelled: the print question was answered Cancel");
            } else {
                endUtility(run.process);
                endedHere = true;
                cancelled(run.message, "after the print question was answered; the utility "
                                       "was ended");
            }
        }
        if (endedHere)
            continue;
        if (cancelDeadline != 0 && now >= cancelDeadline && !hasEnded(run.process)) {
            endUtility(run.process);
            endedHere = true;
            // Cancel was pressed on the question, which the utility did not
            // take (it stopped answering messages), or the question never came.
            if (InterlockedCompareExchange(&answerer.pressed, 0, 0) != 0)
                fail(run.message, code,
                     "cancelled: the print question was answered Cancel, but the utility did "
                     "not end; it was ended");
            else
                cancelled(run.message, "before the print question was open; the utility was "
                                       "ended");
            continue;
        }
        if (endDeadline != 0 && now >= endDeadline && !hasEnded(run.process)) {
            endUtility(run.process);
            endedHere = true;
            code = fail(run.message, CFGPAGE_SEND_DID_NOT_END,
                        "the utility did not end within %u s after the answer; it was ended",
                        request.timeoutSeconds);
        }
        if (endDeadline == 0 && cancelDeadline == 0 && !hasEnded(run.process)) {
            if (answers(window))
                lastAnswer = GetTickCount64();
            else if (GetTickCount64() - lastAnswer >= kHungMilliseconds) {
                endUtility(run.process);
                endedHere = true;
                code = fail(run.message, CFGPAGE_SEND_DID_NOT_END,
                            "the utility stopped answering messages (hung for %llu s) before "
                            "the print question was answered; it was ended",
                            static_cast<unsigned long long>(kHungMilliseconds / 1000));
            }
        }
    }
    WaitForSingleObject(sender.get(), INFINITE);
    stopDialogAnswerer(&answerer);
    if (code != CFGPAGE_SEND_DONE) {
        if (code == CFGPAGE_SEND_CANCELLED && run.channel.outcome() == JobOutcome::printed) {
            // The person's yes came first: the page printed.
            run.message->clear();
            code = CFGPAGE_SEND_DONE;
        } else {
            // Answered Cancel, the utility ends on its own: waited for until
            // the cancel's time is up, and left to end after it.
            if (code == CFGPAGE_SEND_CANCELLED && !hasEnded(run.process))
                WaitForSingleObject(run.process, until(cancelDeadline));
            return code;
        }
    }

    // A send that failed delivered the record only when the utility took it:
    // then the failure is the utility ending as it replied (seen under Wine),
    // and how it ends tells the rest. Otherwise the record never arrived (the
    // window went as it was sent), whatever the utility did afterwards and
    // whatever the rendezvous value names, which another run writes and
    // deletes too.
    if (!send.sent && !run.channel.recordTaken())
        return notDelivered(run.process, send.error, run.message);

    if (endDeadline == 0)
        endDeadline = GetTickCount64() + request.timeoutSeconds * 1000ULL;
    for (;;) {
        if (hasEnded(run.process))
            return ended(run);
        if (until(endDeadline) == 0) {
            endUtility(run.process);
            return fail(run.message, CFGPAGE_SEND_DID_NOT_END,
                        "the utility did not end within %u s after the record; it was ended",
                        request.timeoutSeconds);
        }
        if (waitOn(run.process, request.cancel, until(endDeadline))) {
            endUtility(run.process);
            return cancelled(run.message, "as the utility ended; the utility was ended");
        }
    }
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
        debugLines->lines.push_back(escapeControlCharacters(text));
    }
    if (reader->dropped() != 0)
        debugLines->lines.push_back(std::to_string(reader->dropped()) +
                                    " more lines of the utility's debug output were dropped");
}

}  // namespace

int sendToUtility(const SendRequest &request, std::string *message, UtilityDebugLines *debugLines,
                  int *told)
{
    const ULONGLONG started = GetTickCount64();
    if (told != nullptr)
        *told = 0;
    std::string utility;
    if (int failed = findUtility(request, &utility, message))
        return failed;

    ChannelToUtility channel;
    if (!channel.ready())
        return fail(message, CFGPAGE_SEND_CANNOT_START,
                    "the channel to the utility cannot be made (error %lu)", channel.error());
    PROCESS_INFORMATION process_ = {};
    DWORD startError = ERROR_SUCCESS;
    if (!startUtility(utility, request.commandLine, channel, &process_, &startError))
        return fail(message, CFGPAGE_SEND_CANNOT_START,
                    "%s: the utility could not be started (error %lu)", utility.c_str(),
                    startError);
    Owner process(process_.hProcess, CloseHandle);
    Owner thread(process_.hThread, CloseHandle);
    channel.bindTo(process_.dwProcessId);

    // The debug output is read from before the utility's first instruction,
    // and only the utility's own texts are kept.
    std::unique_ptr<DebugOutputReader> reader;
    if (debugLines != nullptr)
        reader.reset(new DebugOutputReader(process_.dwProcessId));
    if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
        const DWORD error = GetLastError();
        endUtility(process.get());
        return fail(message, CFGPAGE_SEND_CANNOT_START,
                    "%s: the utility could not be started (error %lu); it was ended",
                    utility.c_str(), error);
    }
    thread.reset();

    const Run run = {request, process_.dwProcessId, process.get(), channel, started, message};
    const int code = runUtility(run);
    if (told != nullptr)
        *told = static_cast<int>(channel.outcome());
    if (reader)
        keepDebugLines(reader.get(), debugLines);
    return code;
}
