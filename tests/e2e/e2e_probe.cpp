// e2e_probe: the Windows side of the end-to-end scripts. It looks at the
// utility from outside, the way a sending process can: through the
// rendezvous value, the utility's windows and the copy-data message.
//
//   e2e_probe serve                   answers the lines of its standard input in turn,
//                                     one reply line each ("ok ..." or "fail WHAT"), until
//                                     the input ends, and holds the desktop meanwhile (as
//                                     hold-desktop): a script's questions during a case
//                                     take one start of the probe, and a start costs
//                                     seconds in the emulated 32-bit machine
//     country TEXT                      sets it ("-" removes it); replies with the one it
//                                       replaced ("-" for none)
//     key                               "ok there" while HKCU\Software\TQ5Cfg exists,
//                                       else "ok gone"
//     confirm SECONDS                   waits for the confirm dialog of the window the
//                                       rendezvous value names, and for the dialog and
//                                       the window behind it to be painted: "ok up"
//     confirm N SECONDS                 the same for N confirm dialogs of any runs of the
//                                       utility up at once
//     yes | no                          presses OK or Cancel in the dialog the last
//                                       confirm waited for (with N: in one of them);
//                                       replies with its utility's process id and
//                                       program file, tab-separated ("-" when it cannot
//                                       be read)
//     code-page                         the system's ANSI code page
//   e2e_probe rows MODULE             prints the layout rows 0 to 38 of a resource
//                                     module, read from its row strings, one a line:
//                                     row, shown, x, y, align and label, tab-separated
//   e2e_probe strings MODULE ID...    prints the module's strings, one a line: id and
//                                     text, tab-separated ("-" for a missing string)
//   e2e_probe load NAME               loads the library NAME as the system's search
//                                     finds it and prints the file it came from
//   e2e_probe hold-desktop            keeps a hidden window on the desktop, says
//                                     "holding" once it has, and ends when its
//                                     standard input does
// Texts are printed in UTF-8, as the PDF tools print the page's words.
//   e2e_probe refusals UTILITY COMMAND_LINE RECORD
//       starts the utility and sends it, in turn: a copy-data message without
//       data, one with a record of 100 bytes, then the proper record; while
//       that record's confirm dialog is up, a second record; then presses OK.
//       0 when the utility ignored the first two and the fourth, ran one job
//       for the third and ended with exit code 0.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "record_json.h"
#include "utility_windows.h"

namespace {

const char kInternational[] = "Control Panel\\International";
const DWORD kPollMs = 50;

int usage()
{
    fputs("usage: e2e_probe serve | hold-desktop\n"
          "       e2e_probe rows MODULE | strings MODULE ID... | load NAME\n"
          "       e2e_probe refusals UTILITY COMMAND_LINE RECORD\n",
          stderr);
    return 2;
}

int fail(const char *what)
{
    fprintf(stderr, "e2e_probe: %s\n", what);
    return 1;
}

// One reply line of the session (serve).
void reply(const char *status, const std::string &text)
{
    printf("%s %s\n", status, text.c_str());
    fflush(stdout);
}

// country TEXT: sets the user's country override ("-" removes it) and
// replies with the one it replaced.
void setCountry(const char *text)
{
    char old[64] = "";
    DWORD size = sizeof old - 1;
    const bool found = RegGetValueA(HKEY_CURRENT_USER, kInternational, "iCountry", RRF_RT_REG_SZ,
                                    nullptr, old, &size) == ERROR_SUCCESS;
    LONG status = ERROR_SUCCESS;
    if (strcmp(text, "-") == 0) {
        status = RegDeleteKeyValueA(HKEY_CURRENT_USER, kInternational, "iCountry");
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    } else {
        status = RegSetKeyValueA(HKEY_CURRENT_USER, kInternational, "iCountry", REG_SZ, text,
                                 static_cast<DWORD>(strlen(text) + 1));
    }
    if (status != ERROR_SUCCESS)
        reply("fail", "the user's country could not be set");
    else
        reply("ok", found ? old : "-");
}

bool rendezvousKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRendezvousKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A string of the module in UTF-8; empty when there is none.
std::string moduleString(HMODULE module, UINT id)
{
    wchar_t wide[512] = L"";
    const int length = LoadStringW(module, id, wide, sizeof wide / sizeof wide[0]);
    if (length <= 0)
        return std::string();
    char text[2048] = "";
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide, length, text, sizeof text, nullptr, nullptr);
    return std::string(text, size > 0 ? size : 0);
}

