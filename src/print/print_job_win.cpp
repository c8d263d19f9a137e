#include "print/print_job_win.h"

#include <cstring>

#include "content/module_rules.h"
#include "content/page_job.h"
#include "content/resource_text.h"
#include "content/text_format.h"
#include "print/device_names.h"
#include "dialogs/dialogs_win.h"
#include "print/message_pump_win.h"
#include "print/print_api_win.h"
#include "resource_ids.h"
#include "rendezvous/reg_key_win.h"

enum {
    kNameSize = 144,
    kDriverEscape = 9998,
};

namespace {

// Owners of what the job takes from the spooler and the system, released
// through the same table of calls that took them.
class PrinterHandle {
public:
    ~PrinterHandle() { close(); }
    bool open(char *name)
    {
        PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ACCESS_USE};
        if (!printApi.openPrinter(name, &handle_, &defaults))
            handle_ = nullptr;
        return handle_ != nullptr;
    }
    void close()
    {
        if (handle_ != nullptr)
            printApi.closePrinter(handle_);
        handle_ = nullptr;
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

class SettingsMemory {
public:
    explicit SettingsMemory(SIZE_T bytes)
        : memory_(printApi.globalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes))
    {
    }
    ~SettingsMemory()
    {
        if (settings_ != nullptr)
            printApi.globalUnlock(memory_);
        if (memory_ != nullptr)
            printApi.globalFree(memory_);
    }
    SettingsMemory(const SettingsMemory &) = delete;
    SettingsMemory &operator=(const SettingsMemory &) = delete;

    bool allocated() const { return memory_ != nullptr; }
    DEVMODEA *lock()
    {
        settings_ = static_cast<DEVMODEA *>(printApi.globalLock(memory_));
        return settings_;
    }

private:
    HGLOBAL memory_;
    DEVMODEA *settings_ = nullptr;
};

class PrinterDC {
public:
    PrinterDC(const char *name, const DEVMODEA *settings)
        : dc_(printApi.createDC("WINSPOOL", name, nullptr, settings))
    {
    }
    ~PrinterDC()
    {
        if (dc_ != nullptr)
            printApi.deleteDC(dc_);
    }
    PrinterDC(const PrinterDC &) = delete;
    PrinterDC &operator=(const PrinterDC &) = delete;

    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Prints on a device context whose document information and settings are
// ready: the driver escape, the document and its one page.
void printDocument(HDC dc, const PageJob &job, const PrintSession &session)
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
        reportPrintError(job.texts, started);
        return;
    }
    if (session.printingDialog != nullptr)
        SetFocus(session.printingDialog);
    printApi.startPage(dc);
    pumpOneMessage();
    printApi.drawPage(dc, job);
    pumpOneMessage();
    printApi.endPage(dc);
    printApi.endDoc(dc);
}

// Checks that the settings read are this printer's, sets portrait and the
// region's paper in them, and prints with them.
void printWithSettings(DEVMODEA *settings, const char *name, const char *comparisonName,
                       const PageJob &job, const PrintSession &session)
{
    if (compareDeviceNames(reinterpret_cast<const char *>(settings->dmDeviceName),
                           sizeof settings->dmDeviceName, comparisonName) != 0)
        return;
    settings->dmOrientation = DMORIENT_PORTRAIT;
    settings->dmPaperSize = job.metricPaper == 1 ? DMPAPER_A4 : DMPAPER_LETTER;

    PrinterDC dc(name, settings);
    if (dc.get() != nullptr)
        printDocument(dc.get(), job, session);
}

// Opens the printer, reads its settings into movable memory and prints.
void printOnPrinter(char *name, const char *comparisonName, const PageJob &job,
                    const PrintSession &session)
{
    PrinterHandle printer;
    if (!printer.open(name))
        return;

    LONG size = printApi.documentProperties(nullptr, printer.get(), name, nullptr, nullptr, 0);
    if (size <= 0)
        return;
    // Never less than the public part, which is written below.
    SettingsMemory memory(static_cast<SIZE_T>(size) < sizeof(DEVMODEA) ? sizeof(DEVMODEA)
                                                                       : static_cast<SIZE_T>(size));
    if (!memory.allocated())
        return;
    DEVMODEA *settings = memory.lock();
    if (settings == nullptr) {
        printer.close();  // the printer goes before its memory
        return;
    }
    LONG read =
        printApi.documentProperties(nullptr, printer.get(), name, settings, nullptr, DM_OUT_BUFFER);
    printer.close();
    if (read == IDOK)
        printWithSettings(settings, name, comparisonName, job, session);
}

}  // namespace

void runPrintJob(const PageJob &job, PrintSession &session)
{
    HMENU systemMenu = GetSystemMenu(session.owner, FALSE);
    EnableMenuItem(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    printPage(job, session);
    EnableMenuItem(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

void reportPrintError(const TextSource *texts, int startResult)
{
    UINT textId;
    if (startResult == SP_OUTOFDISK)
        textId = IDS_OUT_OF_DISK;
    else if (startResult == SP_OUTOFMEMORY)
        textId = IDS_OUT_OF_MEMORY;
    else
        return;
    char caption[kErrorCaptionLimit];
    char text[kErrorTextLimit];
    loadResourceString(texts, IDS_PRINT_ERROR_CAPTION, caption);
    loadResourceString(texts, textId, text);
    printApi.messageBox(nullptr, text, caption, MB_OK | MB_SYSTEMMODAL | MB_ICONWARNING);
}

void printPage(const PageJob &job, PrintSession &session)
{
    const ConfirmSetup confirm = {{DialogSetup::nearRightEdge, session.screenWidth,
                                   session.screenHeight, job.texts, IDS_CONFIRM_TEXT,
                                   kDialogTextLimit},
                                  session.rendezvous != nullptr ? withdrawRendezvous : nullptr,
                                  session.rendezvous};
    INT_PTR answer = askToPrint(session.module, session.owner, confirm);
    // 0 is the user's no. A dialog that cannot be shown at all (-1) does not
    // stop the job.
    if (answer == 0)
        return;

    const DialogSetup printing = {DialogSetup::centred, session.screenWidth,
                                  session.screenHeight, job.texts,
                                  IDS_PRINTING_TEXT,    kDialogTextLimit};
    session.printingDialog = createPrintingDialog(session.module, session.owner, printing);
    SetErrorMode(0);

    char name[kNameSize];
    char comparisonName[kComparisonNameSize];
    copyText(name, sizeof name, job.printerName, sizeof job.printerName, job.characters);
    makeComparisonName(name, sizeof name, comparisonName, job.characters);

    printOnPrinter(name, comparisonName, job, session);

    if (session.printingDialog != nullptr)
        DestroyWindow(session.printingDialog);
    session.printingDialog = nullptr;
}
