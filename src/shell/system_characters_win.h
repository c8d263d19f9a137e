// The character rule of the system's ANSI code page, in which the utility
// reads and draws every text.
#pragma once

#include "content/character_rule.h"

// Asks the system which code page it reads texts in: UTF-8 (65001), or else,
// byte by byte, which bytes start a two-byte character; in a single-byte code
// page there are none.
CharacterRule systemCharacterRule();
