// The whole job in the utility's own main window, driven by a record message
// as the sending process sends it, with the printer played by the stand-ins:
// what the window shows and allows at each stage, the messages handled while
// the page prints, and a close request that comes during the job.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../win_common/beside_program_win.h"
#include "../win_common/dc_picture_win.h"
#include "../win_print/fake_print_api.h"
#include "content/page_job.h"
#include "content/status_record.h"
#include "print/print_api_win.h"
#include "rendezvous/sender_channel_win.h"
#include "rendezvous/rendezvous_win.h"
#include "resource_ids.h"
#include "shell/main_window_win.h"
#include "shell/module_texts_win.h"
#include "shell/startup_win.h"

namespace {

const char kPrintedJob[] =
    "open size alloc lock read close createdc escape startdoc startpage draw endpage enddoc "
    "deletedc unlock free";

// More than the border of the page alone leaves non-white: the preview is there.
const int kPreviewPixels = 2000;
// A line of a dialog's text leaves more dark pixels than this in its control.
const int kTextPixels = 60;

HMODULE resourceModule = nullptr;
HWND mainWindow = nullptr;

bool isDialog(HWND window)
{
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    return strcmp(className, "#32770") == 0;
}

struct WindowList {
    HWND except;
    std::vector<RECT> rects;
};

BOOL CALLBACK collectVisible(HWND window, LPARAM data)
{
    WindowList *list = reinterpret_cast<WindowList *>(data);
    RECT rect;
    if (window != list->except && IsWindowVisible(window) && GetWindowRect(window, &rect))
        list->rects.push_back(rect);
    return TRUE;
}

// Pixels of the main window's client area that are not white, read from the
// window itself. Parts covered by the thread's other visible windows (the
// dialogs) are left out.
int nonWhitePixels()
{
    RECT client = {};
    GetClientRect(mainWindow, &client);
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return -1;
    WindowList covering{mainWindow, {}};
    EnumThreadWindows(GetCurrentThreadId(), collectVisible, reinterpret_cast<LPARAM>(&covering));
    for (RECT &rect : covering.rects) {
        MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT *>(&rect), 2);
    }

    HDC windowDc = GetDC(mainWindow);
    const DcPicture picture(windowDc, 0, 0, width, height);
    ReleaseDC(mainWindow, windowDc);
    if (!picture.taken())
        return -1;
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                continue;
            const POINT point = {x, y};
            bool covered = false;
            for (const RECT &rect : covering.rects)
                covered = covered || PtInRect(&rect, point);
            count += !covered;
        }
    }
    return count;
}

// A picture of the screen where `dialog` stands, taken from the screen itself,
// written as the BMP file `file` in the working directory; returns the dark
// pixels (its text) within the dialog's message control, -1 when no picture
// could be taken.
int screenPictureOf(HWND dialog, const char *file)
{
    RECT rect = {}, text = {};
    HWND message = GetDlgItem(dialog, IDC_MESSAGE);
    if (!GetWindowRect(dialog, &rect) || message == nullptr || !GetWindowRect(message, &text))
        return -1;
    HDC screenDc = GetDC(nullptr);
    const DcPicture picture(screenDc, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, screenDc);
    if (!picture.taken())
        return -1;
    int dark = 0;
    for (int y = text.top - rect.top; y < text.bottom - rect.top; ++y) {
        for (int x = text.left - rect.left; x < text.right - rect.left; ++x) {
            const DWORD p = picture.pixel(x, y);
            dark += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
        }
    }
    picture.save(file);
    return dark;
}

// Paints the whole client area now, through the window's own handler.
int repaintAndCount()
{
    InvalidateRect(mainWindow, nullptr, TRUE);
    UpdateWindow(mainWindow);
    return nonWhitePixels();
}

BOOL CALLBACK findWaitDialog(HWND window, LPARAM found)
{
    if (isDialog(window) && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == mainWindow &&
        GetDlgItem(window, IDOK) == nullptr) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findConfirmDialog(HWND window, LPARAM found)
{
    if (isDialog(window) && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == mainWindow &&
        GetDlgItem(window, IDOK) != nullptr) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND threadWindow(WNDENUMPROC find)
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find, reinterpret_cast<LPARAM>(&found));
    return found;
}

