// A stand-in for the utility that cfgsend starts. Its command line picks what
// it does, by its first ";"-separated fields:
//   hang            never shows a window (sleeps, then ends)
//   quit            ends at once with exit code 3
//   say;A;B         writes A and B (those given), each as one line, on the
//                   system's debug output, and ends with exit code 3
//   relay;A;B       runs a copy of itself as "say;B" to its end, then writes
//                   A as one line on the debug output and ends with exit code 3
//   serve;ask;N     publishes a "CPVWClass" window like the utility; on the
//   serve;none;N    record it notes what arrived, asks in a confirm-like
//                   dialog when "ask" (next to a wait-like dialog that has a
//                   Cancel button but no OK), and ends with exit code N
//   serve;vanish;N  publishes the window, and as soon as a message is being
//                   sent to it, destroys it unread and ends with exit code N
//   serve;orphan;N  the same window on a second thread, which ends as soon as
//                   a message is being sent to it; the program itself stays
//                   (sleeps, then ends with exit code N)
//   serve;linger;N  takes the record and keeps its window (never ends on its
//                   own)
//   serve;drop;N    takes the record and ends with exit code N at once, without
//                   replying to the send and without deleting the key
//   serve;freeze;N  takes the record and stops taking messages (never ends)
//   serve;askfreeze;N  asks as "ask" does, and once the dialog is up stops
//                   taking messages (never ends)
//   serve;printed;N serve;declined;N serve;failed;N
//                   takes the record and tells its sender that outcome, as
//                   the utility does ("failed": not printed, with the words
//                   "step failed"), then ends with exit code N
//   flood;N         writes N lines "line I" on the debug output, ends with 3
//   startfail       tells its sender that its start-up failed, as the
//                   utility does, and waits 20 s as its box would
//   inherits;H      notes whether the handle value H (decimal) is open in it
// Taking a record, it tells its sender through the private channel as the
// utility does, and notes the record's bytes.
// A fourth field of "serve" says what the rendezvous value names, as another
// run started at the same time may leave it:
//   (none)          the shown window, as the utility publishes it
//   hidden          a second window of the class, of this process, never shown
//   gone            nothing: the key is deleted once the window is shown
//   H               the window handle H (decimal), of some other process
// A record that reaches the hidden window is noted as "hidden=record".
// Everything it sees goes, one "key=value" line each, to the file named by
// the environment variable CFGSEND_TEST_LOG, or, when "serve" has a fifth
// field, to that file's name with "." and the field appended (one log for
// each of several stand-ins that run at once).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rendezvous/sender_channel_win.h"
#include "win32/owner_win.h"

namespace {

enum class Mode {
    none,
    ask,
    askfreeze,
    vanish,
    orphan,
    linger,
    drop,
    freeze,
    printed,
    declined,
    failed
};

SenderChannel channel;

Mode mode = Mode::none;
int exitCode = 0;
std::string published;
std::string logTag;
HINSTANCE instance;
HWND hiddenWindow;

void note(const std::string &line)
{
    char path[MAX_PATH] = "";
    if (GetEnvironmentVariableA("CFGSEND_TEST_LOG", path, sizeof path) == 0)
        return;
    const std::string log = logTag.empty() ? std::string(path) : path + ("." + logTag);
    FILE *file = fopen(log.c_str(), "ab");
    if (file == nullptr)
        return;
    fprintf(file, "%s\n", line.c_str());
    fclose(file);
}

std::string field(const char *text, int index)
{
    std::string all(text);
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = all.find(';', start);
        if (start == std::string::npos)
            return "";
        ++start;
    }
    size_t end = all.find(';', start);
    std::string value =
        all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t first = value.find_first_not_of(' ');
    return first == std::string::npos ? "" : value.substr(first);
}

