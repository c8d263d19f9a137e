#include "content/resource_text.h"

#include <cstring>

int loadResourceString(const TextSource *source, unsigned id, char *buffer, int limit)
{
    if (buffer == nullptr || limit < 1)
        return 0;
    buffer[0] = '\0';
    if (source == nullptr)
        return 0;
    int count = source->loadString(id, buffer, limit);
    // Whatever the source reports, the text ends inside the buffer.
    if (count < 0)
        count = 0;
    if (count > limit - 1)
        count = limit - 1;
    // A source that cuts bytes may have parted a character at the limit.
    if (count == limit - 1)
        count = static_cast<int>(source->cut(buffer, static_cast<size_t>(count)));
    buffer[count] = '\0';
    return static_cast<int>(std::strlen(buffer));
}