// What the job looked like at each stage.
struct Seen {
    // Preparing: while the layout rows are read.
    bool preparing = false;
    bool enabledWhilePreparing = true;
    HWND waitDialog = nullptr;
    int waitTextPixels = -1;  // the wait dialog's text on the screen
    // The confirm dialog's init message: nothing has been dispatched since the
    // page was built.
    bool waitDialogDestroyed = false;
    bool enabledAsWaitDialogWent = false;
    bool confirmInit = false;
    int pixelsBeforeAnyPaint = -1;
    bool waitDialogGoneAtQuestion = false;
    // The question up, after a repaint of the whole window.
    bool answered = false;
    int pixelsRepaintedDuringQuestion = -1;
    // The page printing.
    int printingTextPixels = -1;  // the printing dialog's text, before any pump
    bool enabledWhilePrinting = false;
    UINT errorModeWhilePrinting = 12345;
    bool paintPendingAtDraw = true;
    bool paintPendingAtEndPage = true;
    bool windowAtEndOfPage = false;
};

Seen seen;

// The resource module's texts, watched: the first layout row read marks the
// preparing stage.
class WatchedTexts : public TextSource {
public:
    explicit WatchedTexts(HMODULE module) : texts_(module) {}
    int loadString(unsigned id, char *buffer, int limit) const override
    {
        if (id == IDS_LAYOUT_ROW_FIRST && !seen.preparing) {
            seen.preparing = true;
            seen.enabledWhilePreparing = IsWindowEnabled(mainWindow) != FALSE;
            seen.waitDialog = threadWindow(findWaitDialog);
            if (seen.waitDialog != nullptr)
                seen.waitTextPixels = screenPictureOf(seen.waitDialog, "wait-dialog.bmp");
        }
        return texts_.loadString(id, buffer, limit);
    }

private:
    ModuleTexts texts_;
};

HHOOK callHook = nullptr;

LRESULT CALLBACK onCall(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT *call = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && call->message == WM_DESTROY && call->hwnd == seen.waitDialog &&
        seen.waitDialog != nullptr && !seen.waitDialogDestroyed) {
        seen.waitDialogDestroyed = true;
        seen.enabledAsWaitDialogWent = IsWindowEnabled(mainWindow) != FALSE;
    }
    if (code == HC_ACTION && call->message == WM_INITDIALOG && isDialog(call->hwnd) &&
        GetDlgItem(call->hwnd, IDOK) != nullptr && !seen.confirmInit) {
        seen.confirmInit = true;
        seen.pixelsBeforeAnyPaint = nonWhitePixels();
        seen.waitDialogGoneAtQuestion = seen.waitDialog != nullptr && !IsWindow(seen.waitDialog);
    }
    return CallNextHookEx(callHook, code, wParam, lParam);
}

enum class CloseRequest { none, duringQuestion, duringPage };

CloseRequest closeRequest = CloseRequest::none;
UINT_PTR answerTimer = 0;
int ticks = 0;

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD)
{
    HWND confirm = threadWindow(findConfirmDialog);
    if (confirm == nullptr) {
        if (++ticks > 250)
            KillTimer(nullptr, answerTimer);
        return;
    }
    KillTimer(nullptr, answerTimer);
    answerTimer = 0;
    seen.answered = true;
    seen.pixelsRepaintedDuringQuestion = repaintAndCount();
    if (closeRequest == CloseRequest::duringQuestion)
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    PostMessageA(confirm, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(confirm, IDOK)));
}

// What the test looks at as the page starts, is drawn and ends, each before
// the printer's stand-in takes the call.
void watchStartPage()
{
    // No message has been dispatched since the printing dialog came up.
    if (HWND printing = threadWindow(findWaitDialog))
        seen.printingTextPixels = screenPictureOf(printing, "printing-dialog.bmp");
    seen.enabledWhilePrinting = IsWindowEnabled(mainWindow) != FALSE;
    seen.errorModeWhilePrinting = GetErrorMode();
    // Everything pending is handled; then one paint of the main window is due
    // and, with a close request, the request waits before it.
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    InvalidateRect(mainWindow, nullptr, TRUE);
    if (closeRequest == CloseRequest::duringPage)
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
}

void watchDrawPage()
{
    seen.paintPendingAtDraw = GetUpdateRect(mainWindow, nullptr, FALSE) != FALSE;
    InvalidateRect(mainWindow, nullptr, TRUE);
}

