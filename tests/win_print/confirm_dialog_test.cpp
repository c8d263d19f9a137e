/*
 * Shows the confirm dialog over a real owner window and checks what its answer does, first by
 * calling DialogBoxParamA directly, then through a whole print job. That call blocks until the
 * dialog ends, so answerConfirm has to arm its timer beforehand. The timer fills confirmSeen()
 * while the question is open; registry, menu and printer are checked afterwards.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "debug_output_win.h"
#include "fake_print_api.h"
#include "dialogs/dialogs_win.h"
#include "print/print_job_win.h"
#include "print_fixture.h"
#include "rendezvous/rendezvous_win.h"
#include "resource_ids.h"

namespace {

using ConfirmTest = PrintJobTest;

TEST_F(ConfirmTest, EveryAnswerEndsTheRendezvous)
{
    struct Case {
        ConfirmAction action;
        INT_PTR result;
        const char *name;
    };
    const Case cases[] = {
        {ConfirmAction::ok, 1, "OK"},
        {ConfirmAction::cancel, 0, "Cancel"},
        {ConfirmAction::escapeKey, 0, "Escape key"},
        {ConfirmAction::closeCommand, 0, "Close command"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous answer withdrew the key, so each round publishes it again.
        rendezvous.publishWindow(owner);
        ASSERT_TRUE(rendezvousKeyExists());
        answerConfirm(c.action);
        const ConfirmSetup setup = {
            {DialogSetup::nearRightEdge, window.screen, &texts, IDS_CONFIRM_TEXT, 128},
            withdrawRendezvous,
            &rendezvous};
        INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_CONFIRM), owner,
                                         confirmDialogProc, reinterpret_cast<LPARAM>(&setup));
        ASSERT_TRUE(confirmSeen().found);
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(rendezvousKeyExists());
        // Withdrawing must leave HKCU\Software itself in place.
        EXPECT_TRUE(softwareKeyExists());
        EXPECT_EQ(rendezvous.key().hkey(), nullptr);
    }
}

TEST_F(ConfirmTest, DeclinedJobAsksAndTouchesNoPrinter)
{
    // The reader has to be listening before the job runs, or the line is lost.
    DebugOutputReader debugOutput;
    ASSERT_TRUE(debugOutput.ready()) << debugOutput.error();
    useFakePrinter();
    answerConfirm(ConfirmAction::cancel);
    runPrintJob();
    const std::vector<std::string> lines = debugOutput.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "cfgpage: no page: print question answered no; printer \"ABCDEF\"\n");

    const ConfirmSeen &seen = confirmSeen();
    ASSERT_TRUE(seen.found);
    int width = seen.frame.right - seen.frame.left;
    int height = seen.frame.bottom - seen.frame.top;
    // On the fixture's 1024 by 768 screen, a dialog of 300 by 150 would stand at left 694 and top
    // 279.
    EXPECT_EQ(seen.frame.left, 1024 - width - 30);
    EXPECT_EQ(seen.frame.top, (768 - height) / 2 - 30);
    EXPECT_EQ(seen.caption, moduleString(IDS_CAPTION));
    EXPECT_EQ(seen.text, moduleString(IDS_CONFIRM_TEXT));
    EXPECT_FALSE(seen.caption.empty());
    EXPECT_FALSE(seen.text.empty());
    EXPECT_TRUE(seen.focusInDialog);
    EXPECT_TRUE(seen.closeState & MF_GRAYED) << "Close is greyed while the question is open";

    EXPECT_EQ(printer.calls, "");
    // The one dialog is the question; a confirmed job creates two.
    EXPECT_EQ(dialogsCreated(), 1) << "no printing dialog after a no";
    EXPECT_EQ(session.printingDialog, nullptr);
    EXPECT_FALSE(rendezvousKeyExists());
    UINT closeState = GetMenuState(GetSystemMenu(owner, FALSE), SC_CLOSE, MF_BYCOMMAND);
    EXPECT_FALSE(closeState & (MF_GRAYED | MF_DISABLED)) << "Close is enabled again";
}

}  // namespace
