// How a line meant for people writes a byte that would break it or reach a
// terminal as a command: control characters, DEL, the quote and the
// backslash are written as \xNN, every other byte as it is. The job's end
// line and the tools' reports of texts they did not write follow this one
// rule. Window-free.
#pragma once

#include <cstddef>

// Whether `c` is written as \xNN.
bool isEscapedInLine(unsigned char c);

// Writes "\xNN" for `c`, with its terminator, into `out`.
void escapeForLine(unsigned char c, char (&out)[5]);
