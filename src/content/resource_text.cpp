#include "content/resource_text.h"

#include <cstring>

static StringLoader stringLoader = nullptr;

void setStringLoader(StringLoader loader)
{
    stringLoader = loader;
}

int loadResourceString(unsigned id, char *buffer, int limit)
{
    if (buffer == nullptr || limit < 1)
        return 0;
    buffer[0] = '\0';
    if (stringLoader == nullptr)
        return 0;
    int count = stringLoader(id, buffer, limit);
    // Whatever the loader reports, the text ends inside the buffer.
    if (count < 0)
        count = 0;
    if (count > limit - 1)
        count = limit - 1;
    buffer[count] = '\0';
    return static_cast<int>(std::strlen(buffer));
}