void watchEndPage()
{
    seen.paintPendingAtEndPage = GetUpdateRect(mainWindow, nullptr, FALSE) != FALSE;
    seen.windowAtEndOfPage = IsWindow(mainWindow) != FALSE;
}

class JobWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        resourceModule = loadResourceModule(besideThisProgram("cfgpage-en.dll").c_str());
        if (resourceModule != nullptr)
            registerMainWindowClass(GetModuleHandleA(nullptr), resourceModule);
    }

    void SetUp() override
    {
        ASSERT_NE(resourceModule, nullptr) << "cfgpage-en.dll beside the test program";
        callHook = SetWindowsHookExA(WH_CALLWNDPROC, onCall, nullptr, GetCurrentThreadId());
        ASSERT_NE(callHook, nullptr);
        openWindow();
    }

    void TearDown() override
    {
        closeWindow();
        if (callHook != nullptr)
            UnhookWindowsHookEx(callHook);
        callHook = nullptr;
    }

    // A fresh job, a fresh main window as the utility creates it, and a
    // printer of stand-ins whose calls are watched.
    void openWindow()
    {
        seen = Seen();
        closeRequest = CloseRequest::none;
        printer = FakePrinter();
        printer.atStartPage = watchStartPage;
        printer.atDraw = watchDrawPage;
        printer.atEndPage = watchEndPage;

        job.reset(new PageJob);
        job->texts = &texts;
        strcpy(job->printerName, "ABCDEF");
        state.reset(new MainWindowState);
        state->job = job.get();
        state->module = resourceModule;
        state->printApi = fakePrintApi(printer);
        ASSERT_EQ(createMainWindow(GetModuleHandleA(nullptr), SW_SHOWNORMAL, *state), 1);
        mainWindow = state->window;
        drainMessages();
    }

    void closeWindow()
    {
        if (answerTimer != 0)
            KillTimer(nullptr, answerTimer);
        answerTimer = 0;
        if (IsWindow(mainWindow))
            DestroyWindow(mainWindow);
        mainWindow = nullptr;
        drainMessages();
        if (state != nullptr)
            state->rendezvous.withdraw();
        RegKey::deleteKey(HKEY_CURRENT_USER, kRendezvousKeyPath);
    }

    // Handles what is pending; true when a quit message was among it, with
    // its code in `quitCode`.
    static bool drainMessages(WPARAM *quitCode = nullptr)
    {
        bool quit = false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                if (quitCode != nullptr)
                    *quitCode = message.wParam;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return quit;
    }

    // Sends the record as the sending process does; returns when the job is
    // over. The confirm dialog is answered yes.
    void sendRecord()
    {
        ticks = 0;
        answerTimer = SetTimer(nullptr, 0, 20, onTick);
        ASSERT_NE(answerTimer, 0u);
        static uint8_t record[kStatusRecordSize] = {};
        strcpy(reinterpret_cast<char *>(record) + 16, "Model 5");
        COPYDATASTRUCT copy = {0, kStatusRecordSize, record};
        SendMessageA(mainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    }

    // After the job: the window is gone and the message loop gets the quit
    // message with exit code 0.
    void expectTheRunEnds()
    {
        EXPECT_FALSE(IsWindow(mainWindow));
        WPARAM code = 99;
        EXPECT_TRUE(drainMessages(&code))
            << "no quit message: the message loop would wait for ever";
        EXPECT_EQ(code, 0u);
        HKEY key = nullptr;
        EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kRendezvousKeyPath, 0, KEY_READ, &key),
                  ERROR_SUCCESS)
            << "the rendezvous key is deleted";
        if (key != nullptr)
            RegCloseKey(key);
    }

    const WatchedTexts texts{resourceModule};
    FakePrinter printer;  // the printer the window's job prints on
    std::unique_ptr<PageJob> job;
    std::unique_ptr<MainWindowState> state;
};

TEST_F(JobWindowTest, PaintsStayWhiteUntilARecordArrives)
{
    EXPECT_EQ(repaintAndCount(), 0);
    RECT client = {};
    GetClientRect(mainWindow, &client);
    EXPECT_GT(client.right, 300);
}

