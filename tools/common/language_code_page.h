// The Windows language of a module's resources and the code page a system of
// that language reads 8-bit texts in (its default ANSI code page), as the
// system's own table has it.
#pragma once

#include <cstdint>
#include <string>

// The default ANSI code page of Windows language `language` (a LANGID such
// as 0x0419), or 0 for a language neutral id or one this table lacks.
int languageCodePage(uint16_t language);

// The language's name in English, e.g. "Russian" or "Chinese (Simplified)",
// or "language 0x0xxx" for one this table lacks.
std::string languageName(uint16_t language);
