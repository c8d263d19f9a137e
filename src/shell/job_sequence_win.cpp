#include "shell/job_sequence_win.h"

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/status_record.h"
#include "dialogs/dialogs_win.h"
#include "print/job_end_line.h"
#include "print/print_job_win.h"
#include "render/gdi_surface_win.h"
#include "resource_ids.h"
#include "shell/main_window_state_win.h"
#include "win32/owner_win.h"
#include "shell/step_marks_win.h"

// Takes the record from the copy-data structure into the job. False, with
// nothing changed, when there is no complete record in it. The decoded copy
// outlives the message, so a paint that comes late still reads a whole record.
static bool takeRecord(PageJob &job, LPARAM copyData)
{
    const COPYDATASTRUCT *copy = reinterpret_cast<const COPYDATASTRUCT *>(copyData);
    if (copy == nullptr || copy->lpData == nullptr || copy->cbData < kStatusRecordSize)
        return false;
    StatusRecord record;
    if (!decodeStatusRecord(copy->lpData, copy->cbData, &record))
        return false;
    job.record = record;
    return true;
}

LRESULT handleStatusRecord(MainWindowState &state, LPARAM copyData)
{
    markStep("record-received");
    // One record per run: a second one that arrives during the job (through
    // the confirm dialog's modal loop) must not disturb it.
    if (state.jobStarted != 0 || state.job == nullptr)
        return 0;
    if (!takeRecord(*state.job, copyData)) {
        const COPYDATASTRUCT *copy = reinterpret_cast<const COPYDATASTRUCT *>(copyData);
        JobEnd end{"no whole record in the message", state.job->printerName};
        end.printerSize = sizeof state.job->printerName;
        end.hasBytes = true;
        end.bytes = copy != nullptr && copy->lpData != nullptr ? copy->cbData : 0;
        noteJobEnd(end, state.sender);
        return 0;
    }
    markStep("record-decoded");
    state.jobStarted = 1;
    // The sender learns here that the record arrived, whatever its send
    // reports later.
    if (state.sender != nullptr)
        state.sender->recordTaken();
    PageJob &job = *state.job;
    HWND window = state.window;

    // Preparing: from here to the preview no message is dispatched.
    const DialogSetup wait = {DialogSetup::centred, state.screen, job.texts, IDS_WAIT_TEXT,
                              kWaitTextLimit};
    HWND waitDialog = createWaitDialog(state.module, window, wait);
    markStep("wait-dialog-created");
    EnableWindow(window, FALSE);
    loadLayoutTable(job);
    markStep("layout-loaded");
    buildPageContent(job, job.page);
    markStep("content-built");

    // The first preview, drawn directly: paints are still white until pageReady.
    {
        Owner dc(GetDC(window), [window](HDC dc) { ReleaseDC(window, dc); });
        if (dc)
            drawScreenPageOnDevice(dc.get(), job.page, state.preview());
    }
    markStep("preview-drawn");

    EnableWindow(window, TRUE);
    if (waitDialog != nullptr)
        DestroyWindow(waitDialog);
    state.pageReady = 1;
    markStep("wait-dialog-destroyed");

    PrintSession session{state};
    runPrintJob(job, session);
    markStep("print-job-returned");

    // Its destroy message posts the quit message; the run ends after this
    // handler has returned.
    DestroyWindow(window);
    markStep("window-destroyed");
    return 0;
}

void paintPreview(const MainWindowState &state, HDC dc)
{
    if (state.job != nullptr)
        drawScreenPageOnDevice(dc, state.job->page, state.preview());
}
