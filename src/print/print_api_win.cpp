#include "print/print_api_win.h"

#include <cstring>

#include "render/gdi_surface_win.h"

namespace {

// The spooler, by its full path in the system folder. A bare name would be
// looked for in the program's folder first, and the spooler is none of the
// system's known DLLs: a file of that name placed beside the program, in a
// downloads folder say, would run its code here. Where the system has the
// search flags (Windows 8 and later; Vista and 7 with the update that brought
// AddDllDirectory), the spooler's own imports are found in the system folder
// only; elsewhere their search starts in the spooler's folder instead of the
// program's.
HMODULE loadSpooler()
{
    static const char file[] = "\\winspool.drv";
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + sizeof file > MAX_PATH)
        return nullptr;  // no system folder, or one too long for the name
    std::memcpy(path + length, file, sizeof file);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const bool searchFlags =
        kernel != nullptr && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
    return LoadLibraryExA(
        path, nullptr, searchFlags ? LOAD_LIBRARY_SEARCH_SYSTEM32 : LOAD_WITH_ALTERED_SEARCH_PATH);
}

// The spooler's functions are bound when the job first calls one, that is
// once the user has asked for the page: a run that ends at the question never
// loads the spooler, whose loading costs the start-up several megabytes and a
// good part of its time.
template <typename Function>
Function spoolerFunction(const char *name)
{
    static const HMODULE spooler = loadSpooler();
    if (spooler == nullptr)
        return nullptr;
    // Through the generic function type, which every function type converts to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(spooler, name)));
}

BOOL WINAPI openPrinter(LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults)
{
    static const auto function = spoolerFunction<decltype(&OpenPrinterA)>("OpenPrinterA");
    if (function == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return function(name, printer, defaults);
}

LONG WINAPI documentProperties(HWND window, HANDLE printer, LPSTR deviceName, PDEVMODEA output,
                               PDEVMODEA input, DWORD mode)
{
    static const auto function =
        spoolerFunction<decltype(&DocumentPropertiesA)>("DocumentPropertiesA");
    return function != nullptr ? function(window, printer, deviceName, output, input, mode) : -1;
}

BOOL WINAPI closePrinter(HANDLE printer)
{
    static const auto function = spoolerFunction<decltype(&ClosePrinter)>("ClosePrinter");
    return function != nullptr ? function(printer) : FALSE;
}

}  // namespace

// Each call passes its arguments on to the system's function of that name.
const PrintApi systemPrintApi = {
    nullptr,
    [](void *, auto... a) { return openPrinter(a...); },
    [](void *, auto... a) { return documentProperties(a...); },
    [](void *, auto... a) { return closePrinter(a...); },
    [](void *, auto... a) { return GlobalAlloc(a...); },
    [](void *, auto... a) { return GlobalLock(a...); },
    [](void *, auto... a) { return GlobalUnlock(a...); },
    [](void *, auto... a) { return GlobalFree(a...); },
    [](void *, auto... a) { return CreateDCA(a...); },
    [](void *, auto... a) { return Escape(a...); },
    [](void *, auto... a) { return StartDocA(a...); },
    [](void *, auto... a) { return StartPage(a...); },
    [](void *, auto... a) { return EndPage(a...); },
    [](void *, auto... a) { return EndDoc(a...); },
    [](void *, auto... a) { return DeleteDC(a...); },
    [](void *, auto... a) { return MessageBoxA(a...); },
    [](void *, HDC dc, const Page &page) { drawPrinterPageOnDevice(dc, page); },
};
