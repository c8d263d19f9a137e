// The session's debug output held as another reader (a debug viewer) holds
// it: the mapping DBWIN_BUFFER, made by this process. The system lets one
// reader at a time have the debug output, so while the owner lives a sender's
// reader finds the buffer taken.
#pragma once

#include <windows.h>

#include <string>

#include "win32/owner_win.h"

// Holds nothing when the mapping cannot be made or a reader already has it;
// `why` then says which.
inline Owner<HANDLE, decltype(&CloseHandle)> holdDebugOutputAsAnotherReader(std::string &why)
{
    HANDLE mapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "DBWIN_BUFFER");
    const DWORD error = GetLastError();
    if (!mapping) {
        why = "DBWIN_BUFFER cannot be made (error " + std::to_string(error) + ")";
    } else if (error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mapping);
        mapping = nullptr;
        why = "a debug viewer reads this session's debug output";
    }
    return Owner<HANDLE, decltype(&CloseHandle)>(mapping, CloseHandle);
}
