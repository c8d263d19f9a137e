// bench_driver: times the utility against two stand-ins and reads their peak
// working sets.
//
//   bench_driver RUNS UTILITY COMMAND_LINE RECORD BASELINE FLOOR
//
// The programs: the utility; the floor (bench_floor), which does what the
// system has to do for the same visible result and nothing of the utility's
// own work; and the one-window program (baseline_window), which only shows a
// window and ends on the record. Each is started with COMMAND_LINE, found
// through the rendezvous value, sent the record and, when its confirm dialog
// comes, answered no, all by one function (runOnce), so that the figures
// differ only by what the programs do:
//   start -> the rendezvous value names its window (published)
//   record sent -> confirm dialog up (utility and floor)
//   record sent -> send returned
//   peak working set
// One untimed round comes first; then RUNS rounds, each running the three in
// turn so that all see the same load. Prints the median of each figure and
// the ratios of the utility's medians to the stand-ins'. A utility built with
// CFGPAGE_BENCH_TIMESTAMPS writes its step times to the file that the
// environment variable of that name gives (set here for every program); the
// medians of those steps follow.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record_json.h"
#include "utility_windows.h"

namespace {

const DWORD kPollMs = 1;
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

double peakWorkingSet(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

// A step the utility marked: its name, and the times of each run (since the
// start for steps before the record was sent, since the send after).
struct Step {
    std::string name;
    bool afterSend;
    std::vector<double> at, took;
};

struct Figures {
    std::vector<double> published, confirmUp, sendReturned, peakMiB;
    std::vector<Step> steps;
};

std::string marksFile()
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + "cfgpage-bench-steps.txt";
}

// Adds the steps of one run from the marks file, if the program wrote one.
void readSteps(const std::string &path, double started, double sent, Figures *figures)
{
    std::ifstream file(path);
    std::string name;
    double at = 0, previous = started;
    while (file >> name >> at) {
        Step *step = nullptr;
        for (Step &known : figures->steps)
            if (known.name == name)
                step = &known;
        if (step == nullptr) {
            figures->steps.push_back({name, at >= sent, {}, {}});
            step = &figures->steps.back();
        }
        step->at.push_back(at - (step->afterSend ? sent : started));
        step->took.push_back(at - std::max(previous, step->afterSend ? sent : started));
        previous = at;
    }
}

struct Program {
    const char *name;
    std::string path;
    bool asks;  // shows the confirm dialog on the record
    Figures figures;
};

// Watches for the confirm dialog of the published window while the record is
// being sent; presses Cancel as soon as it is up, after noting when it came
// and the peak working set so far. Ends when the send has returned.
struct Answerer {
    DWORD processId;
    HANDLE process;
    std::atomic<bool> sendReturned{false};
    double confirmAt = 0;
    double peakMiB = 0;
};

DWORD WINAPI answerNo(void *data)
{
    Answerer *answerer = static_cast<Answerer *>(data);
    while (!answerer->sendReturned) {
        HWND dialog = ownedWindows(publishedWindow(answerer->processId), true).first;
        if (dialog != nullptr) {
            answerer->confirmAt = now();
            answerer->peakMiB = peakWorkingSet(answerer->process);
            pressButton(dialog, IDCANCEL);
            return 0;
        }
        Sleep(kPollMs);
    }
    return 0;
}

// Ends the process when it has not ended by itself within `waitMs`; returns
// its exit code, or -1 when it had to be ended.
long finish(PROCESS_INFORMATION *process, DWORD waitMs)
{
    DWORD code = 0;
    if (WaitForSingleObject(process->hProcess, waitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process->hProcess, 1);
        WaitForSingleObject(process->hProcess, 5000);
        code = static_cast<DWORD>(-1);
    } else {
        GetExitCodeProcess(process->hProcess, &code);
    }
    CloseHandle(process->hProcess);
    return static_cast<long>(code);
}

// One run of `program`, the same steps for every program. On failure returns
// false and says in `failure` which step failed.
bool runOnce(Program &program, const std::string &commandLine, uint8_t *record, Figures *figures,
             std::string *failure)
{
    std::string line = "\"" + program.path + "\" " + commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const std::string marks = marksFile();
    DeleteFileA(marks.c_str());
    SetEnvironmentVariableA("CFGPAGE_BENCH_TIMESTAMPS", marks.c_str());
    const double started = now();
    if (!CreateProcessA(program.path.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        *failure = "could not be started (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    CloseHandle(process.hThread);

    HWND window = nullptr;
    while ((window = namedWindow(process.dwProcessId)) == nullptr) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            *failure = "ended before publishing its window (exit code " +
                       std::to_string(finish(&process, 0)) + ")";
            return false;
        }
        if (now() - started > kLimitMs) {
            finish(&process, 0);
            *failure = "did not publish its window within 60 s";
            return false;
        }
        Sleep(kPollMs);
    }
    const double published = now();
    while (!IsWindowVisible(window)) {
        if (now() - published > kLimitMs) {
            finish(&process, 0);
            *failure = "published its window but did not show it within 60 s";
            return false;
        }
        Sleep(kPollMs);
    }

    Answerer answerer;
    answerer.processId = process.dwProcessId;
    answerer.process = process.hProcess;
    HANDLE thread = CreateThread(nullptr, 0, answerNo, &answerer, 0, nullptr);
    if (thread == nullptr) {
        finish(&process, 0);
        *failure = "no thread to answer its dialog";
        return false;
    }
    COPYDATASTRUCT copy = {0, kStatusRecordSize, record};
    DWORD_PTR reply = 0;
    const double sent = now();
    const bool delivered =
        SendMessageTimeoutA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL,
                            kLimitMs, &reply) != 0;
    const double returned = now();
    const double peakAfterSend = peakWorkingSet(process.hProcess);
    answerer.sendReturned = true;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    const double peak = std::max(answerer.peakMiB, peakAfterSend);
    const long exitCode = finish(&process, 10000);

