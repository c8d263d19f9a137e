#include "print/print_job_win.h"

#include <cstring>

#include "content/module_rules.h"
#include "content/page_job.h"
#include "content/resource_text.h"
#include "content/text_format.h"
#include "print/device_names.h"
#include "print/job_end_line.h"
#include "dialogs/dialogs_win.h"
#include "print/message_pump_win.h"
#include "print/print_api_win.h"
#include "win32/owner_win.h"
#include "resource_ids.h"
#include "rendezvous/rendezvous_win.h"

enum {
    kNameSize = 144,
    kDriverEscape = 9998,
};

namespace {

// The same for a call that failed with the thread's last error `error`, and
// its own result where `result` is given.
void noteFailure(const JobWindow &window, const char *step, const char *printer, DWORD error,
                 const long *result = nullptr)
{
    JobEnd end{step, printer};
    end.hasError = true;
    end.error = error;
    if (result != nullptr) {
        end.hasResult = true;
        end.result = *result;
    }
    noteJobEnd(end, window.sender);
}

// Prints on a device context whose document information and settings are
// ready: the driver escape, the document and its one page.
void printDocument(HDC dc, const char *name, const PageJob &job, const PrintSession &session)
{
    const PrintApi &api = session.window.printApi;
    static const char escapeInput[1] = {'1'};
    api.escape(api.context, dc, kDriverEscape, sizeof escapeInput, escapeInput, nullptr);

    // cbSize is sizeof(DOCINFOA): 20 bytes in the 32-bit program, 40 in the
    // 64-bit one, as each system expects.
    static_assert(sizeof(void *) != 4 || sizeof(DOCINFOA) == 20, "32-bit DOCINFOA is 20 bytes");
    DOCINFOA document = {};
    document.cbSize = sizeof(DOCINFOA);
    document.lpszDocName = "Configuration Page";
    int started = api.startDoc(api.context, dc, &document);
    if (started <= 0) {
        const DWORD error = GetLastError();
        const long result = started;
        noteFailure(session.window, "document cannot be started", name, error, &result);
        reportPrintError(api, job.texts, started, error);
        return;
    }
    if (session.printingDialog != nullptr)
        SetFocus(session.printingDialog);
    api.startPage(api.context, dc);
    pumpOneMessage();
    api.drawPage(api.context, dc, job.page);
    pumpOneMessage();
    api.endPage(api.context, dc);
    api.endDoc(api.context, dc);
    if (session.window.sender != nullptr)
        session.window.sender->tell(JobOutcome::printed);
}

// Checks that the settings read are this printer's, sets portrait and the
// region's paper in them, and prints with them.
void printWithSettings(DEVMODEA *settings, const char *name, const char *comparisonName,
                       const PageJob &job, const PrintSession &session)
{
    const char *deviceName = reinterpret_cast<const char *>(settings->dmDeviceName);
    if (compareDeviceNames(deviceName, sizeof settings->dmDeviceName, comparisonName) != 0) {
        JobEnd end{"device name differs", name};
        end.answered = deviceName;
        end.answeredSize = sizeof settings->dmDeviceName;
        noteJobEnd(end, session.window.sender);
        return;
    }
    settings->dmOrientation = DMORIENT_PORTRAIT;
    settings->dmPaperSize = job.metricPaper == 1 ? DMPAPER_A4 : DMPAPER_LETTER;

    const PrintApi &api = session.window.printApi;
    Owner dc(api.createDC(api.context, "WINSPOOL", name, nullptr, settings),
             [&api](HDC dc) { api.deleteDC(api.context, dc); });
    if (!dc) {
        noteFailure(session.window, "device context cannot be created", name, GetLastError());
        return;
    }
    printDocument(dc.get(), name, job, session);
}

// Opens the printer, reads its settings into movable memory and prints. What
// it takes is given back through the session's table of calls that took it: the
// printer as soon as the settings are read, the settings' memory last.
void printOnPrinter(char *name, const char *comparisonName, const PageJob &job,
                    const PrintSession &session)
{
    const PrintApi &api = session.window.printApi;
    HANDLE opened = nullptr;
    PRINTER_DEFAULTSA defaults = {nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!api.openPrinter(api.context, name, &opened, &defaults))
        opened = nullptr;
    const DWORD openError = GetLastError();
    Owner printer(opened, [&api](HANDLE printer) { api.closePrinter(api.context, printer); });
    if (!printer) {
        noteFailure(session.window, "printer cannot be opened", name, openError);
        return;
    }

    LONG size =
        api.documentProperties(api.context, nullptr, printer.get(), name, nullptr, nullptr, 0);
    if (size <= 0) {
        const long result = size;
        noteFailure(session.window, "settings size unknown", name, GetLastError(), &result);
        return;
    }
    // Never less than the public part, which is written below.
    const SIZE_T bytes =
        static_cast<SIZE_T>(size) < sizeof(DEVMODEA) ? sizeof(DEVMODEA) : static_cast<SIZE_T>(size);
    Owner memory(api.globalAlloc(api.context, GMEM_MOVEABLE | GMEM_ZEROINIT, bytes),
                 [&api](HGLOBAL memory) { api.globalFree(api.context, memory); });
    if (!memory) {
        noteFailure(session.window, "no memory for the settings", name, GetLastError());
        return;
    }
    Owner settings(static_cast<DEVMODEA *>(api.globalLock(api.context, memory.get())),
                   [&api, &memory](DEVMODEA *) { api.globalUnlock(api.context, memory.get()); });
    if (!settings) {
        noteFailure(session.window, "settings memory cannot be locked", name, GetLastError());
        printer.reset();  // the printer goes before its memory
        return;
    }
    LONG read = api.documentProperties(api.context, nullptr, printer.get(), name, settings.get(),
                                       nullptr, DM_OUT_BUFFER);
    const DWORD readError = GetLastError();
    printer.reset();
    if (read != IDOK) {
        const long result = read;
        noteFailure(session.window, "settings cannot be read", name, readError, &result);
        return;
    }
    printWithSettings(settings.get(), name, comparisonName, job, session);
}

}  // namespace

