// The benchmark's floor: what the system has to do for the same visible
// result as the utility, and none of the utility's own work (no record
// decoding, no layout table, no value texts).
//
//   bench_floor PRINTER;MODULE;VARIANT     (the utility's command line; only
//                                           MODULE is used)
//
// Like the utility it carries the version resource and manifest of a program
// with themed dialogs, loads the resource module as data, takes its window's
// icon and caption from the module, and publishes its window through the
// rendezvous value, so the benchmark driver starts, finds and answers it with
// the same code as the utility. On the copy-data message it draws a page of
// the same make in the window: the white client area, the border, four fonts
// created one after the other, and as many texts as the utility's page of
// examples/full.json (kPageTexts, split over the fonts as the utility splits
// them), each a string loaded from the module. Then it shows the confirm
// dialog of the module modally, with the caption and question set from the
// module's strings, and ends as the utility does: the dialog's answer ends
// the dialog, the window is destroyed and the send returns.
//
// Built with FLOOR_WAIT_DIALOG (bench_floor_wait) it also shows the module's
// wait dialog, as the utility does, from before the page is drawn until after:
// the system's cost of that dialog, apart from the rest.
#include <windows.h>

#include <cstring>

#include "utility_windows.h"

namespace {

// The utility's page draws 110 texts in four fonts: 2 in the title font, 4 in
// the info font, 4 in the section font, the rest (row labels and values, the
// file list, the notices) in the body font. Counted on the utility's page of
// examples/full.json with model variant 0 (Wine's relay trace of TextOutA).
struct FontShare {
    int gridHeight;  // on the 640 x 480 page grid
    int width;
    int weight;
    int texts;
};
const FontShare kFonts[] = {{13, 9, 800, 2}, {11, 8, 600, 4}, {10, 7, 500, 4}, {8, 5, 500, 100}};
const int kPageTexts = 110;

// The texts drawn: the page texts, then the row labels over and over.
const UINT kPageTextIds[] = {IDS_TITLE,    IDS_INFO1,    IDS_INFO2,    IDS_INFO3,   IDS_INFO4,
                             IDS_SECTION1, IDS_SECTION2, IDS_SECTION3, IDS_SECTION4};
const int kRowLabels = 39;  // strings 7000 to 7038

enum { kTextSize = 64, kDialogTextSize = 128 };

HMODULE module = nullptr;
bool pageDrawn = false;

UINT textId(int n)
{
    const int pageTexts = static_cast<int>(sizeof kPageTextIds / sizeof kPageTextIds[0]);
    if (n < pageTexts)
        return kPageTextIds[n];
    return IDS_ROW_LABEL_FIRST + static_cast<UINT>((n - pageTexts) % kRowLabels);
}

void drawPage(HWND window, HDC dc)
{
    RECT client = {};
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int width = client.right, height = client.bottom;
    auto x = [width](int gx) { return gx * width / 640; };
    auto y = [height](int gy) { return gy * height / 480; };

    MoveToEx(dc, x(20), y(30), nullptr);
    LineTo(dc, x(610), y(30));
    LineTo(dc, x(610), y(450));
    LineTo(dc, x(20), y(450));
    LineTo(dc, x(20), y(30));

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    int n = 0;
    for (const FontShare &share : kFonts) {
        LOGFONTA request = {};
        request.lfHeight = y(share.gridHeight);
        request.lfWidth = share.width;
        request.lfWeight = share.weight;
        strcpy(request.lfFaceName, "Arial");
        HFONT font = CreateFontIndirectA(&request);
        HGDIOBJ previous = SelectObject(dc, font);
        for (int i = 0; i < share.texts; ++i, ++n) {
            char text[kTextSize] = "";
            const int length = LoadStringA(module, textId(n), text, sizeof text);
            // Two columns of 55 lines between the border's top and bottom.
            TextOutA(dc, x(n < kPageTexts / 2 ? 55 : 340), y(45 + 7 * (n % (kPageTexts / 2))), text,
                     length);
        }
        SelectObject(dc, previous);
        DeleteObject(font);
    }
}

void setDialogText(HWND dialog, int control, UINT id)
{
    char text[kDialogTextSize] = "";
    LoadStringA(module, id, text, sizeof text);
    if (control == 0)
        SetWindowTextA(dialog, text);
    else
        SetDlgItemTextA(dialog, control, text);
}

#ifdef FLOOR_WAIT_DIALOG
INT_PTR CALLBACK waitProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    setDialogText(dialog, 0, IDS_CAPTION);
    setDialogText(dialog, IDC_MESSAGE, IDS_WAIT_TEXT);
    return TRUE;
}
#endif

INT_PTR CALLBACK confirmProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        setDialogText(dialog, 0, IDS_CAPTION);
        setDialogText(dialog, IDC_MESSAGE, IDS_CONFIRM_TEXT);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam) == IDOK);
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK floorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return publishAsUtility(window) ? 0 : -1;
    case WM_PAINT: {
        if (!pageDrawn)
            break;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        drawPage(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COPYDATA: {
        if (pageDrawn)
            return 0;
#ifdef FLOOR_WAIT_DIALOG
        HWND wait = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_WAIT), window, waitProc, 0);
#endif
        HDC dc = GetDC(window);
        drawPage(window, dc);
        ReleaseDC(window, dc);
#ifdef FLOOR_WAIT_DIALOG
        if (wait != nullptr)
            DestroyWindow(wait);
#endif
        pageDrawn = true;
        DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_CONFIRM), window, confirmProc, 0);
        DestroyWindow(window);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    // The module is the second of the three tokens.
    char path[MAX_PATH] = "";
    const char *first = strchr(commandLine, ';');
    const char *second = first != nullptr ? strchr(first + 1, ';') : nullptr;
    if (second == nullptr || second - first - 1 >= MAX_PATH)
        return 1;
    memcpy(path, first + 1, second - first - 1);
    module =
        LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return 1;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = floorProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(IDI_APP));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kMainWindowClass;
    if (RegisterClassA(&windowClass) == 0)
        return 1;
    char caption[kDialogTextSize] = "";
    LoadStringA(module, IDS_CAPTION, caption, sizeof caption);
    HWND window = CreateWindowExA(0, kMainWindowClass, caption, WS_OVERLAPPEDWINDOW, 62, 59, 900,
                                  650, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    FreeLibrary(module);
    return 0;
}
