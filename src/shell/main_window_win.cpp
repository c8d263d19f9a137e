#include "shell/main_window_win.h"

#include "content/module_rules.h"
#include "content/page_job.h"
#include "content/resource_text.h"
#include "print/paper_locale_win.h"
#include "rendezvous/rendezvous_win.h"
#include "resource_ids.h"
#include "shell/job_sequence_win.h"
#include "win32/owner_win.h"
#include "shell/step_marks_win.h"
#include "shell/window_geometry.h"

ATOM registerMainWindowClass(HINSTANCE instance, HMODULE resourceModule)
{
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(resourceModule, MAKEINTRESOURCEA(IDI_APP));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* arrow */);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kMainWindowClass;
    const ATOM registered = RegisterClassA(&windowClass);
    markStep("class-registered");
    return registered;
}

int32_t createMainWindow(HINSTANCE instance, int showCommand, MainWindowState &state)
{
    state.screen.width = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    state.screen.height = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    const WindowGeometry geometry = computeWindowGeometry(state.screen.width, state.screen.height);
    state.windowWidth = state.initialWindowWidth = geometry.width;
    state.windowHeight = state.initialWindowHeight = geometry.height;
    state.minWindowWidth = geometry.minWidth;
    state.minWindowHeight = geometry.minHeight;

    char caption[kCaptionLimit];
    loadResourceString(state.job != nullptr ? state.job->texts : nullptr, IDS_CAPTION, caption);

    // The creation message publishes the handle before this call returns.
    HWND window = CreateWindowExA(0, kMainWindowClass, caption, WS_OVERLAPPEDWINDOW, geometry.left,
                                  geometry.top, state.initialWindowWidth, state.initialWindowHeight,
                                  nullptr, nullptr, instance, &state);
    if (window == nullptr)
        return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

// Keeps the window at least at its minimum size; a move sends a further size
// message, which comes through here again.
static void keepMinimumSize(MainWindowState &state)
{
    HWND window = state.window;
    if (IsIconic(window))
        return;
    RECT rect = {};
    GetWindowRect(window, &rect);
    const SizeCorrection c =
        applyMinimumSize(rect.left, rect.top, rect.right, rect.bottom, state.screen.width,
                         state.screen.height, state.minWindowWidth, state.minWindowHeight);
    state.windowWidth = c.width;
    state.windowHeight = c.height;
    if (c.move)
        MoveWindow(window, c.left, c.top, c.width, c.height, TRUE);
    RECT client = {};
    GetClientRect(window, &client);
    InvalidateRect(window, &client, TRUE);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window's state arrives with its first creation message and stays
    // with the window; messages before it get the default handling.
    if (message == WM_NCCREATE) {
        auto *state = static_cast<MainWindowState *>(
            reinterpret_cast<const CREATESTRUCTA *>(lParam)->lpCreateParams);
        state->window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    auto *state = reinterpret_cast<MainWindowState *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (state == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_CREATE:
        state->rendezvous.publishWindow(window);
        markStep("window-published");
        if (state->job != nullptr)
            state->job->metricPaper = isMetricLocale();
        return 0;
    case WM_SIZE: keepMinimumSize(*state); return 0;
    case WM_PAINT: {
        if (state->pageReady == 0 || state->job == nullptr)
            return DefWindowProcA(window, message, wParam, lParam);
        PAINTSTRUCT paint;
        Owner dc(BeginPaint(window, &paint), [window, &paint](HDC) { EndPaint(window, &paint); });
        paintPreview(*state, dc.get());
        return 0;
    }
    case WM_CLOSE:
        // While a job runs, its Close command is greyed, but a close request
        // can still be posted (the task list's "End task" does). The job ends
        // by destroying the window anyway; destroying it from inside the job
        // would lose the quit message to the print job's message pump and
        // leave the loop waiting with no window.
        if (state->jobStarted != 0)
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_COPYDATA: return handleStatusRecord(*state, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
