#include "print/print_api_win.h"

#include "render/gdi_surface_win.h"

namespace {

// The spooler's functions are bound when the job first calls one, that is
// once the user has asked for the page: a run that ends at the question never
// loads the spooler, whose loading costs the start-up several megabytes and a
// good part of its time.
template <typename Function>
Function spoolerFunction(const char *name)
{
    static const HMODULE spooler = LoadLibraryA("winspool.drv");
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

const PrintApi systemPrintApi = {
    openPrinter, documentProperties, closePrinter, GlobalAlloc,
    GlobalLock,  GlobalUnlock,       GlobalFree,   CreateDCA,
    Escape,      StartDocA,          StartPage,    EndPage,
    EndDoc,      DeleteDC,           MessageBoxA,  drawPrinterPageOnDevice,
};

PrintApi printApi = systemPrintApi;