TEST_F(JobWindowTest, WindowFollowsTheJobsStages)
{
    // The channel of this process, as a sender makes it before it starts one.
    ChannelToUtility sender;
    ASSERT_TRUE(sender.ready()) << sender.error();
    sender.bindTo(GetCurrentProcessId());
    SenderChannel channel;
    ASSERT_TRUE(channel.open(sender.handle()));
    state->sender = &channel;
    sendRecord();
    state->sender = nullptr;
    EXPECT_TRUE(sender.recordTaken()) << "the record's receipt is told";
    EXPECT_TRUE(sender.answered());

    // Preparing: the wait dialog is up and the window takes no input.
    ASSERT_TRUE(seen.preparing);
    EXPECT_NE(seen.waitDialog, nullptr);
    EXPECT_FALSE(seen.enabledWhilePreparing);
    // Its text is on the screen, though no message is dispatched while the
    // page is prepared (the picture: wait-dialog.bmp).
    EXPECT_GT(seen.waitTextPixels, kTextPixels) << "the wait dialog shows no text";

    // Ready: the window takes input again by the time the wait dialog goes.
    ASSERT_TRUE(seen.waitDialogDestroyed);
    EXPECT_TRUE(seen.enabledAsWaitDialogWent);

    // The question: the preview is on the window before any paint message was
    // handled, and the wait dialog is gone.
    ASSERT_TRUE(seen.confirmInit);
    EXPECT_GT(seen.pixelsBeforeAnyPaint, kPreviewPixels) << "the first preview is drawn directly";
    EXPECT_TRUE(seen.waitDialogGoneAtQuestion);
    // Paints from now on draw the preview.
    ASSERT_TRUE(seen.answered);
    EXPECT_GT(seen.pixelsRepaintedDuringQuestion, kPreviewPixels);

    // Printing: the window takes input again, and the system's own error
    // boxes are in force.
    EXPECT_EQ(printer.calls, kPrintedJob);
    EXPECT_TRUE(seen.enabledWhilePrinting);
    EXPECT_EQ(seen.errorModeWhilePrinting, 0u);
    // The printing dialog's text is on the screen before the job's first
    // pump (the picture: printing-dialog.bmp).
    EXPECT_GT(seen.printingTextPixels, kTextPixels) << "the printing dialog shows no text";

    expectTheRunEnds();
}

// A resource module without the dialogs: no wait dialog and no question, and
// the page prints with the window taking input again.
TEST_F(JobWindowTest, ModuleWithoutDialogsPrintsInAnEnabledWindow)
{
    state->module = GetModuleHandleA(nullptr);
    sendRecord();
    EXPECT_FALSE(seen.answered);
    EXPECT_EQ(seen.waitDialog, nullptr);
    ASSERT_EQ(printer.calls, kPrintedJob);
    EXPECT_TRUE(seen.enabledWhilePrinting);
    WPARAM code = 99;
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_TRUE(drainMessages(&code));
    EXPECT_EQ(code, 0u);
}

// A paint of the main window that comes due while the page prints is handled
// before the page is drawn, and one that comes due while it is drawn before
// the page ends.
TEST_F(JobWindowTest, PaintsAreHandledWhileThePagePrints)
{
    const UINT callersMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    sendRecord();
    SetErrorMode(callersMode);
    ASSERT_EQ(printer.calls, kPrintedJob);
    EXPECT_FALSE(seen.paintPendingAtDraw);
    EXPECT_FALSE(seen.paintPendingAtEndPage);
    EXPECT_EQ(seen.errorModeWhilePrinting, 0u) << "whatever mode the caller had set";
    expectTheRunEnds();
}

// A close request posted while the job runs (the Close command is greyed, but
// the task list's "End task" posts one) waits for the job: the page is
// printed, then the run ends with exit code 0.
TEST_F(JobWindowTest, CloseRequestDuringTheJobWaitsForIt)
{
    const struct {
        const char *when;
        CloseRequest request;
    } cases[] = {
        {"while the question is up", CloseRequest::duringQuestion},
        {"while the page prints", CloseRequest::duringPage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        closeWindow();
        openWindow();
        closeRequest = c.request;
        sendRecord();
        EXPECT_TRUE(seen.answered);
        EXPECT_EQ(printer.calls, kPrintedJob);
        EXPECT_TRUE(seen.windowAtEndOfPage);
        expectTheRunEnds();
    }
}

}  // namespace
