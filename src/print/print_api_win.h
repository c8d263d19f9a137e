// The spooler, print-document and global-memory calls of the print job, and
// its message box and page drawing, reached through one table of function
// pointers that travels with the print session. systemPrintApi holds the
// system's own functions; tests put stand-ins in their place, to reach
// failures that a live system does not produce on demand, and keep the
// stand-ins' state behind the table's context pointer.
#pragma once

#include <windows.h>
#include <winspool.h>

struct Page;

struct PrintApi {
    void *context;  // handed to every call as its first argument
    BOOL (*openPrinter)(void *context, LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults);
    LONG(*documentProperties)
    (void *context, HWND window, HANDLE printer, LPSTR deviceName, PDEVMODEA output,
     PDEVMODEA input, DWORD mode);
    BOOL (*closePrinter)(void *context, HANDLE printer);
    HGLOBAL (*globalAlloc)(void *context, UINT flags, SIZE_T bytes);
    LPVOID (*globalLock)(void *context, HGLOBAL memory);
    BOOL (*globalUnlock)(void *context, HGLOBAL memory);
    HGLOBAL (*globalFree)(void *context, HGLOBAL memory);
    HDC(*createDC)
    (void *context, LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA *settings);
    int (*escape)(void *context, HDC dc, int code, int inputSize, LPCSTR input, LPVOID output);
    int (*startDoc)(void *context, HDC dc, const DOCINFOA *document);
    int (*startPage)(void *context, HDC dc);
    int (*endPage)(void *context, HDC dc);
    int (*endDoc)(void *context, HDC dc);
    BOOL (*deleteDC)(void *context, HDC dc);
    int (*messageBox)(void *context, HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
    void (*drawPage)(void *context, HDC dc, const Page &page);  // the printed page
};

// The system's functions; their context is unused.
extern const PrintApi systemPrintApi;