HMODULE loadModule(const char *path)
{
    return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

// The eight numbers of a row string: runs of spaces and commas separate them.
void rowNumbers(const char *text, long numbers[8])
{
    for (int i = 0; i < 8; ++i) {
        while (*text == ' ' || *text == ',')
            ++text;
        numbers[i] = strtol(text, nullptr, 10);
        while (*text != '\0' && *text != ' ' && *text != ',')
            ++text;
    }
}

int rows(int argc, char **argv)
{
    if (argc != 3)
        return usage();
    HMODULE module = loadModule(argv[2]);
    if (module == nullptr)
        return fail("the resource module cannot be loaded");
    for (int row = 0; row <= 38; ++row) {
        const std::string text = moduleString(module, IDS_LAYOUT_ROW_FIRST + row);
        if (text.empty())
            continue;
        long numbers[8] = {};
        rowNumbers(text.c_str(), numbers);
        const std::string label = moduleString(module, static_cast<UINT>(numbers[1]));
        printf("%d\t%ld\t%ld\t%ld\t%ld\t%s\n", row, numbers[0], numbers[3], numbers[4], numbers[5],
               label.c_str());
    }
    FreeLibrary(module);
    return 0;
}

int strings(int argc, char **argv)
{
    if (argc < 4)
        return usage();
    HMODULE module = loadModule(argv[2]);
    if (module == nullptr)
        return fail("the resource module cannot be loaded");
    for (int i = 3; i < argc; ++i) {
        const std::string text = moduleString(module, static_cast<UINT>(atoi(argv[i])));
        printf("%s\t%s\n", argv[i], text.empty() ? "-" : text.c_str());
    }
    FreeLibrary(module);
    return 0;
}

// The program file of a process, or "-" when it cannot be read.
std::string programFile(DWORD id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr)
        return "-";
    char path[MAX_PATH] = "";
    DWORD size = sizeof path;
    const BOOL named = QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
    return named ? std::string(path, size) : "-";
}

// Sends one copy-data message and reports whether it came back within
// `limitMs`, with its result.
bool sendCopyData(HWND window, const COPYDATASTRUCT *copy, DWORD limitMs, LRESULT *result)
{
    DWORD_PTR reply = 1;
    LRESULT sent = SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(copy),
                                       SMTO_NORMAL, limitMs, &reply);
    *result = static_cast<LRESULT>(reply);
    return sent != 0;
}

struct SecondRecord {
    DWORD process;
    const uint8_t *record;
    const char *failure;  // null when the second record was ignored as it should be
};

// While the job of the first record waits in its confirm dialog: a second
// record must come back at once, without a second job, and the dialog must
// still be there; then OK.
DWORD WINAPI sendSecondRecord(void *data)
{
    SecondRecord *second = static_cast<SecondRecord *>(data);
    HWND dialog = waitForConfirm(60000, second->process);
    if (dialog == nullptr) {
        second->failure = "no confirm dialog for the proper record";
        return 0;
    }
    HWND window = publishedWindow(second->process);
    COPYDATASTRUCT copy = {0, 824, const_cast<uint8_t *>(second->record)};
    LRESULT result = -1;
    if (!sendCopyData(window, &copy, 10000, &result))
        second->failure = "a record sent during the job did not come back";
    else if (result != 0)
        second->failure = "a record sent during the job did not return 0";
    else if (!IsWindow(dialog) || !IsWindowVisible(dialog))
        second->failure = "a record sent during the job closed the confirm dialog";
    else if (ownedWindows(window, true).count != 1)
        second->failure = "a record sent during the job opened a second confirm dialog";
    if (IsWindow(dialog))
        pressButton(dialog, IDOK);
    return 0;
}

