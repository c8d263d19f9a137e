/*
 * Runs whole print jobs, mostly on a fake printer and once on the real spooler, and checks the
 * order of calls, the settings passed on, the dialogs, the message boxes and the debug output. A
 * test sets the fake's answers, then runConfirmed answers the question with OK and runs the job to
 * its end. What exists only during the job, such as the printing dialog, is looked at from the
 * fake's callbacks. One table of failures serves two tests, one for the calls and boxes and one
 * for the debug line.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "debug_output_win.h"
#include "fake_print_api.h"
#include "print/print_api_win.h"
#include "print/print_job_win.h"
#include "print_fixture.h"
#include "rendezvous/rendezvous_win.h"
#include "resource_ids.h"

namespace {

// The printer is closed as soon as its settings are read, but their memory stays locked until the
// device context is deleted. The releases at the end run in reverse order of acquiring.
const char kFullJob[] =
    "open size alloc lock read close createdc escape startdoc startpage draw endpage enddoc "
    "deletedc unlock free";

class PrintTest : public PrintJobTest {
protected:
    // The answer is armed first because runPrintJob returns only after the question has closed.
    // The assertion leaves just this helper when it fails; the calling test goes on.
    void runConfirmed()
    {
        answerConfirm(ConfirmAction::ok);
        runPrintJob();
        ASSERT_TRUE(confirmSeen().found);
    }

    // Views the recorded bytes in place: a DEVMODEA followed by the driver's private bytes. The
    // reference holds only while the vector is neither resized nor destroyed.
    static const DEVMODEA &asSettings(const std::vector<unsigned char> &bytes)
    {
        return *reinterpret_cast<const DEVMODEA *>(bytes.data());
    }
};

TEST_F(PrintTest, ConfirmedJobPrintsOnePageAndReleasesEverything)
{
    useFakePrinter();
    runConfirmed();

    EXPECT_EQ(printer.calls, kFullJob);
    EXPECT_EQ(printer.openName, "ABCDEF");
    ASSERT_TRUE(printer.openDefaultsGiven);
    EXPECT_EQ(printer.openDefaults.pDatatype, nullptr);
    EXPECT_EQ(printer.openDefaults.pDevMode, nullptr);
    EXPECT_EQ(printer.openDefaults.DesiredAccess, static_cast<ACCESS_MASK>(PRINTER_ACCESS_USE));
    // The fake starts this field at 1, so null here proves that the job made the call and passed
    // no window.
    EXPECT_EQ(printer.propertiesWindow, nullptr);
    EXPECT_EQ(printer.propertiesDeviceName, "ABCDEF");
    EXPECT_TRUE(printer.allocFlags & GMEM_MOVEABLE);
    // The block must hold the whole size the printer reported, driver-private bytes included, not
    // just a DEVMODEA.
    EXPECT_GE(printer.allocBytes, static_cast<SIZE_T>(printer.sizeResult));

    EXPECT_EQ(printer.createDriver, "WINSPOOL");
    EXPECT_EQ(printer.createDevice, "ABCDEF");
    EXPECT_TRUE(printer.createOutputNull);
    EXPECT_EQ(printer.escapeCode, 9998);
    // The input is the single character "1"; its terminating null is not counted.
    EXPECT_EQ(printer.escapeInputSize, 1);
    EXPECT_EQ(printer.escapeInput, "1");
    EXPECT_TRUE(printer.escapeOutputNull);
    EXPECT_EQ(printer.document.cbSize, static_cast<int>(sizeof(DOCINFOA)));
    EXPECT_EQ(printer.documentName, "Configuration Page");
    EXPECT_EQ(printer.document.lpszOutput, nullptr);
    EXPECT_EQ(printer.document.lpszDatatype, nullptr);
    EXPECT_EQ(printer.document.fwType, 0u);
    EXPECT_EQ(printer.drawForPrinter, 1);
    EXPECT_TRUE(printer.boxes.empty());

    // The printing dialog: shown, centred, with the focus while the page prints.
    HWND dialog = printer.printingDialogAtPage;
    // The handle was noted while the page printed. It is compared after the job only to show that
    // the window is gone.
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(printer.focusInPrintingDialog);
    EXPECT_TRUE(printer.closeStateAtPage & MF_GRAYED);
    EXPECT_FALSE(IsWindow(dialog)) << "the printing dialog is destroyed after the job";
    EXPECT_EQ(session.printingDialog, nullptr);
    // The question and the printing dialog.
    EXPECT_EQ(dialogsCreated(), 2);
    UINT closeState = GetMenuState(GetSystemMenu(owner, FALSE), SC_CLOSE, MF_BYCOMMAND);
    EXPECT_FALSE(closeState & (MF_GRAYED | MF_DISABLED));
}

// Looks at the printing dialog from inside the job, where the page is drawn.
void lookAtPrintingDialog(const PrintSession *lookingAt)
{
    // Called from the draw callback, since the dialog no longer exists once runPrintJob returns.
    HWND dialog = lookingAt->printingDialog;
    ASSERT_NE(dialog, nullptr);
    RECT frame = {};
    GetWindowRect(dialog, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    EXPECT_TRUE(IsWindowVisible(dialog));
    // A dialog 300 wide would stand at (1024 - 300) / 2 = 362, without the 30-pixel shift that the
    // question has.
    EXPECT_EQ(frame.left, (1024 - width) / 2);
    EXPECT_EQ(frame.top, (768 - height) / 2);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), lookingAt->window.window);
    char caption[256] = "", text[256] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    GetWindowTextA(GetDlgItem(dialog, IDC_MESSAGE), text, sizeof text);
    EXPECT_EQ(std::string(caption), PrintJobTest::moduleString(IDS_CAPTION));
    EXPECT_EQ(std::string(text), PrintJobTest::moduleString(IDS_PRINTING_TEXT));
    // Two missing strings would compare equal above, so the text must also not be empty.
    EXPECT_STRNE(text, "");
}

TEST_F(PrintTest, PrintingDialogIsCentredWithItsTexts)
{
    useFakePrinter();
    int pagesDrawn = 0;
    // Set after useFakePrinter, which replaces the whole printer and would drop the callback. The
    // count proves that the checks inside really ran.
    printer.atDraw = [this, &pagesDrawn] {
        ++pagesDrawn;
        lookAtPrintingDialog(&session);
    };
    runConfirmed();
    EXPECT_EQ(pagesDrawn, 1);
}

TEST_F(PrintTest, SettingsLeavePortraitOnTheRegionsPaper)
{
    const struct {
        int metric;
        short paper;
    } cases[] = {{1, DMPAPER_A4}, {0, DMPAPER_LETTER}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.metric);
        // A fresh printer each round, so that calls and settings noted in the last round do not
        // mix with this one's.
        useFakePrinter();
        job.metricPaper = c.metric;
        runConfirmed();
        // Fatal on a mismatch, because the casts below need settings that were really recorded.
        ASSERT_EQ(printer.calls, kFullJob);
        ASSERT_EQ(printer.settingsAtCreate.size(), printer.settingsAsRead.size());
        const DEVMODEA &given = asSettings(printer.settingsAtCreate);
        EXPECT_EQ(given.dmOrientation, DMORIENT_PORTRAIT);
        EXPECT_EQ(given.dmPaperSize, c.paper);
        EXPECT_EQ(given.dmFields, static_cast<DWORD>(DM_ORIENTATION | DM_COPIES));
        // Nothing else changed, driver-private bytes included.
        std::vector<unsigned char> expected = printer.settingsAsRead;
        // Patches the two permitted fields in a copy of what the printer handed out, so the byte
        // comparison catches a change anywhere else, dmFields included.
        DEVMODEA &changed = *reinterpret_cast<DEVMODEA *>(expected.data());
        changed.dmOrientation = DMORIENT_PORTRAIT;
        changed.dmPaperSize = c.paper;
        EXPECT_TRUE(expected == printer.settingsAtCreate);
        // The confirmed question withdrew the key; the next round starts with it published, as
        // SetUp leaves it.
        rendezvous.publishWindow(owner);
    }
}

// Sees the thread's top-level windows, not the controls inside them. It returns TRUE throughout so
// that the enumeration reaches them all.
BOOL CALLBACK countVisible(HWND window, LPARAM count)
{
    if (IsWindowVisible(window))
        ++*reinterpret_cast<int *>(count);
    return TRUE;
}

int visibleWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countVisible, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Sets only the error code; the case itself chooses which call fails.
void fail(FakePrinter &printer, DWORD lastError)
{
    printer.failureError = lastError;
}

// Result and last error are set apart because they can disagree, as in the case that pairs
// SP_OUTOFDISK with ERROR_OUTOFMEMORY.
void failStart(FakePrinter &printer, int result, DWORD lastError)
{
    printer.startDocResult = result;
    printer.failureError = lastError;
}

// One way for a job to end, or a variation that still prints. The setUp lambdas capture nothing,
// so they convert to plain function pointers and the table can be constant.
struct FailureCase {
    const char *name;
    const char *printer;                  // job.printerName
    void (*setUp)(FakePrinter &printer);  // the printer's answers
    const char *calls;
    UINT boxText;      // 0: no box
    const char *line;  // on the debug output after "cfgpage: no page: "; null: none
};

// A document that did not start gets neither pages nor enddoc, but the device context and the
// settings memory are still released. A box, if there is one, comes before those releases.
const char kStarted[] =
    "open size alloc lock read close createdc escape startdoc deletedc unlock free";
const char kStartedWithBox[] =
    "open size alloc lock read close createdc escape startdoc box deletedc unlock free";

// Each list of calls shows that a job releases just what it had acquired. For the document start,
// SP_OUTOFDISK (-4) and SP_OUTOFMEMORY (-5) choose the box by themselves. SP_ERROR (-1) leaves the
// choice to the last error: 112 and 39 give the disk box, 8 and 14 the memory box, and 32 gives
// none. A result of 0 shows no box, even with error 112.
const FailureCase kFailures[] = {
    {"printer cannot be opened", "ABCDEF",
     [](FakePrinter &printer) {
         printer.openResult = FALSE;
         fail(printer, ERROR_INVALID_PRINTER_NAME);
     },
     "open", 0, "printer cannot be opened; printer \"ABCDEF\"; error 1801"},
    {"settings cannot be read", "ABCDEF",
     [](FakePrinter &printer) {
         // Only IDOK counts as read: -1 here and 2 in the next case both end the job, with the
         // memory unlocked and freed.
         printer.readResult = -1;
         fail(printer, ERROR_INVALID_PARAMETER);
     },
     "open size alloc lock read close unlock free", 0,
     "settings cannot be read; printer \"ABCDEF\"; result -1; error 87"},
    {"settings read with another result", "ABCDEF",
     [](FakePrinter &printer) { printer.readResult = 2; },
     "open size alloc lock read close unlock free", 0,
     "settings cannot be read; printer \"ABCDEF\"; result 2; error 0"},
    {"settings size unknown", "ABCDEF",
     [](FakePrinter &printer) {
         // A size of -1 or 0 ends the job before anything is allocated, so closing the printer is
         // all that is left to do.
         printer.sizeResult = -1;
         fail(printer, ERROR_ACCESS_DENIED);
     },
     "open size close", 0, "settings size unknown; printer \"ABCDEF\"; result -1; error 5"},
    {"settings size zero", "ABCDEF", [](FakePrinter &printer) { printer.sizeResult = 0; },
     "open size close", 0, "settings size unknown; printer \"ABCDEF\"; result 0; error 0"},
    {"no memory for the settings", "ABCDEF",
     [](FakePrinter &printer) {
         // There is no block to free, so the calls end with close.
         printer.allocFails = true;
         fail(printer, ERROR_NOT_ENOUGH_MEMORY);
     },
     "open size alloc close", 0, "no memory for the settings; printer \"ABCDEF\"; error 8"},
    {"settings memory cannot be locked", "ABCDEF",
     [](FakePrinter &printer) {
         // The block exists but was never locked: it is freed without an unlock.
         printer.lockFails = true;
         fail(printer, ERROR_INVALID_HANDLE);
     },
     "open size alloc lock close free", 0,
     "settings memory cannot be locked; printer \"ABCDEF\"; error 6"},
    {"device names differ", "ABC", [](FakePrinter &printer) { printer.deviceName = "XYZ"; },
     "open size alloc lock read close unlock free", 0,
     "device name differs; printer \"ABC\"; settings' device \"XYZ\""},
    {"device name shorter than the printer name", "ABCDEF",
     [](FakePrinter &printer) { printer.deviceName = "ABC"; }, kFullJob, 0, nullptr},
    {"forty-character printer name against its first 31",
     "Printer with a long name 0123456789ABCDE",
     [](FakePrinter &printer) {
         // A DEVMODEA holds 31 characters of device name and a null, so this 40-character name
         // comes back cut after "012345". The names still match when the device name is the
         // beginning of the printer name, as "ABC" is of "ABCDEF"; "XYZ" against "ABC" ends the
         // job.
         printer.deviceName = std::string("Printer with a long name 0123456789ABCDE", 31);
     },
     kFullJob, 0, nullptr},
    {"device context cannot be created", "ABCDEF",
     [](FakePrinter &printer) {
         // With no device context there is nothing to delete, but the settings memory is still
         // released.
         printer.createFails = true;
         fail(printer, ERROR_UNKNOWN_PRINTER_DRIVER);
     },
     "open size alloc lock read close createdc unlock free", 0,
     "device context cannot be created; printer \"ABCDEF\"; error 1797"},
    {"document start: out of disk", "ABCDEF",
     [](FakePrinter &printer) { printer.startDocResult = SP_OUTOFDISK; }, kStartedWithBox,
     IDS_OUT_OF_DISK, "document cannot be started; printer \"ABCDEF\"; result -4; error 0"},
    {"document start: out of memory", "ABCDEF",
     [](FakePrinter &printer) { printer.startDocResult = SP_OUTOFMEMORY; }, kStartedWithBox,
     IDS_OUT_OF_MEMORY, "document cannot be started; printer \"ABCDEF\"; result -5; error 0"},
    {"document start: general error", "ABCDEF",
     [](FakePrinter &printer) { printer.startDocResult = SP_ERROR; }, kStarted, 0,
     "document cannot be started; printer \"ABCDEF\"; result -1; error 0"},
    {"document start: zero", "ABCDEF", [](FakePrinter &printer) { printer.startDocResult = 0; },
     kStarted, 0, "document cannot be started; printer \"ABCDEF\"; result 0; error 0"},
    // Current Windows: SP_ERROR, with the reason in the last error.
    {"document start: error, disk full", "ABCDEF",
     [](FakePrinter &printer) { failStart(printer, SP_ERROR, ERROR_DISK_FULL); }, kStartedWithBox,
     IDS_OUT_OF_DISK, "document cannot be started; printer \"ABCDEF\"; result -1; error 112"},
    {"document start: error, handle's disk full", "ABCDEF",
     [](FakePrinter &printer) { failStart(printer, SP_ERROR, ERROR_HANDLE_DISK_FULL); },
     kStartedWithBox, IDS_OUT_OF_DISK,
     "document cannot be started; printer \"ABCDEF\"; result -1; error 39"},
    {"document start: error, not enough memory", "ABCDEF",
     [](FakePrinter &printer) { failStart(printer, SP_ERROR, ERROR_NOT_ENOUGH_MEMORY); },
     kStartedWithBox, IDS_OUT_OF_MEMORY,
     "document cannot be started; printer \"ABCDEF\"; result -1; error 8"},
    {"document start: error, out of memory", "ABCDEF",
     [](FakePrinter &printer) { failStart(printer, SP_ERROR, ERROR_OUTOFMEMORY); }, kStartedWithBox,
     IDS_OUT_OF_MEMORY, "document cannot be started; printer \"ABCDEF\"; result -1; error 14"},
    {"document start: error, sharing violation", "ABCDEF",
     [](FakePrinter &printer) { failStart(printer, SP_ERROR, ERROR_SHARING_VIOLATION); }, kStarted,
     0, "document cannot be started; printer \"ABCDEF\"; result -1; error 32"},
    {"document start: out of disk, whatever the last error", "ABCDEF",
     [](FakePrinter &printer) { failStart(printer, SP_OUTOFDISK, ERROR_OUTOFMEMORY); },
     kStartedWithBox, IDS_OUT_OF_DISK,
     "document cannot be started; printer \"ABCDEF\"; result -4; error 14"},
    {"document start: zero with the disk full", "ABCDEF",
     [](FakePrinter &printer) { failStart(printer, 0, ERROR_DISK_FULL); }, kStarted, 0,
     "document cannot be started; printer \"ABCDEF\"; result 0; error 112"},
};

TEST_F(PrintTest, FailuresReleaseWhatWasAcquiredAndPrintNothing)
{
    for (const FailureCase &c : kFailures) {
        SCOPED_TRACE(c.name);
        useFakePrinter();
        // After useFakePrinter, which resets the answers to those of a working printer.
        c.setUp(printer);
        // Cleared first, so that no tail of a longer name from an earlier case stays behind a
        // shorter one.
        memset(job.printerName, 0, sizeof job.printerName);
        strcpy(job.printerName, c.printer);
        rendezvous.publishWindow(owner);
        runConfirmed();

        EXPECT_EQ(printer.calls, c.calls);
        EXPECT_EQ(printer.openName, c.printer) << "the whole name opens the printer";
        EXPECT_EQ(session.printingDialog, nullptr);
        // Two even when the printer cannot be opened: the printing dialog is created in every one
        // of these jobs.
        EXPECT_EQ(dialogsCreated(), 2);
        // The printing dialog is gone: only the test's own window is left.
        EXPECT_EQ(visibleWindows(), 1);

        if (c.boxText == 0) {
            EXPECT_TRUE(printer.boxes.empty());
        } else {
            ASSERT_EQ(printer.boxes.size(), 1u);
            const ShownBox &box = printer.boxes[0];
            // The box belongs to no window, not even to the job's owner window.
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_EQ(box.text, moduleString(c.boxText));
            EXPECT_EQ(box.caption, moduleString(IDS_PRINT_ERROR_CAPTION));
            EXPECT_FALSE(box.text.empty());
            EXPECT_FALSE(box.caption.empty());
            EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK | MB_SYSTEMMODAL | MB_ICONWARNING));
        }
    }
}

// Each end without a page says why, in one line on the system's debug output,
// read here as a debug viewer reads it.
TEST_F(PrintTest, EveryEndWithoutAPageWritesItsReason)
{
    // One reader serves all the cases. Each round takes its lines before the next job runs, so a
    // line counts for the case that wrote it.
    DebugOutputReader debugOutput;
    ASSERT_TRUE(debugOutput.ready()) << debugOutput.error();
    for (const FailureCase &c : kFailures) {
        SCOPED_TRACE(c.name);
        useFakePrinter();
        c.setUp(printer);
        memset(job.printerName, 0, sizeof job.printerName);
        strcpy(job.printerName, c.printer);
        rendezvous.publishWindow(owner);
        runConfirmed();

        const std::vector<std::string> lines = debugOutput.take();
        if (c.line == nullptr) {
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], std::string("cfgpage: no page: ") + c.line + "\n");
        }
    }
}

TEST_F(PrintTest, ModuleWithoutDialogsPrintsWithoutAsking)
{
    // The question cannot be shown at all: the job goes on, and the
    // rendezvous key stays, as nobody answered.
    useFakePrinter();
    // The test program has no dialog resources, so neither dialog can be created. The job is run
    // without answerConfirm, as there is no question for the timer to find.
    window.module = GetModuleHandleA(nullptr);
    runPrintJob();
    EXPECT_EQ(printer.calls, kFullJob);
    EXPECT_EQ(printer.printingDialogAtPage, nullptr);
    EXPECT_TRUE(rendezvousKeyExists());
}

TEST_F(PrintTest, MissingPrinterEndsQuietlyOnTheRealSpooler)
{
    DebugOutputReader debugOutput;
    ASSERT_TRUE(debugOutput.ready()) << debugOutput.error();
    window.printApi = systemPrintApi;
    // Longer than the "ABCDEF" from SetUp, so it overwrites that name completely.
    strcpy(job.printerName, "No printer of this name");
    runConfirmed();
    EXPECT_EQ(session.printingDialog, nullptr);
    EXPECT_EQ(dialogsCreated(), 2);
    // The OK answer withdrew the key before the printer failed to open; the failure does not bring
    // it back.
    EXPECT_FALSE(rendezvousKeyExists());
    const std::vector<std::string> lines = debugOutput.take();
    ASSERT_EQ(lines.size(), 1u);
    // The real spooler gives the same error, 1801, that the fake is told to leave in the first
    // failure case.
    EXPECT_EQ(lines[0], "cfgpage: no page: printer cannot be opened; printer \"No printer of "
                        "this name\"; error 1801\n");
}

}  // namespace
