/*
 * Plays a printer behind the PrintApi table. Each function gets its FakePrinter back from the
 * context pointer, notes its name in the call log, records arguments that tests look at, and
 * answers as the test has set or with a fixed value. The handles are made up, while the settings
 * memory comes from the real global heap so that the job can write to it. State runs from call to
 * call: the allocated block, the locked pointer and the settings as read are what later calls are
 * checked against.
 */
#include "fake_print_api.h"

#include <algorithm>
#include <cstring>

#include "print/print_api_win.h"
#include "print/print_job_win.h"

// Made-up values that are only compared, not used as real handles; a call that brings another
// value is marked in the log.
static HANDLE const kPrinter = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5150));
static HDC const kDc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x6160));

static FakePrinter &printerOf(void *context)
{
    return *static_cast<FakePrinter *>(context);
}

static void note(FakePrinter &printer, const char *call)
{
    // The space goes in front of each name but the first, so the log equals a plain list such as
    // "open size close" with nothing to trim.
    if (!printer.calls.empty())
        printer.calls += ' ';
    printer.calls += call;
}

static void noteFor(FakePrinter &printer, bool expectedHandle, const char *call)
{
    note(printer, call);
    // The mark is joined to the name, so closing a wrong handle gives "close?" and a comparison of
    // the whole log fails.
    if (!expectedHandle)
        printer.calls += '?';
}

static BOOL fakeOpenPrinter(void *context, LPSTR name, LPHANDLE printer,
                            LPPRINTER_DEFAULTSA defaults)
{
    FakePrinter &fakePrinter = printerOf(context);
    note(fakePrinter, "open");
    // A std::string must not be built from a null pointer, so null is recorded as a text of its
    // own.
    fakePrinter.openName = name ? name : "(null)";
    fakePrinter.openDefaultsGiven = defaults != nullptr;
    if (defaults)
        fakePrinter.openDefaults = *defaults;
    *printer = fakePrinter.openResult ? kPrinter : nullptr;
    // Set after the other work, so that nothing here can change the error before the caller asks
    // for it.
    if (!fakePrinter.openResult)
        SetLastError(fakePrinter.failureError);
    return fakePrinter.openResult;
}

static LONG fakeDocumentProperties(void *context, HWND window, HANDLE printer, LPSTR deviceName,
                                   PDEVMODEA output, PDEVMODEA input, DWORD mode)
{
    FakePrinter &fakePrinter = printerOf(context);
    fakePrinter.propertiesWindow = window;
    fakePrinter.propertiesDeviceName = deviceName ? deviceName : "(null)";
    // The job comes here twice, first without a buffer to learn the size and then with one to read
    // the settings. Both calls must pass the opened printer and no input settings.
    bool handleOk = printer == kPrinter && input == nullptr;
    if (output == nullptr && mode == 0) {
        noteFor(fakePrinter, handleOk, "size");
        if (fakePrinter.sizeResult <= 0)
            SetLastError(fakePrinter.failureError);
        return fakePrinter.sizeResult;
    }
    // The buffer has to be the very pointer that the lock handed out; any other one is noted as
    // "read?".
    noteFor(fakePrinter, handleOk && output == fakePrinter.locked && mode == DM_OUT_BUFFER, "read");
    if (output == nullptr)
        return -1;
    // The printer's current settings: landscape A3, two copies, and
    // driver-private bytes after the public part.
    unsigned char *bytes = reinterpret_cast<unsigned char *>(output);
    // Clears sizeResult bytes, by default the public structure plus 24 private bytes, so the job's
    // block must be at least that large.
    memset(bytes, 0, fakePrinter.sizeResult);
    DEVMODEA *settings = output;
    // The copy stops at the field's 32 bytes. The zeroes written above end a shorter name:
    // "ABCDEF" leaves 26 of them.
    memcpy(settings->dmDeviceName, fakePrinter.deviceName.c_str(),
           std::min(fakePrinter.deviceName.size(), sizeof settings->dmDeviceName));
    settings->dmSpecVersion = DM_SPECVERSION;
    settings->dmSize = sizeof(DEVMODEA);
    settings->dmDriverExtra = FakePrinter::kDriverExtra;
    // The paper size below is filled in without its field bit, which lets a test see that the job
    // leaves dmFields as it was.
    settings->dmFields = DM_ORIENTATION | DM_COPIES;
    settings->dmOrientation = DMORIENT_LANDSCAPE;
    settings->dmPaperSize = DMPAPER_A3;
    settings->dmCopies = 2;
    // A visible pattern in the private bytes shows whether the job passes them on unchanged.
    memset(bytes + sizeof(DEVMODEA), 0xAB, FakePrinter::kDriverExtra);
    // Copied now, before the job edits the buffer, to have the original to compare with.
    fakePrinter.settingsAsRead.assign(bytes, bytes + fakePrinter.sizeResult);
    // The buffer is filled even when the answer is not IDOK, so the job can tell a failure only by
    // the result.
    if (fakePrinter.readResult != IDOK)
        SetLastError(fakePrinter.failureError);
    return fakePrinter.readResult;
}