INT_PTR CALLBACK answerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        if (mode == Mode::askfreeze)
            SetTimer(dialog, 1, 100, nullptr);  // the dialog shown by then
        return TRUE;
    }
    if (message == WM_TIMER && mode == Mode::askfreeze) {
        note("frozen=asking");
        Sleep(INFINITE);
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK waitProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        if (window == hiddenWindow) {
            note("hidden=record");
            return 0;
        }
        const COPYDATASTRUCT *copy = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        char line[128];
        snprintf(line, sizeof line, "copydata=wParam %llu dwData %llu cbData %lu",
                 static_cast<unsigned long long>(wParam),
                 static_cast<unsigned long long>(copy->dwData), copy->cbData);
        note(line);
        std::string hex = "data=";
        const unsigned char *bytes = static_cast<const unsigned char *>(copy->lpData);
        for (DWORD i = 0; bytes != nullptr && i < copy->cbData; ++i) {
            char pair[3];
            snprintf(pair, sizeof pair, "%02x", bytes[i]);
            hex += pair;
        }
        note(hex);
        channel.recordTaken();
        if (mode == Mode::freeze)
            Sleep(INFINITE);
        if (mode == Mode::printed || mode == Mode::declined || mode == Mode::failed) {
            channel.answered();
            channel.tell(mode == Mode::printed    ? JobOutcome::printed
                         : mode == Mode::declined ? JobOutcome::declined
                                                  : JobOutcome::notPrinted,
                         mode == Mode::failed ? "step failed" : "");
        }
        if (mode == Mode::drop)
            ExitProcess(static_cast<UINT>(exitCode));
        if (mode == Mode::linger)
            return 0;
        if (mode == Mode::ask || mode == Mode::askfreeze) {
            HWND wait = CreateDialogParamA(instance, MAKEINTRESOURCEA(102), window, waitProc, 0);
            INT_PTR answer =
                DialogBoxParamA(instance, MAKEINTRESOURCEA(103), window, answerProc, 0);
            note("answer=" + std::to_string(answer));
            channel.answered();
            if (answer == 0)
                channel.tell(JobOutcome::declined);
            DestroyWindow(wait);
        }
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TQ5Cfg");
        DestroyWindow(window);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(exitCode); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Waits, without taking any message, until another thread sends one to this
// thread's windows.
void waitForASend()
{
    for (int i = 0; i < 2000; ++i) {
        if (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) {
            note("send=pending");
            return;
        }
        Sleep(10);
    }
    note("send=never");
}

// Publishes the window and runs its message loop (or, when the window is to
// vanish, waits for the send). Returns the exit code.
int serveOnThisThread(int show)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "CPVWClass";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "CPVWClass", "Stand-in", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200,
                                  nullptr, nullptr, instance, nullptr);
    DWORD value = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window));
    if (published == "hidden") {
        hiddenWindow = CreateWindowExA(0, "CPVWClass", "Hidden", WS_OVERLAPPEDWINDOW, 20, 20, 300,
                                       200, nullptr, nullptr, instance, nullptr);
        value = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(hiddenWindow));
    } else if (!published.empty() && published != "gone") {
        value = static_cast<DWORD>(strtoul(published.c_str(), nullptr, 10));
    }
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TQ5Cfg", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    RegSetValueExA(key, "HWND", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
    RegCloseKey(key);
    ShowWindow(window, show);
    if (published == "gone")
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TQ5Cfg");
    if (mode == Mode::vanish || mode == Mode::orphan) {
        waitForASend();
        DestroyWindow(window);
        return exitCode;
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

DWORD WINAPI serveOnItsOwnThread(void *show)
{
    serveOnThisThread(static_cast<int>(reinterpret_cast<INT_PTR>(show)));
    return 0;
}

int serve(int show)
{
    if (mode != Mode::orphan)
        return serveOnThisThread(show);
    HANDLE thread = CreateThread(nullptr, 0, serveOnItsOwnThread,
                                 reinterpret_cast<void *>(static_cast<INT_PTR>(show)), 0, nullptr);
    if (thread == nullptr)
        return 4;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    note("window-thread=ended");
    Sleep(20000);
    return exitCode;
}

// Runs a copy of this program as "say;TEXT" and waits for its end.
void sayInAnotherProcess(const std::string &text)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string line = "\"" + std::string(self) + "\" say;" + text;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION copy = {};
    if (!CreateProcessA(self, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &copy)) {
        note("relay=cannot start");
        return;
    }
    Owner thread(copy.hThread, CloseHandle), process(copy.hProcess, CloseHandle);
    WaitForSingleObject(process.get(), INFINITE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE self, HINSTANCE, LPSTR commandLine, int show)
{
    instance = self;
    channel.openFromEnvironment();
    const std::string first = field(commandLine, 0);
    if (first == "serve")
        logTag = field(commandLine, 4);
    note(std::string("command=") + GetCommandLineA());
    note(std::string("args=") + commandLine);
    if (first == "hang") {
        Sleep(20000);
        note("woke");
        return 0;
    }
    if (first == "say") {
        for (int i = 1; i <= 2; ++i)
            if (!field(commandLine, i).empty())
                OutputDebugStringA((field(commandLine, i) + "\n").c_str());
        return 3;
    }
    if (first == "flood") {
        const int lines = atoi(field(commandLine, 1).c_str());
        for (int i = 0; i < lines; ++i)
            OutputDebugStringA(("line " + std::to_string(i) + "\n").c_str());
        return 3;
    }
    if (first == "startfail") {
        channel.tell(JobOutcome::startFailed, "Stand-in Error: no module");
        Sleep(20000);
        return 0;
    }
    if (first == "inherits") {
        const HANDLE handle = reinterpret_cast<HANDLE>(
            static_cast<ULONG_PTR>(strtoull(field(commandLine, 1).c_str(), nullptr, 10)));
        DWORD flags = 0;
        note(std::string("inherited=") + (GetHandleInformation(handle, &flags) ? "yes" : "no"));
        note(std::string("channel=") + (channel.isOpen() ? "open" : "none"));
        return 3;
    }
    if (first == "relay") {
        sayInAnotherProcess(field(commandLine, 2));
        OutputDebugStringA((field(commandLine, 1) + "\n").c_str());
        return 3;
    }
    if (first == "serve") {
        const std::string how = field(commandLine, 1);
        mode = how == "ask"         ? Mode::ask
               : how == "askfreeze" ? Mode::askfreeze
               : how == "vanish"    ? Mode::vanish
               : how == "orphan"    ? Mode::orphan
               : how == "linger"    ? Mode::linger
               : how == "drop"      ? Mode::drop
               : how == "freeze"    ? Mode::freeze
               : how == "printed"   ? Mode::printed
               : how == "declined"  ? Mode::declined
               : how == "failed"    ? Mode::failed
                                    : Mode::none;
        exitCode = atoi(field(commandLine, 2).c_str());
        published = field(commandLine, 3);
        return serve(show);
    }
    return 3;
}
