#include "shell/job_sequence.h"

#include "content/layout_table.h"
#include "content/page_content.h"
#include "content/status_record.h"
#include "print/dialog_placement.h"
#include "print/print_job.h"
#include "render/gdi_surface.h"
#include "resource_ids.h"
#include "shell/shell_state.h"

enum {
    kWaitCaptionSize = 128,
    kWaitTextSize = 144,
};

// The record of this run, decoded from the message's data block. It outlives
// the message, so a paint that comes late still reads a whole record.
static StatusRecord receivedRecord;

// 1 from the moment a record is accepted: one record per run, and a second
// one that arrives during the job (through the confirm dialog's modal loop)
// must not disturb it.
static int jobStarted = 0;

INT_PTR CALLBACK waitDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return 0;

    RECT frame = {};
    GetWindowRect(dialog, &frame);
    const DialogPosition position = centredDialogPosition(
        screenWidth, screenHeight, frame.right - frame.left, frame.bottom - frame.top);
    SetWindowPos(dialog, nullptr, position.left, position.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    HMODULE module = static_cast<HMODULE>(resourceModule);
    char caption[kWaitCaptionSize] = "";
    LoadStringA(module, IDS_CAPTION, caption, sizeof caption);
    SetWindowTextA(dialog, caption);
    char text[kWaitTextSize] = "";
    LoadStringA(module, IDS_WAIT_TEXT, text, sizeof text);
    SendDlgItemMessageA(dialog, IDC_MESSAGE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return 1;
}

// Takes the record from the copy-data structure. False, with nothing changed,
// when there is no complete record in it.
static bool takeRecord(LPARAM copyData)
{
    const COPYDATASTRUCT *copy = reinterpret_cast<const COPYDATASTRUCT *>(copyData);
    if (copy == nullptr || copy->lpData == nullptr || copy->cbData < kStatusRecordSize)
        return false;
    if (!decodeStatusRecord(copy->lpData, copy->cbData, &receivedRecord))
        return false;
    statusRecord = &receivedRecord;
    return true;
}

LRESULT handleStatusRecord(HWND window, LPARAM copyData)
{
    if (jobStarted != 0 || !takeRecord(copyData))
        return 0;
    jobStarted = 1;

    // Preparing: from here to the preview no message is dispatched.
    HWND waitDialog = CreateDialogParamA(static_cast<HMODULE>(resourceModule),
                                         MAKEINTRESOURCEA(IDD_WAIT), window, waitDialogProc, 0);
    EnableWindow(window, FALSE);
    loadLayoutTable();
    buildPageContent();

    // The first preview, drawn directly: paints are still white until pageReady.
    HDC dc = GetDC(window);
    if (dc != nullptr) {
        drawPageOnDevice(dc, 0);
        ReleaseDC(window, dc);
    }

    EnableWindow(window, TRUE);
    if (waitDialog != nullptr)
        DestroyWindow(waitDialog);
    pageReady = 1;

    runPrintJob();

    // Its destroy message posts the quit message; the run ends after this
    // handler has returned.
    DestroyWindow(window);
    return 0;
}

void paintPreview(HDC dc)
{
    drawPageOnDevice(dc, 0);
}
