#include "print/print_job.h"

#include <cstring>

#include "print/device_names.h"
#include "print/print_api.h"
#include "resource_ids.h"
#include "shell/shell_state.h"
#include "shell/message_pump.h"

HWND printingDialog = nullptr;

enum {
    kDialogCreationParameter = 3,
    kNameSize = 144,
    kComparisonLength = 31,  // device names in the settings hold at most 31 characters
    kDriverEscape = 9998,
    kCaptionSize = 128,
    kMessageSize = 144,
};

static HWND mainWindowHandle()
{
    return static_cast<HWND>(mainWindow);
}

static HMODULE resourceModuleHandle()
{
    return static_cast<HMODULE>(resourceModule);
}

void runPrintJob()
{
    HMENU systemMenu = GetSystemMenu(mainWindowHandle(), FALSE);
    EnableMenuItem(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    printPage();
    EnableMenuItem(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

void reportPrintError(int startResult)
{
    UINT textId;
    if (startResult == SP_OUTOFDISK)
        textId = IDS_OUT_OF_DISK;
    else if (startResult == SP_OUTOFMEMORY)
        textId = IDS_OUT_OF_MEMORY;
    else
        return;
    char caption[kCaptionSize] = "";
    char text[kMessageSize] = "";
    LoadStringA(resourceModuleHandle(), IDS_PRINT_ERROR_CAPTION, caption, sizeof caption);
    LoadStringA(resourceModuleHandle(), textId, text, sizeof text);
    printApi.messageBox(nullptr, text, caption, MB_OK | MB_SYSTEMMODAL | MB_ICONWARNING);
}

// Prints on a device context whose document information and settings are
// ready: the driver escape, the document and its one page.
static void printDocument(HDC dc)
{
    static const char escapeInput[1] = {'1'};
    printApi.escape(dc, kDriverEscape, sizeof escapeInput, escapeInput, nullptr);

    // cbSize is sizeof(DOCINFOA): 20 bytes in the 32-bit program, 40 in the
    // 64-bit one, as each system expects.
    static_assert(sizeof(void *) != 4 || sizeof(DOCINFOA) == 20, "32-bit DOCINFOA is 20 bytes");
    DOCINFOA document = {};
    document.cbSize = sizeof(DOCINFOA);
    document.lpszDocName = "Configuration Page";
    int started = printApi.startDoc(dc, &document);
    if (started <= 0) {
        reportPrintError(started);
        return;
    }
    if (printingDialog != nullptr)
        SetFocus(printingDialog);
    printApi.startPage(dc);
    pumpOneMessage();
    printApi.drawPage(dc, 1);
    pumpOneMessage();
    printApi.endPage(dc);
    printApi.endDoc(dc);
}

// Checks that the settings read are this printer's, sets portrait and the
// region's paper in them, and prints with them.
static void printWithSettings(DEVMODEA *settings, char *name, const char *comparisonName)
{
    if (compareDeviceNames(reinterpret_cast<const char *>(settings->dmDeviceName),
                           sizeof settings->dmDeviceName, comparisonName) != 0)
        return;
    settings->dmOrientation = DMORIENT_PORTRAIT;
    settings->dmPaperSize = metricPaper == 1 ? DMPAPER_A4 : DMPAPER_LETTER;

    HDC dc = printApi.createDC("WINSPOOL", name, nullptr, settings);
    if (dc == nullptr)
        return;
    printDocument(dc);
    printApi.deleteDC(dc);
}

// Opens the printer, reads its settings into movable memory and prints.
static void printOnPrinter(char *name, const char *comparisonName)
{
    PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ACCESS_USE};
    HANDLE printer = nullptr;
    if (!printApi.openPrinter(name, &printer, &defaults) || printer == nullptr)
        return;

    LONG size = printApi.documentProperties(nullptr, printer, name, nullptr, nullptr, 0);
    if (size <= 0) {
        printApi.closePrinter(printer);
        return;
    }
    // Never less than the public part, which is written below.
    SIZE_T bytes = static_cast<SIZE_T>(size) < sizeof(DEVMODEA) ? sizeof(DEVMODEA)
                                                                 : static_cast<SIZE_T>(size);
    HGLOBAL memory = printApi.globalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (memory == nullptr) {
        printApi.closePrinter(printer);
        return;
    }
    DEVMODEA *settings = static_cast<DEVMODEA *>(printApi.globalLock(memory));
    if (settings == nullptr) {
        printApi.closePrinter(printer);
        printApi.globalFree(memory);
        return;
    }
    LONG read = printApi.documentProperties(nullptr, printer, name, settings, nullptr, DM_OUT_BUFFER);
    printApi.closePrinter(printer);
    if (read == IDOK)
        printWithSettings(settings, name, comparisonName);
    printApi.globalUnlock(memory);
    printApi.globalFree(memory);
}

void printPage()
{
    INT_PTR answer = DialogBoxParamA(resourceModuleHandle(), MAKEINTRESOURCEA(IDD_CONFIRM),
                                     mainWindowHandle(), confirmDialogProc,
                                     kDialogCreationParameter);
    // 0 is the user's no. A dialog that cannot be shown at all (-1) does not
    // stop the job.
    if (answer == 0)
        return;

    printingDialog = CreateDialogParamA(resourceModuleHandle(), MAKEINTRESOURCEA(IDD_PRINTING),
                                        mainWindowHandle(), printingDialogProc,
                                        kDialogCreationParameter);
    SetErrorMode(0);

    char name[kNameSize];
    char comparisonName[kNameSize];
    memcpy(name, printerName, kNameSize);
    name[kNameSize - 1] = '\0';
    memcpy(comparisonName, name, kNameSize);
    comparisonName[kComparisonLength] = '\0';

    printOnPrinter(name, comparisonName);

    if (printingDialog != nullptr)
        DestroyWindow(printingDialog);
    printingDialog = nullptr;
}
