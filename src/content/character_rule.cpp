#include "content/character_rule.h"

size_t CharacterRule::cut(const char *text, size_t limit) const
{
    size_t at = 0;
    while (at < limit) {
        const size_t size = isLeadByte(text[at]) ? 2 : 1;
        if (at + size > limit)
            break;  // its second byte lies past the cut
        at += size;
    }
    return at;
}
