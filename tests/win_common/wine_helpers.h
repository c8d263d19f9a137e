// Small helpers for tests that drive real processes, windows and registry
// keys under Wine.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

// "/a/b.dll" -> "Z:\a\b.dll": Wine maps the Unix root to drive Z.
inline std::string windowsPath(const char *unixPath)
{
    std::string path = unixPath;
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// A time limit of these tests on this machine: `limitMs` times the whole
// number in CFGPAGE_TEST_TIME_SCALE (1 when unset). The emulated 32-bit test
// machine sets it, where a process start takes seconds.
inline DWORD scaledLimit(DWORD limitMs)
{
    char text[16] = {};
    const DWORD length = GetEnvironmentVariableA("CFGPAGE_TEST_TIME_SCALE", text, sizeof text);
    const long scale = length > 0 && length < sizeof text ? std::strtol(text, nullptr, 10) : 1;
    return scale > 1 && scale <= 100 ? limitMs * static_cast<DWORD>(scale) : limitMs;
}

// The limit of a wait for something that must happen, which only a hang
// reaches: under load (two test commands at once, the emulated machine beside
// them) a Wine process start with its first window takes seconds, not a
// minute. A wait with it returns as soon as the awaited thing happens.
const DWORD kHangLimitMs = 60000;

// Polls `done` every 20 ms for at most `limitMs` (scaled); true once it holds.
template <typename Predicate>
bool waitUntil(Predicate done, DWORD limitMs = 10000)
{
    const ULONGLONG end = GetTickCount64() + scaledLimit(limitMs);
    for (;;) {
        if (done())
            return true;
        if (GetTickCount64() >= end)
            return false;
        Sleep(20);
    }
}

// Reads a REG_DWORD value; false when the key or value is missing or of
// another type or size.
inline bool readDword(HKEY parent, const char *subkey, const char *name, DWORD *value)
{
    DWORD type = 0, size = sizeof *value;
    const LONG status = RegGetValueA(parent, subkey, name, RRF_RT_ANY, &type, value, &size);
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof *value;
}

inline bool keyExists(HKEY parent, const char *subkey)
{
    HKEY key;
    if (RegOpenKeyExA(parent, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A program started with CreateProcessA and ended (if still running) when the
// object goes.
struct ChildProcess {
    PROCESS_INFORMATION info = {};

    // `arguments` is the text after the program name, passed as it stands.
    bool start(const std::string &program, const std::string &arguments)
    {
        std::string line = "\"" + program + "\"";
        if (!arguments.empty())
            line += " " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        return CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &info) != 0;
    }

    // Exit code once the process has ended within `limitMs` (scaled), else -1.
    long waitForExit(DWORD limitMs = 10000)
    {
        if (info.hProcess == nullptr ||
            WaitForSingleObject(info.hProcess, scaledLimit(limitMs)) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return static_cast<long>(code);
    }

    ~ChildProcess()
    {
        if (info.hProcess != nullptr) {
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(info.hProcess, 99);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }
};
