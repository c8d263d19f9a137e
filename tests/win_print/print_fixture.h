// A main window of the test's own, the real resource module, the rendezvous
// key published as the utility publishes it, and a way to answer the confirm
// dialog from inside its modal loop.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "content/page_job.h"
#include "fake_print_api.h"
#include "print/print_job_win.h"
#include "rendezvous/rendezvous_win.h"
#include "shell/module_texts_win.h"

enum class ConfirmAction { ok, cancel, escapeKey, closeCommand };

// What the confirm dialog looked like when it was answered.
struct ConfirmSeen {
    bool found = false;
    HWND dialog = nullptr;
    RECT frame = {};
    std::string caption;
    std::string text;
    bool focusInDialog = false;  // the dialog or one of its controls
    UINT closeState = 0;         // state of the main window's Close command
};

class PrintJobTest : public ::testing::Test {
public:
    static std::string moduleString(UINT id);  // from the resource module
    static bool rendezvousKeyExists();
    static bool softwareKeyExists();

protected:
    void SetUp() override;
    void TearDown() override;

    // Answers the next confirm dialog on this thread with `action`; returns
    // at once, the answer comes from a timer while the dialog runs.
    void answerConfirm(ConfirmAction action);
    const ConfirmSeen &confirmSeen() const;

    // Dialogs ("#32770") created on this thread since the last answerConfirm.
    int dialogsCreated() const;

    // A fresh printer of stand-ins, which the session prints on.
    void useFakePrinter()
    {
        printer = FakePrinter();
        printer.session = &session;
        window.printApi = fakePrintApi(printer);
    }

    // The job as the utility runs it from `owner`.
    void runPrintJob() { ::runPrintJob(job, session); }

    HMODULE module = nullptr;
    HWND owner = nullptr;
    ModuleTexts texts{nullptr};
    PageJob job;
    // The window the job runs from, as the utility's main window holds it; its
    // rendezvous is withdrawn by the session's question.
    JobWindow window;
    Rendezvous &rendezvous = window.rendezvous;
    PrintSession session{window};
    FakePrinter printer;
};
