#include "shell/step_marks_win.h"

#ifdef CFGPAGE_BENCH_TIMESTAMPS

#include <windows.h>

#include <cstdio>

namespace {

struct Mark {
    const char *name;
    LONGLONG counter;
};

// Kept in memory while the utility runs, so that taking one costs no more
// than reading the counter.
Mark marks[32];
int markCount = 0;

}  // namespace

void markStep(const char *name)
{
    if (markCount == sizeof marks / sizeof marks[0])
        return;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    marks[markCount++] = {name, counter.QuadPart};
}

void writeStepMarks()
{
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("CFGPAGE_BENCH_TIMESTAMPS", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    FILE *file = fopen(path, "w");
    if (file == nullptr)
        return;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int i = 0; i < markCount; ++i)
        fprintf(file, "%s %.3f\n", marks[i].name,
                static_cast<double>(marks[i].counter) * 1000.0 /
                    static_cast<double>(frequency.QuadPart));
    fclose(file);
}

#endif
