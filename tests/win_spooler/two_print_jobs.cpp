// two_print_jobs: two processes of one Wine prefix print one page each at the
// same time, through the system's own printing calls only (no code of the
// utility). Each page is a frame with one line of text that names its job.
//
//   two_print_jobs PRINTER_A PRINTER_B [overlap|apart|race]
//
// The program prints job A itself and starts a copy of itself for job B.
//   overlap (default)  B starts its document while A's is open: A has
//                      started its document and drawn its page, and ends it
//                      only once B's start has returned
//   apart              B starts its document only after A's has ended
//   race               A ends its document while B waits for the moment
//                      that A's spool file is closed for writing (watching
//                      the file Wine spools the first job of a process in),
//                      and B starts its document right then
// Each process prints one line per step: the step's result and, where it
// failed, the system's error. Exit code 0 when both documents were started
// and ended, 1 when one was refused, 2 on bad usage, 3 when the copy could
// not be run.
//
// On Windows, where one spooler service numbers every process's jobs, both
// pages should print in every mode (not tried here). Under Wine 8.0 the spooler
// (localspl) names a job's spool file after the job number, which each
// process counts from 1 on its own, so that both processes spool into
// system32\spool\PRINTERS\00001.SPL. overlap: while A's document is open,
// B's start is refused with a sharing violation (error 32) and B's page is
// lost. apart: both pages print. race: A's end closes the file and then
// reads it back for the printer, with others allowed to write; B's start
// empties it in between, and A's printer gets B's page as far as B had drawn
// it (its frame, no text) or nothing, while B's page prints whole. The
// program cannot see that: only the pages tell.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const DWORD kStepLimitMs = 60000;

std::string eventName(DWORD parent, const char *step)
{
    return "two_print_jobs_" + std::to_string(parent) + "_" + step;
}

// A manual-reset event shared by the two processes; closed with the scope.
class StepEvent {
public:
    StepEvent(DWORD parent, const char *step)
        : event_(CreateEventA(nullptr, TRUE, FALSE, eventName(parent, step).c_str()))
    {
    }
    ~StepEvent()
    {
        if (event_ != nullptr)
            CloseHandle(event_);
    }
    StepEvent(const StepEvent &) = delete;
    StepEvent &operator=(const StepEvent &) = delete;

    void set() { SetEvent(event_); }
    bool wait() { return WaitForSingleObject(event_, kStepLimitMs) == WAIT_OBJECT_0; }

private:
    HANDLE event_;
};

class PrinterDC {
public:
    explicit PrinterDC(const char *printer) : dc_(CreateDCA("WINSPOOL", printer, nullptr, nullptr))
    {
    }
    ~PrinterDC()
    {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    PrinterDC(const PrinterDC &) = delete;
    PrinterDC &operator=(const PrinterDC &) = delete;

    HDC get() const { return dc_; }

private:
    HDC dc_;
};

void report(const char *job, const char *step, long result, DWORD error)
{
    if (result > 0)
        printf("%s: %s: %ld\n", job, step, result);
    else
        printf("%s: %s: %ld (error %lu)\n", job, step, result, error);
    fflush(stdout);
}

// A frame a tenth of the page in from its edges, and one line of text.
void drawPage(HDC dc, const char *job, const char *printer)
{
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, width / 10, height / 10, width - width / 10, height - height / 10);
    HFONT font = CreateFontA(-height / 30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    const std::string text = std::string("Job ") + job + " on " + printer;
    TextOutA(dc, width / 5, height / 5, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, old);
    DeleteObject(font);
}

// Waits until no other process holds the file Wine spools a process's first
// job in open for writing (or the file is not there), up to the step limit.
void waitUntilSpoolFileIsFree()
{
    char path[MAX_PATH] = "";
    GetSystemDirectoryA(path, MAX_PATH - 32);
    strcat(path, "\\spool\\PRINTERS\\00001.SPL");
    const ULONGLONG deadline = GetTickCount64() + kStepLimitMs;
    while (GetTickCount64() < deadline) {
        HANDLE file =
            CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return;
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION)
            return;
        Sleep(1);
    }
}

