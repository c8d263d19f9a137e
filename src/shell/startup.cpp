#include "shell/startup.h"

#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/module_strings.h"
#include "shell/shell_state.h"

HMODULE loadResourceModule(const char *path)
{
    return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

int runUtility(HINSTANCE instance, const char *commandLine, int showCommand)
{
    char buffer[kCommandBufferSize];
    splitCommandLine(commandLine, buffer, printerName, &modelVariant);

    HMODULE module = loadResourceModule(buffer);
    resourceModule = module;
    if (module == nullptr) {
        MessageBoxA(nullptr, "Load resource error!", "Configuration Page Error", MB_OK);
        return 0;
    }
    useModuleStrings();

    if (registerMainWindowClass(instance) == 0 || createMainWindow(instance, showCommand) == 0) {
        FreeLibrary(module);
        return 0;
    }

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    FreeLibrary(module);
    return 0;  // the quit message always carries 0
}
