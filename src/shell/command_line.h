// Splitting the utility's command line: printer name, resource module path and
// model variant, separated by ";".
#pragma once

#include <cstdint>

#include "content/page_job.h"

// Copies `commandLine` into `buffer` (zero-filled first; a longer line is cut to
// kCommandBufferSize - 1 bytes, or less where that would part a character
// under `characters`) and splits it in place on ";". Leading
// separators are skipped, a run of separators counts as one, and each token is
// ended by a terminator written over the separator that follows it; tokens
// keep their spaces.
//   token 1 -> copied into `printer` (kCommandBufferSize bytes)
//   token 2 -> moved to the start of `buffer`
//   token 3 -> decimal number into `*variant`
// Fields whose token is missing are left as they were. Afterwards the text at
// the start of `buffer` is the module path: token 2, or, when there is none,
// what the split left there (the line up to the end of token 1).
void splitCommandLine(const char *commandLine, char (&buffer)[kCommandBufferSize],
                      char (&printer)[kCommandBufferSize], int32_t *variant,
                      const CharacterRule &characters);
