#include "send_options.h"

#include <cstdlib>
#include <cstring>

const char sendUsage[] =
    "Usage: cfgsend [--utility PATH] [--answer yes|no] [--timeout SECONDS] COMMAND_LINE RECORD\n"
    "       cfgsend --help\n"
    "\n"
    "Starts the configuration page utility with COMMAND_LINE, waits for its main\n"
    "window, hands it the status record in RECORD, and waits until the utility has\n"
    "ended.\n"
    "\n"
    "  COMMAND_LINE       handed to the utility as it stands: printer;module;variant,\n"
    "                     for example \"PDF;C:\\cfg\\cfgpage-en.dll;4\"\n"
    "  RECORD             a file holding the record's 824 bytes, or a JSON description\n"
    "  --utility PATH     the utility to start (default: cfgpage.exe beside cfgsend.exe)\n"
    "  --answer yes|no    answer the print question: yes prints, no declines\n"
    "                     (default: the person at the screen answers)\n"
    "  --timeout SECONDS  how long to wait for the utility's window, and for the\n"
    "                     utility to end once it has handled the record (default 30)\n"
    "  --                 ends the options, for a COMMAND_LINE that begins with --\n"
    "\n"
    "Exit codes:\n"
    "   0  the record was handled and the utility ended with exit code 0\n"
    "   2  bad usage\n"
    "   3  RECORD cannot be opened\n"
    "   4  RECORD is not a record: neither 824 bytes nor a JSON description of one\n"
    "   5  the utility was not found or could not be started\n"
    "   6  no window of the utility within the timeout; the utility was ended\n"
    "   7  the record did not reach the utility's window (also when the utility\n"
    "      ended on its own as it was sent); a utility still running was ended\n"
    "   8  the utility ended before its window appeared\n"
    "   9  the utility did not end within the timeout after the record; it was ended\n"
    "  10  the utility ended with an exit code other than 0\n"
    "Each failure also prints one line on the standard error.\n";

static bool parseSeconds(const char *text, unsigned *seconds)
{
    if (*text < '0' || *text > '9')
        return false;
    char *end = nullptr;
    unsigned long value = strtoul(text, &end, 10);
    if (*end != '\0' || value < 1 || value > 86400)
        return false;
    *seconds = static_cast<unsigned>(value);
    return true;
}

bool parseSendOptions(int argc, char **argv, SendOptions *options, std::string *error)
{
    SendOptions parsed;
    int positional = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        bool isOption = !optionsEnded && strncmp(arg, "--", 2) == 0;
        if (isOption && strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (isOption && strcmp(arg, "--help") == 0) {
            parsed.help = true;
            continue;
        }
        if (isOption) {
            const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
            if (strcmp(arg, "--utility") != 0 && strcmp(arg, "--answer") != 0 &&
                strcmp(arg, "--timeout") != 0) {
                *error = std::string("unknown option ") + arg;
                return false;
            }
            if (value == nullptr) {
                *error = std::string(arg) + " needs a value";
                return false;
            }
            ++i;
            if (strcmp(arg, "--utility") == 0) {
                if (*value == '\0') {
                    *error = "--utility needs a path";
                    return false;
                }
                parsed.utility = value;
            } else if (strcmp(arg, "--answer") == 0) {
                if (strcmp(value, "yes") == 0)
                    parsed.answer = Answer::yes;
                else if (strcmp(value, "no") == 0)
                    parsed.answer = Answer::no;
                else {
                    *error = std::string("--answer takes yes or no, not ") + value;
                    return false;
                }
            } else if (!parseSeconds(value, &parsed.timeoutSeconds)) {
                *error = std::string("--timeout takes whole seconds from 1 to 86400, not ") + value;
                return false;
            }
            continue;
        }
        if (positional == 0)
            parsed.commandLine = arg;
        else if (positional == 1)
            parsed.recordPath = arg;
        ++positional;
    }
    if (!parsed.help && positional != 2) {
        *error = positional < 2 ? "COMMAND_LINE and RECORD are both needed"
                                : "too many arguments: only COMMAND_LINE and RECORD are taken";
        return false;
    }
    *options = parsed;
    return true;
}