int refusals(int argc, char **argv)
{
    if (argc != 5)
        return usage();
    uint8_t record[kStatusRecordSize];
    std::string error;
    if (!readRecordFile(argv[4], record, &error))
        return fail(error.c_str());

    std::string line = std::string("\"") + argv[2] + "\" " + argv[3];
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(argv[2], &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return fail("the utility could not be started");
    CloseHandle(process.hThread);
    const DWORD id = process.dwProcessId;
    auto end = [&](const char *failure) {
        if (failure != nullptr && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hProcess);
        return failure == nullptr ? 0 : fail(failure);
    };

    HWND window = nullptr;
    for (ULONGLONG limit = GetTickCount64() + 60000; window == nullptr; Sleep(kPollMs)) {
        window = publishedWindow(id);
        if (window == nullptr && GetTickCount64() >= limit)
            return end("no published window");
    }

    // Incomplete records: each must come back with 0 and leave the utility
    // waiting, its window enabled and nothing else shown.
    const struct {
        const char *what;
        COPYDATASTRUCT copy;
    } incomplete[] = {
        {"a copy-data message without data", {0, 824, nullptr}},
        {"a record of 100 bytes", {0, 100, record}},
    };
    for (const auto &c : incomplete) {
        LRESULT result = -1;
        if (!sendCopyData(window, &c.copy, 10000, &result))
            return end((std::string(c.what) + " did not come back").c_str());
        if (result != 0)
            return end((std::string(c.what) + " did not return 0").c_str());
        if (WaitForSingleObject(process.hProcess, 200) != WAIT_TIMEOUT)
            return end((std::string(c.what) + " ended the utility").c_str());
        if (!IsWindowEnabled(window) || ownedWindows(window, false).count != 0)
            return end((std::string(c.what) + " started a job").c_str());
        if (publishedWindow(id) != window)
            return end((std::string(c.what) + " touched the rendezvous value").c_str());
        printf("ignored: %s\n", c.what);
    }

    SecondRecord second = {id, record, nullptr};
    HANDLE helper = CreateThread(nullptr, 0, sendSecondRecord, &second, 0, nullptr);
    if (helper == nullptr)
        return end("no helper thread");
    COPYDATASTRUCT copy = {0, 824, record};
    LRESULT result = -1;
    const bool sent = sendCopyData(window, &copy, 120000, &result);
    WaitForSingleObject(helper, INFINITE);
    CloseHandle(helper);
    if (second.failure != nullptr)
        return end(second.failure);
    printf("ignored: a record sent during the job\n");
    if (!sent || result != 0)
        return end("the proper record did not come back with 0");
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        return end("the utility did not end after its job");
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    if (code != 0)
        return end("the utility ended with a code other than 0");
    printf("printed: the proper record\n");
    return end(nullptr);
}

// The confirm dialogs up now: the one of the window the rendezvous value
// names, or (anyRun) those of any runs of the utility; `first` is the one an
// answer presses.
ConfirmSearch confirmDialogsUp(bool anyRun)
{
    if (anyRun)
        return confirmDialogs();
    HWND dialog = waitForConfirm(0);
    return {dialog != nullptr ? 1 : 0, dialog};
}

BOOL CALLBACK findPaintPending(HWND window, LPARAM pending)
{
    if (!IsWindowVisible(window) || !GetUpdateRect(window, nullptr, FALSE))
        return TRUE;
    *reinterpret_cast<bool *>(pending) = true;
    return FALSE;
}

// Whether `window` or a window inside it still waits for its repaint.
bool paintPending(HWND window)
{
    bool pending = false;
    findPaintPending(window, reinterpret_cast<LPARAM>(&pending));
    if (!pending)
        EnumChildWindows(window, findPaintPending, reinterpret_cast<LPARAM>(&pending));
    return pending;
}

// Waits, up to `limitMs`, until the dialog and the main window it covers have
// painted (a picture of the screen then shows the preview behind the
// question), and a moment more for their drawing to reach the display.
void waitForPaint(HWND dialog, DWORD limitMs)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    const HWND owner = GetWindow(dialog, GW_OWNER);
    while ((paintPending(dialog) || (owner != nullptr && paintPending(owner))) &&
           GetTickCount64() < end)
        Sleep(kPollMs);
    Sleep(4 * kPollMs);
}

// confirm [N] SECONDS: waits for N dialogs (one without N).
void waitForDialogs(bool anyRun, int wanted, int seconds)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    ConfirmSearch search;
    while ((search = confirmDialogsUp(anyRun)).count < wanted) {
        if (GetTickCount64() >= end)
            return reply("fail", anyRun ? "the confirm dialogs are not all up in time"
                                        : "no confirm dialog in time");
        Sleep(kPollMs);
    }
    waitForPaint(search.first, 2000);
    reply("ok", "up");
}

