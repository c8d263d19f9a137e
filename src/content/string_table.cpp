#include "content/string_table.h"

#include <cstring>

int TableTexts::loadString(unsigned id, char *buffer, int limit) const
{
    if (buffer == nullptr || limit < 1)
        return 0;
    buffer[0] = '\0';
    auto it = table_.find(id);
    if (it == table_.end())
        return 0;
    size_t count = it->second.size();
    if (count > static_cast<size_t>(limit - 1))
        count = static_cast<size_t>(limit - 1);
    std::memcpy(buffer, it->second.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
