// A module that the check finds nothing wrong with: every text the utility
// reads, short and with the conversions its arguments need, every row on the
// page with its label, the three dialogs with their controls, the icon.
#pragma once

#include <string>

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "module_content.h"
#include "resource_ids.h"

inline std::u16string utf16(const std::string &ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

inline ModuleContent cleanModule()
{
    ModuleContent module;
    for (const TextRule &rule : moduleTextRules()) {
        std::string text = "Text";
        if (!rule.arguments.empty()) {
            text = "";
            for (const FormatArg &arg : rule.arguments)
                text += arg.kind == FormatArg::Number ? "%d " : "%s ";
        }
        module.strings[rule.id] = utf16(text);
    }
    for (int n = 0; n < kLoadedRowCount; ++n) {
        if (!isRowRead(n))
            continue;
        const int shown = isRowDrawable(n) ? 1 : 0;
        module.strings[kFirstRowString + n] =
            utf16(std::to_string(shown) + ", " + std::to_string(IDS_ROW_LABEL_FIRST + n) +
                  ", 0, 80, " + std::to_string(100 + 5 * n) + ", 1, 0, 0");
        module.strings[IDS_ROW_LABEL_FIRST + n] = utf16("Label " + std::to_string(n));
    }
    const uint32_t visible = 0x10000000;
    // The dialogs' places and font as the project's modules have them.
    const DialogFont font = {u"MS Shell Dlg", 8, 400, false};
    module.dialogs[IDD_WAIT] =
        DialogTemplate{visible, {{IDC_MESSAGE, 0x82, u"", 0x1, 10, 16, 170, 18}}, font};
    module.dialogs[IDD_CONFIRM] = DialogTemplate{0,
                                                 {{IDC_MESSAGE, 0x82, u"", 0x0, 12, 12, 186, 26},
                                                  {kOkButton, 0x80, u"", 0x1, 92, 48, 50, 14},
                                                  {kCancelButton, 0x80, u"", 0x0, 148, 48, 50, 14}},
                                                 font};
    module.dialogs[IDD_PRINTING] =
        DialogTemplate{visible, {{IDC_MESSAGE, 0, u"STATIC", 0x1, 10, 16, 170, 18}}, font};
    module.iconGroups[IDI_APP] = IconGroup{2, {}};
    return module;
}
