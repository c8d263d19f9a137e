#include "shell/startup_win.h"

#include "content/page_job.h"
#include "rendezvous/sender_channel_win.h"
#include "shell/command_line.h"
#include "shell/main_window_win.h"
#include "shell/module_texts_win.h"
#include "win32/owner_win.h"
#include "shell/step_marks_win.h"
#include "shell/system_characters_win.h"

HMODULE loadResourceModule(const char *path)
{
    return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

int runUtility(HINSTANCE instance, const char *commandLine, int showCommand)
{
    markStep("entry");
    // The sender that started this run, when it made a channel for it.
    SenderChannel sender;
    sender.openFromEnvironment();
    // The job of this run: filled from the command line here, from the user's
    // country when the window is created, and from the record when it comes.
    PageJob job;
    job.characters = systemCharacterRule();
    char buffer[kCommandBufferSize];
    splitCommandLine(commandLine, buffer, job.printerName, &job.modelVariant, job.characters);

    Owner module(loadResourceModule(buffer), FreeLibrary);
    if (module.get() == nullptr) {
        // Told while the box is up: the sender need not wait for it.
        sender.tell(JobOutcome::startFailed, "Configuration Page Error: Load resource error!");
        MessageBoxA(nullptr, "Load resource error!", "Configuration Page Error", MB_OK);
        return 0;
    }
    markStep("module-loaded");
    const ModuleTexts texts(module.get(), &job.characters);
    job.texts = &texts;

    MainWindowState window;
    window.job = &job;
    window.module = module.get();
    window.sender = &sender;
    if (registerMainWindowClass(instance, module.get()) == 0 ||
        createMainWindow(instance, showCommand, window) == 0) {
        sender.tell(JobOutcome::startFailed, "the main window cannot be made");
        return 0;
    }
    markStep("window-shown");

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    markStep("loop-ended");
    writeStepMarks();
    return 0;  // the quit message always carries 0
}
