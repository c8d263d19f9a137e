// The resource module's string table as the source of every text.
#pragma once

#include <windows.h>

#include "content/resource_text.h"

// LoadStringA delivers the texts in the system's ANSI code page, whose lead
// bytes `characters` holds (the run's rule, which outlives the source).
class ModuleTexts : public TextSource {
public:
    explicit ModuleTexts(HMODULE module, const CharacterRule *characters = nullptr)
        : TextSource(characters), module_(module)
    {
    }
    int loadString(unsigned id, char *buffer, int limit) const override;

private:
    HMODULE module_;
};