void noteJobEnd(const JobEnd &end, SenderChannel *sender)
{
    char line[kJobEndLineSize];
    formatJobEndLine(end, line);
    OutputDebugStringA(line);
    if (sender == nullptr)
        return;
    // The same words, without the line feed, to the sender that started this
    // run.
    const size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    sender->tell(JobOutcome::notPrinted, line);
}

void runPrintJob(const PageJob &job, PrintSession &session)
{
    HMENU systemMenu = GetSystemMenu(session.window.window, FALSE);
    EnableMenuItem(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    printPage(job, session);
    EnableMenuItem(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

UINT printErrorText(int startResult, DWORD lastError)
{
    if (startResult == SP_OUTOFDISK)
        return IDS_OUT_OF_DISK;
    if (startResult == SP_OUTOFMEMORY)
        return IDS_OUT_OF_MEMORY;
    if (startResult != SP_ERROR)
        return 0;
    switch (lastError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return IDS_OUT_OF_DISK;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return IDS_OUT_OF_MEMORY;
    default: return 0;
    }
}

void reportPrintError(const PrintApi &api, const TextSource *texts, int startResult,
                      DWORD lastError)
{
    const UINT textId = printErrorText(startResult, lastError);
    if (textId == 0)
        return;
    char caption[kErrorCaptionLimit];
    char text[kErrorTextLimit];
    loadResourceString(texts, IDS_PRINT_ERROR_CAPTION, caption);
    loadResourceString(texts, textId, text);
    api.messageBox(api.context, nullptr, text, caption, MB_OK | MB_SYSTEMMODAL | MB_ICONWARNING);
}

void printPage(const PageJob &job, PrintSession &session)
{
    JobWindow &window = session.window;
    const ConfirmSetup confirm = {
        {DialogSetup::nearRightEdge, window.screen, job.texts, IDS_CONFIRM_TEXT, kDialogTextLimit},
        withdrawRendezvous,
        &window.rendezvous};
    INT_PTR answer = askToPrint(window.module, window.window, confirm);
    if (window.sender != nullptr)
        window.sender->answered();
    // 0 is the user's no. A dialog that cannot be shown at all (-1) does not
    // stop the job.
    if (answer == 0) {
        JobEnd end{"print question answered no", job.printerName};
        end.printerSize = sizeof job.printerName;
        noteJobEnd(end, nullptr);
        if (window.sender != nullptr)
            window.sender->tell(JobOutcome::declined);
        return;
    }

    const DialogSetup printing = {DialogSetup::centred, window.screen, job.texts, IDS_PRINTING_TEXT,
                                  kDialogTextLimit};
    session.printingDialog = createPrintingDialog(window.module, window.window, printing);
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
