#include "print/print_api.h"

#include "render/gdi_surface.h"

const PrintApi systemPrintApi = {
    OpenPrinterA, DocumentPropertiesA, ClosePrinter,
    GlobalAlloc,  GlobalLock,          GlobalUnlock, GlobalFree,
    CreateDCA,    Escape,              StartDocA,    StartPage, EndPage, EndDoc, DeleteDC,
    MessageBoxA,  drawPageOnDevice,
};

PrintApi printApi = systemPrintApi;