static BOOL fakeClosePrinter(void *context, HANDLE printer)
{
    FakePrinter &fakePrinter = printerOf(context);
    noteFor(fakePrinter, printer == kPrinter, "close");
    return TRUE;
}

static HGLOBAL fakeGlobalAlloc(void *context, UINT flags, SIZE_T bytes)
{
    FakePrinter &fakePrinter = printerOf(context);
    note(fakePrinter, "alloc");
    fakePrinter.allocFlags = flags;
    fakePrinter.allocBytes = bytes;
    // A real block with the caller's own flags, since the job goes on to lock it and the read
    // writes into it.
    fakePrinter.allocated = fakePrinter.allocFails ? nullptr : GlobalAlloc(flags, bytes);
    if (fakePrinter.allocFails)
        SetLastError(fakePrinter.failureError);
    return fakePrinter.allocated;
}

static LPVOID fakeGlobalLock(void *context, HGLOBAL memory)
{
    FakePrinter &fakePrinter = printerOf(context);
    // The null test is needed because allocated is null too while no block is held.
    noteFor(fakePrinter, memory != nullptr && memory == fakePrinter.allocated, "lock");
    // The pointer is kept to recognise the settings later, as a moveable block's handle is not its
    // address.
    fakePrinter.locked = fakePrinter.lockFails ? nullptr : GlobalLock(memory);
    if (fakePrinter.lockFails)
        SetLastError(fakePrinter.failureError);
    return fakePrinter.locked;
}

static BOOL fakeGlobalUnlock(void *context, HGLOBAL memory)
{
    FakePrinter &fakePrinter = printerOf(context);
    // A second unlock finds locked already cleared and is noted as "unlock?".
    noteFor(fakePrinter,
            memory != nullptr && memory == fakePrinter.allocated && fakePrinter.locked != nullptr,
            "unlock");
    fakePrinter.locked = nullptr;
    // The system answers FALSE when the lock count drops to zero, so FALSE after a single lock is
    // the normal result.
    return GlobalUnlock(memory);
}

static HGLOBAL fakeGlobalFree(void *context, HGLOBAL memory)
{
    FakePrinter &fakePrinter = printerOf(context);
    // Freeing a block that is still locked is marked too, so the unlock must come first.
    noteFor(fakePrinter,
            memory != nullptr && memory == fakePrinter.allocated && fakePrinter.locked == nullptr,
            "free");
    fakePrinter.allocated = nullptr;
    return GlobalFree(memory);
}

static HDC fakeCreateDC(void *context, LPCSTR driver, LPCSTR device, LPCSTR output,
                        const DEVMODEA *settings)
{
    FakePrinter &fakePrinter = printerOf(context);
    note(fakePrinter, "createdc");
    fakePrinter.createDriver = driver ? driver : "(null)";
    fakePrinter.createDevice = device ? device : "(null)";
    fakePrinter.createOutputNull = output == nullptr;
    // Copied only from the locked block. With other settings settingsAtCreate stays empty, and its
    // size then differs from that of the settings read.
    if (settings != nullptr && settings == fakePrinter.locked) {
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(settings);
        fakePrinter.settingsAtCreate.assign(bytes, bytes + fakePrinter.settingsAsRead.size());
    }
    if (fakePrinter.createFails)
        SetLastError(fakePrinter.failureError);
    return fakePrinter.createFails ? nullptr : kDc;
}

