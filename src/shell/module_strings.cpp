#include "shell/module_strings.h"

#include <windows.h>

#include "content/resource_text.h"
#include "shell/shell_state.h"

static int loadModuleString(unsigned id, char *buffer, int limit)
{
    if (resourceModule == nullptr)
        return 0;
    return LoadStringA(static_cast<HMODULE>(resourceModule), id, buffer, limit);
}

void useModuleStrings()
{
    setStringLoader(loadModuleString);
}
