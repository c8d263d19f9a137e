// Every text the user sees comes from the resource module's string table.
// It is read through one function with an explicit limit: on Windows the
// loader is LoadStringA on the resource module, in native tests an in-memory
// string table.
#pragma once

#include <cstddef>

// Copies string `id` into `buffer`, at most `limit` - 1 characters, and
// terminates it. Returns the number of characters copied; a missing string
// gives 0 and an empty text.
typedef int (*StringLoader)(unsigned id, char *buffer, int limit);

void setStringLoader(StringLoader loader);

// Reads string `id` with the given limit (characters including the
// terminator). With no loader, or a missing string, the text is empty.
// `limit` below 1 writes nothing and returns 0.
int loadResourceString(unsigned id, char *buffer, int limit);
