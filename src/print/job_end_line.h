// The one line the print job writes to the system's debug output where it ends
// without a page: which step, the printer, and what the system answered.
// Window-free.
#pragma once

#include <cstddef>
#include <string>

struct JobEnd {
    const char *step;                              // what failed, in a few words
    const char *printer;                           // the printer name the job used
    size_t printerSize = static_cast<size_t>(-1);  // its field's size, where it has one
    // Bytes of a record message that held no whole record.
    bool hasBytes = false;
    unsigned long bytes = 0;
    // The call's own result, where it says more than failure.
    bool hasResult = false;
    long result = 0;
    // The system's error code (the thread's last error), where there is one.
    bool hasError = false;
    unsigned long error = 0;
    // A name the system answered with (the settings' device name), or null.
    const char *answered = nullptr;
    size_t answeredSize = 0;  // its field's size: it need not end in a terminator
};

enum : size_t { kJobEndLineSize = 512 };

// Writes the line, ending in a line feed, into `line`:
//   cfgpage: no page: printer cannot be opened; printer "X"; error 1801
//   cfgpage: no page: document cannot be started; printer "X"; result -1; error 112
//   cfgpage: no page: device name differs; printer "X"; settings' device "Y"
//   cfgpage: no page: no whole record in the message; printer "X"; 100 bytes
// Names are written byte for byte in the system's code page; a control
// character or a quote in one is written as \xNN, so that the line stays one
// line. A name too long for the line is cut and ends in "...".
void formatJobEndLine(const JobEnd &end, char (&line)[kJobEndLineSize]);

// `text` with each control character (below 0x20, and 0x7F) written as \xNN,
// as the line above writes them in a name: what passes such a line on to a
// terminal or a log keeps it one line, without the terminal's escapes.
std::string escapeControlCharacters(const std::string &text);
