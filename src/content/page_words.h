// The page's fixed words that a module may translate: the word beside the
// duplex rows, the file list's three headers, the default source's tray
// format and the two paper suffixes. Each has a string of its own; a module
// that lacks it shows the English word the utility holds, so that a module
// made without these strings prints as it always did. One rule for the
// utility and the module check.
#pragma once

#include "content/layout_table.h"

class TextSource;

// The word beside the duplex rows is read as the row labels beside it are;
// the file list's headers as the file kind words below them (kFileHeaderSize,
// with the value words' limits).
enum { kDuplexWordSize = kLabelSize };

// The English word the utility holds for page word `id`, or null when `id`
// is not one of them.
const char *heldPageWord(unsigned id);

// Page word `id` from `source`, read with `limit` (bytes with the terminator)
// and cut as a text of the source; without it in the source (missing or
// empty), the held word. Returns the text's length.
int loadPageWord(const TextSource *source, unsigned id, char *out, int limit);

template <int N>
int loadPageWord(const TextSource *source, unsigned id, char (&out)[N])
{
    return loadPageWord(source, id, out, N);
}
