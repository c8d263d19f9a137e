#include "content/page_words.h"

#include <cstring>

#include "content/resource_text.h"
#include "resource_ids.h"

namespace {

struct HeldWord {
    unsigned id;
    const char *word;
};

const HeldWord kHeldWords[] = {
    {IDS_DUPLEX_WORD, "Duplex"},         {IDS_FILE_ID_HEADER, "ID"},
    {IDS_FILE_NAME_HEADER, "File Name"}, {IDS_FILE_CONTENTS_HEADER, "Contents"},
    {IDS_TRAY_FORMAT, "Tray %d"},        {IDS_PAPER_SUFFIX_SE, "(SE)"},
    {IDS_PAPER_SUFFIX_LE, "(LE)"},
};

}  // namespace

const char *heldPageWord(unsigned id)
{
    for (const HeldWord &held : kHeldWords)
        if (held.id == id)
            return held.word;
    return nullptr;
}

int loadPageWord(const TextSource *source, unsigned id, char *out, int limit)
{
    if (out == nullptr || limit < 1)
        return 0;
    const int length = loadResourceString(source, id, out, limit);
    if (length > 0)
        return length;
    const char *held = heldPageWord(id);
    if (held == nullptr)
        return 0;
    // The held words are ASCII and shorter than any limit they are read with.
    std::strncpy(out, held, static_cast<size_t>(limit) - 1);
    out[limit - 1] = '\0';
    return static_cast<int>(std::strlen(out));
}
