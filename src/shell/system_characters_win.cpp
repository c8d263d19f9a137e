#include "shell/system_characters_win.h"

#include <windows.h>

CharacterRule systemCharacterRule()
{
    CharacterRule rule;
    for (int b = 0; b < 256; ++b)
        rule.leadByte[b] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)) != FALSE;
    return rule;
}