static int fakeEscape(void *context, HDC dc, int code, int inputSize, LPCSTR input, LPVOID output)
{
    FakePrinter &fakePrinter = printerOf(context);
    noteFor(fakePrinter, dc == kDc, "escape");
    fakePrinter.escapeCode = code;
    fakePrinter.escapeInputSize = inputSize;
    // Copied by length and not up to a zero byte; a size of zero or less records an empty string.
    fakePrinter.escapeInput.assign(input, inputSize > 0 ? inputSize : 0);
    fakePrinter.escapeOutputNull = output == nullptr;
    return 0;
}

static int fakeStartDoc(void *context, HDC dc, const DOCINFOA *document)
{
    FakePrinter &fakePrinter = printerOf(context);
    noteFor(fakePrinter, dc == kDc, "startdoc");
    // The structure holds only the job's pointers, so the name is also copied as text for checks
    // made after the job.
    fakePrinter.document = *document;
    fakePrinter.documentName = document->lpszDocName ? document->lpszDocName : "(null)";
    if (fakePrinter.startDocResult <= 0)
        SetLastError(fakePrinter.failureError);
    return fakePrinter.startDocResult;
}

static int fakeStartPage(void *context, HDC dc)
{
    FakePrinter &fakePrinter = printerOf(context);
    if (fakePrinter.atStartPage)
        fakePrinter.atStartPage();
    noteFor(fakePrinter, dc == kDc, "startpage");
    // Without a session the dialog and the owner both count as null, and the focus test below is
    // false.
    const PrintSession *session = fakePrinter.session;
    const HWND printingDialog = session != nullptr ? session->printingDialog : nullptr;
    const HWND owner = session != nullptr ? session->window.window : nullptr;
    fakePrinter.printingDialogAtPage = printingDialog;
    // GetFocus knows only the calling thread's windows; that is enough here, as the dialog belongs
    // to the thread that runs the job.
    HWND focus = GetFocus();
    fakePrinter.focusInPrintingDialog =
        printingDialog != nullptr && (focus == printingDialog || IsChild(printingDialog, focus));
    fakePrinter.closeStateAtPage =
        GetMenuState(GetSystemMenu(owner, FALSE), SC_CLOSE, MF_BYCOMMAND);
    return 1;
}

static void fakeDrawPage(void *context, HDC dc, const Page &)
{
    FakePrinter &fakePrinter = printerOf(context);
    if (fakePrinter.atDraw)
        fakePrinter.atDraw();
    noteFor(fakePrinter, dc == kDc, "draw");
    fakePrinter.drawForPrinter = 1;  // the printed page is the only one drawn here
}

static int fakeEndPage(void *context, HDC dc)
{
    FakePrinter &fakePrinter = printerOf(context);
    if (fakePrinter.atEndPage)
        fakePrinter.atEndPage();
    noteFor(fakePrinter, dc == kDc, "endpage");
    return 1;
}

static int fakeEndDoc(void *context, HDC dc)
{
    FakePrinter &fakePrinter = printerOf(context);
    noteFor(fakePrinter, dc == kDc, "enddoc");
    return 1;
}

static BOOL fakeDeleteDC(void *context, HDC dc)
{
    FakePrinter &fakePrinter = printerOf(context);
    noteFor(fakePrinter, dc == kDc, "deletedc");
    return TRUE;
}

static int fakeMessageBox(void *context, HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    FakePrinter &fakePrinter = printerOf(context);
    note(fakePrinter, "box");
    // Recorded instead of shown, since a real box would hold up the test until somebody closed it.
    fakePrinter.boxes.push_back(
        {owner, text ? text : "(null)", caption ? caption : "(null)", flags});
    return IDOK;
}

PrintApi fakePrintApi(FakePrinter &printer)
{
    // The entries must stay in the order of PrintApi's members. The first is the context that
    // printerOf casts back, so it has to be a FakePrinter pointer.
    return PrintApi{
        &printer,        fakeOpenPrinter, fakeDocumentProperties, fakeClosePrinter,
        fakeGlobalAlloc, fakeGlobalLock,  fakeGlobalUnlock,       fakeGlobalFree,
        fakeCreateDC,    fakeEscape,      fakeStartDoc,           fakeStartPage,
        fakeEndPage,     fakeEndDoc,      fakeDeleteDC,           fakeMessageBox,
        fakeDrawPage,
    };
}
