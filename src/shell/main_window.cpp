#include "shell/main_window.h"

#include "rendezvous/reg_key.h"
#include "resource_ids.h"
#include "shell/job_sequence.h"
#include "shell/paper_region.h"
#include "shell/shell_state.h"
#include "shell/window_geometry.h"

ATOM registerMainWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(static_cast<HMODULE>(resourceModule), MAKEINTRESOURCEA(IDI_APP));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* arrow */);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassA(&windowClass);
}

int32_t createMainWindow(HINSTANCE instance, int showCommand)
{
    screenWidth = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    screenHeight = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    const WindowGeometry geometry = computeWindowGeometry(screenWidth, screenHeight);
    windowWidth = initialWindowWidth = geometry.width;
    windowHeight = initialWindowHeight = geometry.height;
    minWindowWidth = geometry.minWidth;
    minWindowHeight = geometry.minHeight;

    char caption[128] = {};
    LoadStringA(static_cast<HMODULE>(resourceModule), IDS_CAPTION, caption, sizeof caption);

    // The creation message publishes the handle before this call returns.
    HWND window = CreateWindowExA(0, kMainWindowClass, caption, WS_OVERLAPPEDWINDOW,
                                  geometry.left, geometry.top,
                                  initialWindowWidth, initialWindowHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 0;
    mainWindow = window;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

// Keeps the window at least at its minimum size; a move sends a further size
// message, which comes through here again.
static void keepMinimumSize(HWND window)
{
    if (IsIconic(window))
        return;
    RECT rect = {};
    GetWindowRect(window, &rect);
    const SizeCorrection c = applyMinimumSize(rect.left, rect.top, rect.right, rect.bottom,
                                              screenWidth, screenHeight,
                                              minWindowWidth, minWindowHeight);
    windowWidth = c.width;
    windowHeight = c.height;
    if (c.move)
        MoveWindow(window, c.left, c.top, c.width, c.height, TRUE);
    RECT client = {};
    GetClientRect(window, &client);
    InvalidateRect(window, &client, TRUE);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        publishWindow(window);
        metricPaper = isMetricLocale();
        return 0;
    case WM_SIZE:
        keepMinimumSize(window);
        return 0;
    case WM_PAINT: {
        if (pageReady == 0)
            return DefWindowProcA(window, message, wParam, lParam);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        paintPreview(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_COPYDATA:
        return handleStatusRecord(window, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int32_t isMetricLocale()
{
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, nullptr, 0);
    if (length == 0)
        return 0;
    WCHAR *wideText = static_cast<WCHAR *>(GlobalAlloc(GPTR, length * sizeof(WCHAR)));
    char *text = static_cast<char *>(GlobalAlloc(GPTR, length));
    int32_t result = 0;
    if (wideText != nullptr && text != nullptr &&
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, wideText, length) >= 1) {
        WideCharToMultiByte(CP_ACP, 0, wideText, -1, text, length, nullptr, nullptr);
        text[length - 1] = '\0';
        result = paperRegionForCountryText(text);
    }
    if (text != nullptr)
        GlobalFree(text);
    if (wideText != nullptr)
        GlobalFree(wideText);
    return result;
}
