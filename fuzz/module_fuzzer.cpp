// Feeds arbitrary bytes as a resource module's file through the module
// check: the reader of the headers, sections and resource directory, the
// string blocks, dialog templates and icon groups, and, when the file reads,
// the check of every text, format, row, dialog and the icon in code page
// 1252. libFuzzer's input buffer ends where the file ends, so a read past the
// file is caught.
#include <cstddef>
#include <cstdint>
#include <string>

#include "module_check.h"
#include "module_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<unsigned> dialogs = checkedDialogIds();
    static const std::vector<unsigned> icons = checkedIconIds();
    ModuleContent module;
    std::string problem;
    if (!readModuleContent(data, size, dialogs, icons, &module, &problem)) {
        // A refused file always says why.
        if (problem.empty())
            __builtin_trap();
        return 0;
    }
    checkModule(module, 1252, CharacterRule());
    return 0;
}
