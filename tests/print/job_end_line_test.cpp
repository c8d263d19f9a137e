#include "print/job_end_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string lineOf(const JobEnd &end)
{
    char line[kJobEndLineSize];
    formatJobEndLine(end, line);
    return line;
}

TEST(JobEndLine, NamesStepPrinterAndWhatTheSystemAnswered)
{
    JobEnd opened{"printer cannot be opened", "Office 2"};
    opened.hasError = true;
    opened.error = 1801;
    JobEnd started{"document cannot be started", "PDF"};
    started.hasResult = true;
    started.result = -1;
    started.hasError = true;
    started.error = 112;
    // The settings' device name fills its 32-byte field without a terminator.
    const char device[32] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a',
                             'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l',
                             'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v'};
    JobEnd differs{"device name differs", "ABC"};
    differs.answered = device;
    differs.answeredSize = sizeof device;
    JobEnd hostile{"printer cannot be opened", "A\nB\"C\\D\x01"};
    // A record message without a whole record; the printer's field is read
    // no further than its size.
    const char field[4] = {'L', 'A', 'S', 'E'};
    JobEnd refused{"no whole record in the message", field};
    refused.printerSize = sizeof field;
    refused.hasBytes = true;
    refused.bytes = 823;

    const struct {
        const char *name;
        JobEnd end;
        const char *line;
    } cases[] = {
        {"error", opened,
         "cfgpage: no page: printer cannot be opened; printer \"Office 2\"; error 1801\n"},
        {"result and error", started,
         "cfgpage: no page: document cannot be started; printer \"PDF\"; result -1; error 112\n"},
        {"device name of a full field", differs,
         "cfgpage: no page: device name differs; printer \"ABC\"; settings' device "
         "\"0123456789abcdefghijklmnopqrstuv\"\n"},
        {"line break, quote and backslash escaped", hostile,
         "cfgpage: no page: printer cannot be opened; printer \"A\\x0AB\\x22C\\x5CD\\x01\"\n"},
        {"bytes of a record message, printer field without a terminator", refused,
         "cfgpage: no page: no whole record in the message; printer \"LASE\"; 823 bytes\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineOf(c.end), c.line);
    }
}

TEST(JobEndLine, LongNameIsCutAndTheLineStaysOneLine)
{
    const std::string name(1000, 'N');
    JobEnd end{"printer cannot be opened", name.c_str()};
    end.hasError = true;
    end.error = 5;
    const std::string line = lineOf(end);
    EXPECT_LT(line.size(), static_cast<size_t>(kJobEndLineSize));
    EXPECT_NE(line.find("NNN...\"; error 5\n"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1);
}

// A line passed on (a debug line read from another process) keeps every byte
// but the control characters, which are written as the line above writes
// them in a name; quotes and backslashes stay, as the utility's own line has
// them.
TEST(JobEndLine, ControlCharactersOfALinePassedOnAreEscaped)
{
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"cfgpage: no page: x; printer \"A\\x0AB\"", "cfgpage: no page: x; printer \"A\\x0AB\""},
        {"\x1b[31mred\r\nnext\x7f", "\\x1B[31mred\\x0D\\x0Anext\\x7F"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\xe9t\xe9", "\xe9t\xe9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(escapeControlCharacters(c.text), c.escaped);
}

}  // namespace
