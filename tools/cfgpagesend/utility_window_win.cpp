#include "utility_window_win.h"

#include <cstring>

#include "rendezvous/rendezvous_names.h"
#include "resource_ids.h"

static const char kDialogClass[] = "#32770";

static bool hasClass(HWND window, const char *className)
{
    char name[64] = "";
    return GetClassNameA(window, name, sizeof name) > 0 && strcmp(name, className) == 0;
}

static bool belongsTo(HWND window, DWORD processId)
{
    DWORD owner = 0;
    return GetWindowThreadProcessId(window, &owner) != 0 && owner == processId;
}

// The window handle held by the rendezvous value, or null when there is none.
static HWND rendezvousValue()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRendezvousKeyPath, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG status = RegQueryValueExA(key, kRendezvousValueName, nullptr, &type,
                                   reinterpret_cast<BYTE *>(&value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return nullptr;
    // Window handles carry 32 significant bits; wider handles are the
    // sign-extended value.
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(value)));
}

// Shown means created and stored by the utility: ready for the record.
static bool isShownMainWindowOf(HWND window, DWORD processId)
{
    return window != nullptr && IsWindow(window) && belongsTo(window, processId) &&
           hasClass(window, kMainWindowClass) && GetWindow(window, GW_OWNER) == nullptr &&
           IsWindowVisible(window);
}

struct MainWindowSearch {
    DWORD processId;
    HWND found;
};

static BOOL CALLBACK checkMainWindow(HWND window, LPARAM context)
{
    MainWindowSearch *search = reinterpret_cast<MainWindowSearch *>(context);
    if (!isShownMainWindowOf(window, search->processId))
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND findPublishedWindow(DWORD processId)
{
    HWND window = rendezvousValue();
    if (isShownMainWindowOf(window, processId))
        return window;
    // Each run overwrites the value: with two utilities started together it
    // may name the other one's window, or be gone with the other's answer.
    MainWindowSearch search = {processId, nullptr};
    EnumWindows(checkMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct DialogSearch {
    const DialogAnswerer *answerer;
    HWND found;
};

static BOOL CALLBACK checkDialog(HWND window, LPARAM context)
{
    DialogSearch *search = reinterpret_cast<DialogSearch *>(context);
    const DialogAnswerer *answerer = search->answerer;
    if (!belongsTo(window, answerer->processId) || !hasClass(window, kDialogClass) ||
        !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != answerer->mainWindow)
        return TRUE;
    if (GetDlgItem(window, IDC_MESSAGE) == nullptr || GetDlgItem(window, IDOK) == nullptr ||
        GetDlgItem(window, IDCANCEL) == nullptr)
        return TRUE;
    search->found = window;
    return FALSE;
}

static DWORD WINAPI watchForDialog(void *context)
{
    DialogAnswerer *answerer = static_cast<DialogAnswerer *>(context);
    while (InterlockedCompareExchange(&answerer->stop, 0, 0) == 0) {
        DialogSearch search = {answerer, nullptr};
        EnumWindows(checkDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            HWND button = GetDlgItem(search.found, answerer->button);
            PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(answerer->button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
            InterlockedExchange(&answerer->pressed, 1);
            return 0;
        }
        Sleep(kPollMilliseconds);
    }
    return 0;
}

bool startDialogAnswerer(DialogAnswerer *answerer)
{
    answerer->stop = 0;
    answerer->pressed = 0;
    answerer->thread = CreateThread(nullptr, 0, watchForDialog, answerer, 0, nullptr);
    return answerer->thread != nullptr;
}

void stopDialogAnswerer(DialogAnswerer *answerer)
{
    if (answerer->thread == nullptr)
        return;
    InterlockedExchange(&answerer->stop, 1);
    WaitForSingleObject(answerer->thread, INFINITE);
    CloseHandle(answerer->thread);
    answerer->thread = nullptr;
}
