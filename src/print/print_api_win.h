// The spooler, print-document and global-memory calls of the print job, and
// its message box and page drawing, reached through one table of function
// pointers. `printApi` holds the system's own functions; tests put fakes in
// their place to reach failures that a live system does not produce on
// demand.
#pragma once

#include <windows.h>
#include <winspool.h>

struct PageJob;

struct PrintApi {
    BOOL(WINAPI *openPrinter)(LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults);
    LONG(WINAPI *documentProperties)
    (HWND window, HANDLE printer, LPSTR deviceName, PDEVMODEA output, PDEVMODEA input, DWORD mode);
    BOOL(WINAPI *closePrinter)(HANDLE printer);
    HGLOBAL(WINAPI *globalAlloc)(UINT flags, SIZE_T bytes);
    LPVOID(WINAPI *globalLock)(HGLOBAL memory);
    BOOL(WINAPI *globalUnlock)(HGLOBAL memory);
    HGLOBAL(WINAPI *globalFree)(HGLOBAL memory);
    HDC(WINAPI *createDC)(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA *settings);
    int(WINAPI *escape)(HDC dc, int code, int inputSize, LPCSTR input, LPVOID output);
    int(WINAPI *startDoc)(HDC dc, const DOCINFOA *document);
    int(WINAPI *startPage)(HDC dc);
    int(WINAPI *endPage)(HDC dc);
    int(WINAPI *endDoc)(HDC dc);
    BOOL(WINAPI *deleteDC)(HDC dc);
    int(WINAPI *messageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
    void (*drawPage)(HDC dc, const PageJob &job);  // the printed page
};

extern PrintApi printApi;

// The system's functions, as `printApi` holds them at start.
extern const PrintApi systemPrintApi;
