/*
 * Gives each test an owner window, the resource module and a published rendezvous key, and answers
 * the modal confirm dialog from a thread timer. answerConfirm arms the timer, the dialog's own
 * message loop dispatches its ticks, and onTick finds the dialog, records it and posts the answer.
 * Meanwhile a CBT hook counts the dialogs created. The system callbacks take no pointer to the
 * fixture, so they share file-level variables with it, which allows one live fixture at a time.
 */
#include "print_fixture.h"

#include <cstring>

#include "../win_common/beside_program_win.h"
#include "fake_print_api.h"
#include "print/print_api_win.h"
#include "rendezvous/rendezvous_win.h"

namespace {

HMODULE currentModule;
HWND currentOwner;

const UINT kTickMilliseconds = 20;
const int kMaxTicks = 250;  // five seconds to find the dialog

ConfirmAction pendingAction;
ConfirmSeen seen;
int ticks;
UINT_PTR timer;
int dialogCount;
HHOOK creationHook;

std::string windowText(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Takes the first visible dialog that the test's window owns and that has an OK button, then stops
// the enumeration. A dialog without that button is passed over.
BOOL CALLBACK findConfirm(HWND window, LPARAM result)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    if (strcmp(className, "#32770") == 0 && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == currentOwner && GetDlgItem(window, IDOK) != nullptr) {
        *reinterpret_cast<HWND *>(result) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findConfirm, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) {
        if (++ticks >= kMaxTicks)
            KillTimer(nullptr, timer);
        return;
    }
    // Stopped before answering, so that one answerConfirm gives one answer.
    KillTimer(nullptr, timer);
    seen.found = true;
    seen.dialog = dialog;
    GetWindowRect(dialog, &seen.frame);
    seen.caption = windowText(dialog);
    seen.text = windowText(GetDlgItem(dialog, 215));
    HWND focus = GetFocus();
    seen.focusInDialog = focus == dialog || IsChild(dialog, focus);
    seen.closeState = GetMenuState(GetSystemMenu(currentOwner, FALSE), SC_CLOSE, MF_BYCOMMAND);
    // Posted, not sent: the dialog handles the answer after this callback returns, so the record
    // above shows it still open. Escape goes in as a key press, which the dialog loop turns into
    // IDCANCEL.
    switch (pendingAction) {
    case ConfirmAction::ok:
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
        break;
    case ConfirmAction::cancel:
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        break;
    case ConfirmAction::escapeKey: PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0); break;
    case ConfirmAction::closeCommand: PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
}

LRESULT CALLBACK onCreation(int code, WPARAM wParam, LPARAM lParam)
{
    // The class is already known at this point, though the window is still being created.
    if (code == HCBT_CREATEWND) {
        char className[16] = "";
        GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
        if (strcmp(className, "#32770") == 0)
            ++dialogCount;
    }
    return CallNextHookEx(creationHook, code, wParam, lParam);
}

}  // namespace

void PrintJobTest::SetUp()
{
    module = LoadLibraryA(besideThisProgram("cfgpage-en.dll").c_str());
    ASSERT_NE(module, nullptr) << "cfgpage-en.dll beside the test program";
    currentModule = module;
    texts = ModuleTexts(module);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PrintJobTestOwner";
    // From the second test on this fails because the class exists, and the window is made from the
    // first registration.
    RegisterClassA(&windowClass);
    owner = CreateWindowExA(0, "PrintJobTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                            10, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    currentOwner = owner;
    job.texts = &texts;
    window.window = owner;
    window.module = module;
    // A fixed size, so that expected dialog positions do not depend on the real display.
    window.screen = {1024, 768};
    job.metricPaper = 0;
    memset(job.printerName, 0, sizeof job.printerName);
    strcpy(job.printerName, "ABCDEF");

    // The rendezvous as the utility publishes it.
    rendezvous.publishWindow(owner);
    ASSERT_TRUE(rendezvousKeyExists());

    dialogCount = 0;
    creationHook = SetWindowsHookExA(WH_CBT, onCreation, nullptr, GetCurrentThreadId());
    seen = ConfirmSeen();
}

// Also runs when an assertion in SetUp failed, so handles are checked before they are released.
void PrintJobTest::TearDown()
{
    if (timer != 0)
        KillTimer(nullptr, timer);
    timer = 0;
    if (creationHook != nullptr)
        UnhookWindowsHookEx(creationHook);
    creationHook = nullptr;
    rendezvous.withdraw();
    if (owner != nullptr)
        DestroyWindow(owner);
    currentOwner = nullptr;
    window.printApi = systemPrintApi;
    if (module != nullptr)
        FreeLibrary(module);
    currentModule = nullptr;
    MSG message;
    // Messages left in the thread's queue would otherwise reach the next test.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

void PrintJobTest::answerConfirm(ConfirmAction action)
{
    pendingAction = action;
    seen = ConfirmSeen();
    dialogCount = 0;
    ticks = 0;
    // With no window given, ticks arrive only while this thread dispatches messages, as the modal
    // loop does.
    timer = SetTimer(nullptr, 0, kTickMilliseconds, onTick);
    ASSERT_NE(timer, 0u);
}

const ConfirmSeen &PrintJobTest::confirmSeen() const
{
    // Refers to the shared record, which the next answerConfirm clears.
    return seen;
}

int PrintJobTest::dialogsCreated() const
{
    return dialogCount;
}

std::string PrintJobTest::moduleString(UINT id)
{
    char text[256] = "";
    LoadStringA(currentModule, id, text, sizeof text);
    return text;
}

bool PrintJobTest::rendezvousKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRendezvousKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool PrintJobTest::softwareKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
