#include "content/string_table.h"

#include <cstring>

#include "content/resource_text.h"

static const StringTable *activeTable = nullptr;

// Behaves like the system's string loader: at most limit - 1 characters, always
// terminated, the count copied as the result; a missing id gives 0.
static int loadTableString(unsigned id, char *buffer, int limit)
{
    if (buffer == nullptr || limit < 1)
        return 0;
    buffer[0] = '\0';
    if (activeTable == nullptr)
        return 0;
    auto it = activeTable->find(id);
    if (it == activeTable->end())
        return 0;
    size_t count = it->second.size();
    if (count > static_cast<size_t>(limit - 1))
        count = static_cast<size_t>(limit - 1);
    std::memcpy(buffer, it->second.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

void useStringTable(const StringTable *table)
{
    activeTable = table;
    setStringLoader(table != nullptr ? loadTableString : nullptr);
}
