// bench_driver: times the utility against a plain one-window program, both
// started the same way, and reads their peak working sets.
//
//   bench_driver RUNS UTILITY COMMAND_LINE RECORD BASELINE
//
// For each run, in turn:
//   utility   start -> rendezvous value names its window; record sent ->
//             confirm dialog up; record sent -> send returned (answered no);
//             peak working set
//   baseline  start -> its window exists (found by its class); one copy-data
//             message sent -> returned; peak working set
// One untimed run of each comes first. Prints the median of each figure and
// the utility / baseline ratios.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "record_json.h"
#include "utility_windows.h"

namespace {

const DWORD kPollMs = 2;
const DWORD kLimitMs = 60000;

double now()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool start(const std::string &program, const std::string &arguments, PROCESS_INFORMATION *process)
{
    std::string line = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, process))
        return false;
    CloseHandle(process->hThread);
    return true;
}

double peakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

void stop(PROCESS_INFORMATION *process)
{
    if (WaitForSingleObject(process->hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process->hProcess, 1);
    CloseHandle(process->hProcess);
}

struct Figures {
    std::vector<double> published, confirmUp, sendReturned, peakMiB;
};

struct Answerer {
    DWORD process;
    double sentAt;
    double confirmAt;
    double peakMiB;
    HANDLE processHandle;
};

// Presses Cancel as soon as the confirm dialog is up, after noting when it
// came and the utility's peak working set so far.
DWORD WINAPI answerNo(void *data)
{
    Answerer *answerer = static_cast<Answerer *>(data);
    HWND dialog = waitForConfirm(kLimitMs, answerer->process, 1);
    answerer->confirmAt = now();
    answerer->peakMiB = peakWorkingSet(answerer->processHandle);
    if (dialog != nullptr)
        pressButton(dialog, IDCANCEL);
    return 0;
}

bool runUtility(const std::string &utility, const std::string &commandLine, uint8_t *record,
                Figures *figures)
{
    PROCESS_INFORMATION process = {};
    const double started = now();
    if (!start(utility, commandLine, &process))
        return false;
    HWND window = nullptr;
    while ((window = namedWindow(process.dwProcessId)) == nullptr) {
        if (now() - started > kLimitMs || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            stop(&process);
            return false;
        }
        Sleep(kPollMs);
    }
    const double published = now();
    while (!IsWindowVisible(window) && now() - published < kLimitMs)
        Sleep(kPollMs);

    Answerer answerer = {process.dwProcessId, 0, 0, 0, process.hProcess};
    HANDLE thread = CreateThread(nullptr, 0, answerNo, &answerer, 0, nullptr);
    COPYDATASTRUCT copy = {0, kStatusRecordSize, record};
    DWORD_PTR reply = 0;
    answerer.sentAt = now();
    const double sent = answerer.sentAt;
    const bool ok = SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                                        SMTO_NORMAL, kLimitMs, &reply) != 0;
    const double returned = now();
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    WaitForSingleObject(process.hProcess, 10000);
    const double peak = std::max(answerer.peakMiB, peakWorkingSet(process.hProcess));
    stop(&process);
    if (!ok)
        return false;
    figures->published.push_back(published - started);
    figures->confirmUp.push_back(answerer.confirmAt - sent);
    figures->sendReturned.push_back(returned - sent);
    figures->peakMiB.push_back(peak);
    return true;
}

HWND baselineWindow(DWORD process)
{
    HWND window = FindWindowA("CfgBenchBaseline", nullptr);
    return window != nullptr && processOf(window) == process ? window : nullptr;
}

bool runBaseline(const std::string &baseline, uint8_t *record, Figures *figures)
{
    PROCESS_INFORMATION process = {};
    const double started = now();
    if (!start(baseline, "", &process))
        return false;
    HWND window = nullptr;
    while ((window = baselineWindow(process.dwProcessId)) == nullptr) {
        if (now() - started > kLimitMs || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            stop(&process);
            return false;
        }
        Sleep(kPollMs);
    }
    const double published = now();
    while (!IsWindowVisible(window) && now() - published < kLimitMs)
        Sleep(kPollMs);

    COPYDATASTRUCT copy = {0, kStatusRecordSize, record};
    DWORD_PTR reply = 0;
    const double sent = now();
    SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL,
                        kLimitMs, &reply);
    const double returned = now();
    const double peak = peakWorkingSet(process.hProcess);
    PostMessageA(window, WM_CLOSE, 0, 0);
    stop(&process);
    figures->published.push_back(published - started);
    figures->sendReturned.push_back(returned - sent);
    figures->peakMiB.push_back(peak);
    return true;
}

void row(const char *what, double utility, double baseline, const char *unit)
{
    char ratio[32] = "-";
    if (baseline > 0)
        snprintf(ratio, sizeof ratio, "%.2f", utility / baseline);
    printf("%-40s %9.1f %-3s %9.1f %-3s %8s\n", what, utility, unit, baseline, unit, ratio);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        fputs("usage: bench_driver RUNS UTILITY COMMAND_LINE RECORD BASELINE\n", stderr);
        return 2;
    }
    const int runs = atoi(argv[1]);
    uint8_t record[kStatusRecordSize];
    std::string error;
    if (runs < 1 || !readRecordFile(argv[4], record, &error)) {
        fprintf(stderr, "bench_driver: %s\n", runs < 1 ? "RUNS must be 1 or more" : error.c_str());
        return 2;
    }

    // One untimed run of each first, so that every timed run starts warm.
    Figures warmUp;
    if (!runUtility(argv[2], argv[3], record, &warmUp) || !runBaseline(argv[5], record, &warmUp)) {
        fputs("bench_driver: the warm-up run failed\n", stderr);
        return 1;
    }

    Figures utility, baseline;
    for (int i = 0; i < runs; ++i) {
        if (!runUtility(argv[2], argv[3], record, &utility)) {
            fprintf(stderr, "bench_driver: run %d of the utility failed\n", i + 1);
            return 1;
        }
        if (!runBaseline(argv[5], record, &baseline)) {
            fprintf(stderr, "bench_driver: run %d of the baseline failed\n", i + 1);
            return 1;
        }
    }

    printf("median of %d runs each                   %13s %13s %8s\n", runs, "utility",
           "baseline", "ratio");
    row("start -> window published", median(utility.published), median(baseline.published), "ms");
    row("record sent -> confirm dialog up", median(utility.confirmUp), 0, "ms");
    row("record sent -> send returned (no)", median(utility.sendReturned),
        median(baseline.sendReturned), "ms");
    row("peak working set", median(utility.peakMiB), median(baseline.peakMiB), "MiB");
    puts("(baseline: a program that creates and shows one window; its send is one\n"
         " copy-data message answered by the default window handling)");
    return 0;
}
