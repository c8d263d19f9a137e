#include "print/print_api_win.h"

#include "render/gdi_surface_win.h"

const PrintApi systemPrintApi = {
    OpenPrinterA, DocumentPropertiesA, ClosePrinter,
    GlobalAlloc,  GlobalLock,          GlobalUnlock, GlobalFree,
    CreateDCA,    Escape,              StartDocA,    StartPage, EndPage, EndDoc, DeleteDC,
    MessageBoxA,  drawPrinterPageOnDevice,
};

PrintApi printApi = systemPrintApi;