// yes | no: presses OK or Cancel in a dialog up.
void press(bool anyRun, bool yes)
{
    HWND dialog = confirmDialogsUp(anyRun).first;
    if (dialog == nullptr)
        return reply("fail", "no confirm dialog to press");
    const DWORD utility = processOf(dialog);
    reply("ok", std::to_string(utility) + "\t" + programFile(utility));
    pressButton(dialog, yes ? IDOK : IDCANCEL);
}

// Wine's fault, worked around: the wineserver closes a desktop one second
// after its last program has left it (only the desktop process, explorer,
// remains), and a program that starts while that desktop is closing, beside
// another that starts at the same moment, waits about a minute before its
// windows appear (two utilities started together: 68 s instead of 5 s, in
// two runs of three started within seconds of the one before). A program
// that stays on the desktop keeps it from closing between and during the
// tests' programs.
LRESULT CALLBACK holderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return 0;  // the window stays until the holder ends
    return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI endWithInput(void *mainThread)
{
    char buffer[256];
    DWORD read = 0;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(mainThread)), WM_QUIT, 0, 0);
    return 0;
}

// serve's questions, answered in turn until the input ends; then the main
// thread's message loop ends.
DWORD WINAPI answerQuestions(void *mainThread)
{
    bool anyRun = false;  // what the last confirm waited for
    char line[512];
    while (fgets(line, sizeof line, stdin) != nullptr) {
        line[strcspn(line, "\r\n")] = '\0';
        char *words[4] = {};
        int count = 0;
        for (char *word = strtok(line, " "); word != nullptr; word = strtok(nullptr, " ")) {
            if (count == 4) {
                count = 0;  // too many words for any question
                break;
            }
            words[count++] = word;
        }
        const std::string question = count > 0 ? words[0] : "";
        if (question == "country" && count == 2) {
            setCountry(words[1]);
        } else if (question == "key" && count == 1) {
            reply("ok", rendezvousKeyExists() ? "there" : "gone");
        } else if (question == "confirm" && (count == 2 || count == 3)) {
            anyRun = count == 3;
            waitForDialogs(anyRun, anyRun ? atoi(words[1]) : 1, atoi(words[count - 1]));
        } else if ((question == "yes" || question == "no") && count == 1) {
            press(anyRun, question == "yes");
        } else if (question == "code-page" && count == 1) {
            reply("ok", std::to_string(GetACP()));
        } else {
            reply("fail", "not a question of the session: " + question);
        }
    }
    PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(mainThread)), WM_QUIT, 0, 0);
    return 0;
}

// Keeps a hidden window on the desktop while `work` runs in a thread of its
// own (given the main thread's id), and says `ready` once it does: hold-desktop
// until its input ends; serve, whose first question may come while the
// desktop of the program before is closing, until it has answered the last.
int holdDesktopWhile(LPTHREAD_START_ROUTINE work, const char *ready)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = holderProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CfgpageTestDesktopHolder";
    if (RegisterClassA(&windowClass) == 0 ||
        CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                        windowClass.hInstance, nullptr) == nullptr)
        return fail("no window to hold the desktop with");
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
    if (ready != nullptr) {
        printf("%s\n", ready);
        fflush(stdout);
    }
    HANDLE worker = CreateThread(
        nullptr, 0, work, reinterpret_cast<void *>(static_cast<UINT_PTR>(GetCurrentThreadId())), 0,
        nullptr);
    if (worker == nullptr)
        return fail("no thread to read the standard input with");
    CloseHandle(worker);
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "serve" && argc == 2)
        return holdDesktopWhile(answerQuestions, nullptr);
    if (command == "rows")
        return rows(argc, argv);
    if (command == "strings")
        return strings(argc, argv);
    if (command == "refusals")
        return refusals(argc, argv);
    if (command == "hold-desktop" && argc == 2)
        return holdDesktopWhile(endWithInput, "holding");
    if (command == "load" && argc == 3) {
        HMODULE library = LoadLibraryA(argv[2]);
        if (library == nullptr)
            return fail("the library could not be loaded");
        char path[MAX_PATH] = "";
        GetModuleFileNameA(library, path, sizeof path);
        FreeLibrary(library);
        printf("%s\n", path);
        return 0;
    }
    return usage();
}
