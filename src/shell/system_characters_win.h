// The lead bytes of the system's ANSI code page, in which the utility reads
// and draws every text.
#pragma once

#include "content/character_rule.h"

// Asks the system, byte by byte, which bytes start a two-byte character of the
// ANSI code page; in a single-byte code page there are none.
CharacterRule systemCharacterRule();
