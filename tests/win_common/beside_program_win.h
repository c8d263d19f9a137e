// Files that the tree puts beside the test program (programs and resource
// modules land together in bin/).
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

// The full path of `file` in the test program's own folder.
inline std::string besideThisProgram(const char *file)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    char *slash = strrchr(path, '\\');
    if (slash != nullptr)
        slash[1] = '\0';
    return std::string(path) + file;
}