// Prints one page on `printer`. `before` is waited for before the document
// starts, `started` set once its start has returned, `beforeEnd` waited for
// before it ends, `ended` set once it has ended (each may be null). With
// `watching`, that is set once `before` has come, and the document starts
// only once the spool file is free.
bool printJob(const char *job, const char *printer, StepEvent *before, StepEvent *started,
              StepEvent *beforeEnd, StepEvent *ended, StepEvent *watching = nullptr)
{
    PrinterDC dc(printer);
    if (dc.get() == nullptr) {
        report(job, "CreateDC", 0, GetLastError());
        if (started != nullptr)
            started->set();
        if (ended != nullptr)
            ended->set();
        return false;
    }
    if (before != nullptr && !before->wait())
        printf("%s: the other job never reached its step\n", job);
    if (watching != nullptr) {
        watching->set();
        waitUntilSpoolFileIsFree();
    }
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    std::string name = std::string("Job ") + job;
    info.lpszDocName = name.c_str();
    SetLastError(0);
    const int document = StartDocA(dc.get(), &info);
    report(job, "StartDoc", document, GetLastError());
    bool printed = document > 0;
    if (printed) {
        StartPage(dc.get());
        drawPage(dc.get(), job, printer);
        EndPage(dc.get());
    }
    if (started != nullptr)
        started->set();
    if (beforeEnd != nullptr && !beforeEnd->wait())
        printf("%s: the other job never reached its step\n", job);
    if (printed) {
        SetLastError(0);
        const int end = EndDoc(dc.get());
        report(job, "EndDoc", end, GetLastError());
        printed = end > 0;
    }
    if (ended != nullptr)
        ended->set();
    return printed;
}

int usage()
{
    fputs("usage: two_print_jobs PRINTER_A PRINTER_B [overlap|apart|race]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    // The copy: two_print_jobs --job-b PARENT_ID PRINTER MODE
    if (argc == 5 && strcmp(argv[1], "--job-b") == 0) {
        const DWORD parent = strtoul(argv[2], nullptr, 10);
        StepEvent aStarted(parent, "a-started"), aEnded(parent, "a-ended");
        StepEvent bStarted(parent, "b-started"), bWatching(parent, "b-watching");
        const bool apart = strcmp(argv[4], "apart") == 0;
        const bool race = strcmp(argv[4], "race") == 0;
        return printJob("B", argv[3], apart ? &aEnded : &aStarted, &bStarted, nullptr, nullptr,
                        race ? &bWatching : nullptr)
                   ? 0
                   : 1;
    }
    if (argc < 3 || argc > 4)
        return usage();
    const std::string mode = argc == 4 ? argv[3] : "overlap";
    if (mode != "overlap" && mode != "apart" && mode != "race")
        return usage();

    const DWORD self = GetCurrentProcessId();
    StepEvent aStarted(self, "a-started"), aEnded(self, "a-ended");
    StepEvent bStarted(self, "b-started"), bWatching(self, "b-watching");
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string line = std::string("\"") + program + "\" --job-b " + std::to_string(self) + " \"" +
                       argv[2] + "\" " + mode;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION copy = {};
    if (!CreateProcessA(program, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &copy)) {
        fprintf(stderr, "two_print_jobs: the copy for job B could not be started (error %lu)\n",
                GetLastError());
        return 3;
    }
    CloseHandle(copy.hThread);

    StepEvent *beforeEnd = mode == "overlap" ? &bStarted : mode == "race" ? &bWatching : nullptr;
    const bool printedA = printJob("A", argv[1], nullptr, &aStarted, beforeEnd, &aEnded);
    DWORD codeB = 3;
    if (WaitForSingleObject(copy.hProcess, kStepLimitMs) != WAIT_OBJECT_0) {
        TerminateProcess(copy.hProcess, 3);
        WaitForSingleObject(copy.hProcess, INFINITE);
    }
    GetExitCodeProcess(copy.hProcess, &codeB);
    CloseHandle(copy.hProcess);
    printf("job A %s, job B %s\n", printedA ? "printed" : "refused",
           codeB == 0 ? "printed" : "refused");
    return printedA && codeB == 0 ? 0 : codeB == 3 ? 3 : 1;
}
