// The resource module's string table as the source of every text.
#pragma once

#include <windows.h>

#include "content/resource_text.h"

class ModuleTexts : public TextSource {
public:
    explicit ModuleTexts(HMODULE module) : module_(module) {}
    int loadString(unsigned id, char *buffer, int limit) const override;

private:
    HMODULE module_;
};
