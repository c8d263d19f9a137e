#include "shell/module_texts_win.h"

int ModuleTexts::loadString(unsigned id, char *buffer, int limit) const
{
    if (module_ == nullptr)
        return 0;
    return LoadStringA(module_, id, buffer, limit);
}
