// Finding the utility from outside, as a sending process does: the window
// named by the rendezvous value, and the confirm dialog it owns.
#pragma once

#include <windows.h>

#include <cstring>

#include "rendezvous/rendezvous_names.h"
#include "resource_ids.h"

inline bool hasClass(HWND window, const char *className)
{
    char name[64] = "";
    return GetClassNameA(window, name, sizeof name) > 0 && strcmp(name, className) == 0;
}

inline DWORD processOf(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// The main window named by the rendezvous value, shown or not, when it
// belongs to `process` (0: any process); null otherwise.
inline HWND namedWindow(DWORD process = 0)
{
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, kRendezvousKeyPath, kRendezvousValueName, RRF_RT_ANY, &type,
                     &value, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return nullptr;
    HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(value)));
    if (!IsWindow(window) || !hasClass(window, kMainWindowClass))
        return nullptr;
    if (process != 0 && processOf(window) != process)
        return nullptr;
    return window;
}

// What the benchmark's stand-ins do in their window's creation message, as
// the utility does: name the window in the rendezvous value. False when the
// key cannot be created.
inline bool publishAsUtility(HWND window)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRendezvousKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // Window handles are 32-bit significant in 64-bit processes too.
    const DWORD value = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window));
    const bool written =
        RegSetValueExA(key, kRendezvousValueName, 0, REG_DWORD,
                       reinterpret_cast<const BYTE *>(&value), sizeof value) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

// The same once it is shown: ready for the record.
inline HWND publishedWindow(DWORD process = 0)
{
    HWND window = namedWindow(process);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

struct OwnedSearch {
    HWND owner;
    bool confirmOnly;
    int count;
    HWND first;
};

inline BOOL CALLBACK countOwned(HWND window, LPARAM data)
{
    OwnedSearch *search = reinterpret_cast<OwnedSearch *>(data);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != search->owner)
        return TRUE;
    if (search->confirmOnly && (!hasClass(window, "#32770") || !GetDlgItem(window, IDC_MESSAGE) ||
                                !GetDlgItem(window, IDOK) || !GetDlgItem(window, IDCANCEL)))
        return TRUE;
    if (search->count++ == 0)
        search->first = window;
    return TRUE;
}

// Visible windows that `owner` owns; with `confirmOnly`, only dialogs with a
// text, OK and Cancel.
inline OwnedSearch ownedWindows(HWND owner, bool confirmOnly)
{
    OwnedSearch search = {owner, confirmOnly, 0, nullptr};
    if (owner != nullptr)
        EnumWindows(countOwned, reinterpret_cast<LPARAM>(&search));
    return search;
}

// Waits up to `limitMs` for the confirm dialog of the published window,
// polling every `pollMs`.
inline HWND waitForConfirm(DWORD limitMs, DWORD process = 0, DWORD pollMs = 50)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    for (;;) {
        HWND dialog = ownedWindows(publishedWindow(process), true).first;
        if (dialog != nullptr)
            return dialog;
        if (GetTickCount64() >= end)
            return nullptr;
        Sleep(pollMs);
    }
}

inline void pressButton(HWND dialog, int button)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

struct ConfirmSearch {
    int count;
    HWND first;
};

inline BOOL CALLBACK countConfirm(HWND window, LPARAM data)
{
    ConfirmSearch *search = reinterpret_cast<ConfirmSearch *>(data);
    HWND owner = GetWindow(window, GW_OWNER);
    if (!IsWindowVisible(window) || owner == nullptr || !hasClass(owner, kMainWindowClass) ||
        !hasClass(window, "#32770") || !GetDlgItem(window, IDC_MESSAGE) ||
        !GetDlgItem(window, IDOK) || !GetDlgItem(window, IDCANCEL))
        return TRUE;
    if (search->count++ == 0)
        search->first = window;
    return TRUE;
}

// The confirm dialogs up on the desktop, of any run of the utility, whatever
// the rendezvous value names.
inline ConfirmSearch confirmDialogs()
{
    ConfirmSearch search = {0, nullptr};
    EnumWindows(countConfirm, reinterpret_cast<LPARAM>(&search));
    return search;
}
