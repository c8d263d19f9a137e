#include "shell/command_line.h"

#include <cstring>

#include "content/text_format.h"

// Finds the next token at or after `*cursor`, terminates it and moves the
// cursor past it. Returns null when only separators remain.
static char *nextToken(char **cursor)
{
    char *p = *cursor;
    while (*p == ';')
        ++p;
    if (*p == '\0') {
        *cursor = p;
        return nullptr;
    }
    char *token = p;
    while (*p != '\0' && *p != ';')
        ++p;
    if (*p == ';')
        *p++ = '\0';
    *cursor = p;
    return token;
}

void splitCommandLine(const char *commandLine, char (&buffer)[kCommandBufferSize],
                      char (&printer)[kCommandBufferSize], int32_t *variant,
                      const CharacterRule &characters)
{
    // ";" is never the second byte of a character, so the split needs no rule.
    copyText(buffer, sizeof buffer, commandLine, SIZE_MAX, characters);

    char *cursor = buffer;
    char *token = nextToken(&cursor);
    if (token == nullptr)
        return;
    std::memset(printer, 0, sizeof printer);
    std::memcpy(printer, token, std::strlen(token));  // a token never exceeds the buffer

    token = nextToken(&cursor);
    if (token == nullptr)
        return;
    std::memmove(buffer, token, std::strlen(token) + 1);  // overlaps its source

    token = nextToken(&cursor);
    if (token == nullptr)
        return;
    *variant = parseDecimal(token);
}
