#include "shell/system_characters_win.h"

#include <windows.h>

CharacterRule systemCharacterRule()
{
    CharacterRule rule;
    // The system reports no lead bytes for UTF-8, whose characters take up to
    // four bytes.
    if (GetACP() == CP_UTF8) {
        rule.utf8 = true;
        return rule;
    }
    for (int b = 0; b < 256; ++b)
        rule.leadByte[b] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)) != FALSE;
    return rule;
}
