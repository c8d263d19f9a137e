#include "fake_print_api.h"

#include <algorithm>
#include <cstring>

#include "print/print_api_win.h"
#include "print/print_job_win.h"

FakePrinter fakePrinter;

static HANDLE const kPrinter = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5150));
static HDC const kDc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x6160));
static HGLOBAL allocated = nullptr;
static void *locked = nullptr;
static const PrintSession *watchedSession = nullptr;

static void note(const char *call)
{
    if (!fakePrinter.calls.empty())
        fakePrinter.calls += ' ';
    fakePrinter.calls += call;
}

static void noteFor(bool expectedHandle, const char *call)
{
    note(call);
    if (!expectedHandle)
        fakePrinter.calls += '?';
}

static BOOL WINAPI fakeOpenPrinter(LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults)
{
    note("open");
    fakePrinter.openName = name ? name : "(null)";
    fakePrinter.openDefaultsGiven = defaults != nullptr;
    if (defaults)
        fakePrinter.openDefaults = *defaults;
    *printer = fakePrinter.openResult ? kPrinter : nullptr;
    return fakePrinter.openResult;
}

static LONG WINAPI fakeDocumentProperties(HWND window, HANDLE printer, LPSTR deviceName,
                                          PDEVMODEA output, PDEVMODEA input, DWORD mode)
{
    fakePrinter.propertiesWindow = window;
    fakePrinter.propertiesDeviceName = deviceName ? deviceName : "(null)";
    bool handleOk = printer == kPrinter && input == nullptr;
    if (output == nullptr && mode == 0) {
        noteFor(handleOk, "size");
        return fakePrinter.sizeResult;
    }
    noteFor(handleOk && output == locked && mode == DM_OUT_BUFFER, "read");
    if (output == nullptr)
        return -1;
    // The printer's current settings: landscape A3, two copies, and
    // driver-private bytes after the public part.
    unsigned char *bytes = reinterpret_cast<unsigned char *>(output);
    memset(bytes, 0, fakePrinter.sizeResult);
    DEVMODEA *settings = output;
    memcpy(settings->dmDeviceName, fakePrinter.deviceName.c_str(),
           std::min(fakePrinter.deviceName.size(), sizeof settings->dmDeviceName));
    settings->dmSpecVersion = DM_SPECVERSION;
    settings->dmSize = sizeof(DEVMODEA);
    settings->dmDriverExtra = FakePrinter::kDriverExtra;
    settings->dmFields = DM_ORIENTATION | DM_COPIES;
    settings->dmOrientation = DMORIENT_LANDSCAPE;
    settings->dmPaperSize = DMPAPER_A3;
    settings->dmCopies = 2;
    memset(bytes + sizeof(DEVMODEA), 0xAB, FakePrinter::kDriverExtra);
    fakePrinter.settingsAsRead.assign(bytes, bytes + fakePrinter.sizeResult);
    return fakePrinter.readResult;
}

static BOOL WINAPI fakeClosePrinter(HANDLE printer)
{
    noteFor(printer == kPrinter, "close");
    return TRUE;
}

static HGLOBAL WINAPI fakeGlobalAlloc(UINT flags, SIZE_T bytes)
{
    note("alloc");
    fakePrinter.allocFlags = flags;
    fakePrinter.allocBytes = bytes;
    allocated = fakePrinter.allocFails ? nullptr : GlobalAlloc(flags, bytes);
    return allocated;
}

static LPVOID WINAPI fakeGlobalLock(HGLOBAL memory)
{
    noteFor(memory != nullptr && memory == allocated, "lock");
    locked = fakePrinter.lockFails ? nullptr : GlobalLock(memory);
    return locked;
}

static BOOL WINAPI fakeGlobalUnlock(HGLOBAL memory)
{
    noteFor(memory != nullptr && memory == allocated && locked != nullptr, "unlock");
    locked = nullptr;
    return GlobalUnlock(memory);
}

static HGLOBAL WINAPI fakeGlobalFree(HGLOBAL memory)
{
    noteFor(memory != nullptr && memory == allocated && locked == nullptr, "free");
    allocated = nullptr;
    return GlobalFree(memory);
}

static HDC WINAPI fakeCreateDC(LPCSTR driver, LPCSTR device, LPCSTR output,
                               const DEVMODEA *settings)
{
    note("createdc");
    fakePrinter.createDriver = driver ? driver : "(null)";
    fakePrinter.createDevice = device ? device : "(null)";
    fakePrinter.createOutputNull = output == nullptr;
    if (settings != nullptr && settings == locked) {
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(settings);
        fakePrinter.settingsAtCreate.assign(bytes, bytes + fakePrinter.settingsAsRead.size());
    }
    return fakePrinter.createFails ? nullptr : kDc;
}

static int WINAPI fakeEscape(HDC dc, int code, int inputSize, LPCSTR input, LPVOID output)
{
    noteFor(dc == kDc, "escape");
    fakePrinter.escapeCode = code;
    fakePrinter.escapeInputSize = inputSize;
    fakePrinter.escapeInput.assign(input, inputSize > 0 ? inputSize : 0);
    fakePrinter.escapeOutputNull = output == nullptr;
    return 0;
}

static int WINAPI fakeStartDoc(HDC dc, const DOCINFOA *document)
{
    noteFor(dc == kDc, "startdoc");
    fakePrinter.document = *document;
    fakePrinter.documentName = document->lpszDocName ? document->lpszDocName : "(null)";
    return fakePrinter.startDocResult;
}

static int WINAPI fakeStartPage(HDC dc)
{
    noteFor(dc == kDc, "startpage");
    const HWND printingDialog =
        watchedSession != nullptr ? watchedSession->printingDialog : nullptr;
    const HWND owner = watchedSession != nullptr ? watchedSession->owner : nullptr;
    fakePrinter.printingDialogAtPage = printingDialog;
    HWND focus = GetFocus();
    fakePrinter.focusInPrintingDialog =
        printingDialog != nullptr && (focus == printingDialog || IsChild(printingDialog, focus));
    fakePrinter.closeStateAtPage =
        GetMenuState(GetSystemMenu(owner, FALSE), SC_CLOSE, MF_BYCOMMAND);
    return 1;
}

static void fakeDrawPage(HDC dc, const PageJob &)
{
    noteFor(dc == kDc, "draw");
    fakePrinter.drawForPrinter = 1;  // the printed page is the only one drawn here
}

static int WINAPI fakeEndPage(HDC dc)
{
    noteFor(dc == kDc, "endpage");
    return 1;
}

static int WINAPI fakeEndDoc(HDC dc)
{
    noteFor(dc == kDc, "enddoc");
    return 1;
}

static BOOL WINAPI fakeDeleteDC(HDC dc)
{
    noteFor(dc == kDc, "deletedc");
    return TRUE;
}

static int WINAPI fakeMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    note("box");
    fakePrinter.boxes.push_back(
        {owner, text ? text : "(null)", caption ? caption : "(null)", flags});
    return IDOK;
}

void watchPrintSession(const PrintSession *session)
{
    watchedSession = session;
}

void useFakePrinter()
{
    fakePrinter = FakePrinter();
    allocated = nullptr;
    locked = nullptr;
    printApi = PrintApi{
        fakeOpenPrinter, fakeDocumentProperties, fakeClosePrinter, fakeGlobalAlloc,
        fakeGlobalLock,  fakeGlobalUnlock,       fakeGlobalFree,   fakeCreateDC,
        fakeEscape,      fakeStartDoc,           fakeStartPage,    fakeEndPage,
        fakeEndDoc,      fakeDeleteDC,           fakeMessageBox,   fakeDrawPage,
    };
}