    if (!delivered) {
        *failure = "did not return the record message within 60 s";
        return false;
    }
    if (program.asks && answerer.confirmAt == 0) {
        *failure = "returned the record message without showing the confirm dialog";
        return false;
    }
    if (exitCode != 0) {
        *failure = exitCode < 0 ? std::string("did not end within 10 s after the record")
                                : "ended with exit code " + std::to_string(exitCode);
        return false;
    }
    figures->published.push_back(published - started);
    if (program.asks)
        figures->confirmUp.push_back(answerer.confirmAt - sent);
    figures->sendReturned.push_back(returned - sent);
    figures->peakMiB.push_back(peak);
    readSteps(marks, started, sent, figures);
    return true;
}

// One figure of every program, then the utility's ratio to each stand-in's.
void row(const char *what, const char *unit, const std::vector<double> &values)
{
    printf("%-34s", what);
    for (double value : values) {
        if (value > 0)
            printf(" %7.1f %-3s", value, unit);
        else
            printf(" %11s", "-");
    }
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] > 0)
            printf(" %6.2f", values[0] / values[i]);
        else
            printf(" %6s", "-");
    }
    putchar('\n');
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 7 && argc != 8) {
        fputs("usage: bench_driver RUNS UTILITY COMMAND_LINE RECORD BASELINE FLOOR [FLOOR_WAIT]\n",
              stderr);
        return 2;
    }
    const int runs = atoi(argv[1]);
    const std::string commandLine = argv[3];
    uint8_t record[kStatusRecordSize];
    std::string error;
    if (runs < 1 || !readRecordFile(argv[4], record, &error)) {
        fprintf(stderr, "bench_driver: %s\n", runs < 1 ? "RUNS must be 1 or more" : error.c_str());
        return 2;
    }
    // The utility first, then the stand-ins, in the columns' order.
    std::vector<Program> programs;
    programs.push_back({"utility", argv[2], true, {}});
    programs.push_back({"floor", argv[6], true, {}});
    if (argc == 8)
        programs.push_back({"floor+wait", argv[7], true, {}});
    programs.push_back({"one-window", argv[5], false, {}});

    // One untimed round first, so that every timed run starts warm; then the
    // programs in turn, round after round.
    for (int round = 0; round <= runs; ++round) {
        for (Program &program : programs) {
            Figures warmUp;
            std::string failure;
            if (!runOnce(program, commandLine, record, round == 0 ? &warmUp : &program.figures,
                         &failure)) {
                fprintf(stderr, "bench_driver: %s (%s), %s: %s\n", program.name,
                        program.path.c_str(),
                        round == 0 ? "warm-up run" : ("run " + std::to_string(round)).c_str(),
                        failure.c_str());
                return 1;
            }
        }
    }

    printf("median of %-3d runs each          ", runs);
    for (const Program &program : programs)
        printf(" %11s", program.name);
    for (size_t i = 1; i < programs.size(); ++i)
        printf(" %6s", ("u/" + std::string(programs[i].name).substr(0, 4)).c_str());
    putchar('\n');
    const struct {
        const char *what, *unit;
        std::vector<double> Figures::*figure;
    } rows[] = {
        {"start -> window published", "ms", &Figures::published},
        {"record sent -> confirm dialog up", "ms", &Figures::confirmUp},
        {"record sent -> send returned (no)", "ms", &Figures::sendReturned},
        {"peak working set", "MiB", &Figures::peakMiB},
    };
    for (const auto &r : rows) {
        std::vector<double> values;
        for (const Program &program : programs)
            values.push_back(median(program.figures.*r.figure));
        row(r.what, r.unit, values);
    }
    puts("(floor: the same manifest, resource module, window, fonts, number of texts and\n"
         " confirm dialog as the utility, without its own work; floor+wait: the same with\n"
         " the utility's wait dialog; one-window: shows a window and ends on the record)");

    const Figures &u = programs[0].figures;
    putchar('\n');
    if (u.steps.empty()) {
        puts("no step times: the utility was not built with CFGPAGE_BENCH_TIMESTAMPS");
        return 0;
    }
    printf("the utility's steps, median of %-3d runs   %14s %10s\n", runs, "at", "step took");
    for (const Step &step : u.steps)
        printf("  %-38s %s %7.1f ms %7.1f ms\n", step.name.c_str(),
               step.afterSend ? "sent +" : "start +", median(step.at), median(step.took));
    printf("  %-38s %s %7.1f ms\n", "(driver) confirm dialog seen", "sent +", median(u.confirmUp));
    printf("  %-38s %s %7.1f ms\n", "(driver) send returned", "sent +", median(u.sendReturned));
    return 0;
}
