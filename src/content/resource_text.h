// Every text the user sees comes from the resource module's string table. It
// is read through one function with an explicit limit: on Windows the source
// is the module's string table read with LoadStringA, in native tests an
// in-memory table.
#pragma once

#include <cstddef>

#include "content/character_rule.h"

// Where the texts come from, and the rule of the code page they come in: the
// rule is the run's, held by its maker, which outlives the source; without
// one every byte is a character.
class TextSource {
public:
    explicit TextSource(const CharacterRule *characters = nullptr) : characters_(characters) {}
    virtual ~TextSource() {}
    // Copies string `id` into `buffer`, at most `limit` - 1 bytes, and
    // terminates it. Returns the number of bytes copied; a missing string
    // gives 0 and an empty text.
    virtual int loadString(unsigned id, char *buffer, int limit) const = 0;

    // Where a text of the source that goes on past `limit` bytes may be cut:
    // CharacterRule::cut under the source's rule.
    size_t cut(const char *text, size_t limit) const
    {
        return characters_ != nullptr ? characters_->cut(text, limit) : limit;
    }

private:
    const CharacterRule *characters_;
};

// Reads string `id` from `source` with the given limit (bytes including the
// terminator). With no source, or a missing string, the text is empty. A text
// that fills the buffer may have been cut there: it ends between two
// characters of the source's code page. `limit` below 1 writes nothing and
// returns 0. Returns the text's length.
int loadResourceString(const TextSource *source, unsigned id, char *buffer, int limit);

// The same into a fixed buffer, whose size is the limit.
template <int N>
int loadResourceString(const TextSource *source, unsigned id, char (&buffer)[N])
{
    return loadResourceString(source, id, buffer, N);
}
