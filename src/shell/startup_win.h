// The utility's start: command line, resource module, main window, message loop.
#pragma once

#include <windows.h>

// Loads the resource module at `path` as data only: its strings, dialogs and
// icon can be used, but none of its code is ever run.
HMODULE loadResourceModule(const char *path);

// The whole run, from the command line (the text after the program name) to
// the end of the message loop. Returns the exit code, 0 in every case.
int runUtility(HINSTANCE instance, const char *commandLine, int showCommand);
