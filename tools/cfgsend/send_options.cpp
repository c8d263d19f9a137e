/*
 * Turns cfgsend's arguments into one SendOptions and holds the text that --help prints.
 * readToolArguments first splits argv into options and operands; then each option's value is
 * checked, the timeout by parseSeconds, and last the number of operands. Everything is gathered in
 * a local SendOptions that is copied to the caller only after the last check, so a failure leaves
 * the caller's struct unchanged. Settings not given keep the defaults of the struct's own
 * initializers, among them code page 0, which main replaces with the system's.
 */
#include "send_options.h"

#include <cstdlib>

#include "tool_options.h"

// The default of 30 seconds repeats SendOptions::timeoutSeconds and the exit codes repeat what
// main returns; nothing ties them together, so they have to be changed in both places.
const char sendUsage[] =
    "Usage: cfgsend [--utility PATH] [--answer yes|no] [--timeout SECONDS]\n"
    "               [--code-page N] [--verbose] COMMAND_LINE RECORD\n"
    "       cfgsend --help | --version\n"
    "\n"
    "Starts the configuration page utility with COMMAND_LINE, waits for its main\n"
    "window, hands it the status record in RECORD, and waits until the utility has\n"
    "ended.\n"
    "\n"
    "  COMMAND_LINE       handed to the utility as it stands: printer;module;variant,\n"
    "                     for example \"PDF;C:\\cfg\\cfgpage-en.dll;4\"\n"
    "  RECORD             a file holding the record's 824 bytes, or a JSON description;\n"
    "                     - reads it from the standard input\n"
    "  --utility PATH     the utility to start (default: cfgpage.exe beside cfgsend.exe)\n"
    "  --answer yes|no    answer the print question: yes prints, no declines\n"
    "                     (default: the person at the screen answers)\n"
    "  --timeout SECONDS  how long the start may take until the utility's window is\n"
    "                     there, and the utility may take to end once the question\n"
    "                     is answered (default 30, safe under Wine, where a window\n"
    "                     takes 0.3 to 10 s). The person's answer is not bounded:\n"
    "                     Ctrl+C cancels (the question is answered Cancel)\n"
    "  --code-page N      the Windows code page of a JSON record's texts (default:\n"
    "                     this system's ANSI code page, which the utility reads in)\n"
    "  --verbose          after the utility has ended, prints on the standard error\n"
    "                     what it wrote on the system's debug output, one line each\n"
    "                     (why no page came out); while a debug viewer or debugger\n"
    "                     reads that output, says so instead\n"
    "  --                 ends the options, for a COMMAND_LINE that begins with --\n"
    "  --help, -h, /?     shows this text; --version shows the version\n"
    "\n"
    "Exit codes:\n"
    "   0  the page was printed (the utility ended its document)\n"
    "   2  bad usage\n"
    "   3  RECORD cannot be opened\n"
    "   4  RECORD is not a record: neither 824 bytes nor a JSON description of one\n"
    "      (a text that the code page cannot hold is named with its character)\n"
    "   5  the utility was not found or could not be started\n"
    "   6  no window of the utility within the timeout; the utility was ended\n"
    "   7  the utility did not take the record (its window was gone, or it ended\n"
    "      on its own before the record arrived); a utility still running was ended\n"
    "   8  the utility ended before its window appeared\n"
    "   9  the utility did not end within the timeout after the answer, or stopped\n"
    "      answering messages for 10 s while it asked; it was ended\n"
    "  10  the utility ended with an exit code other than 0\n"
    "  11  the print question was answered no: nothing printed\n"
    "  12  not printed: a step of the job failed (the line says which)\n"
    "  13  the utility's start-up failed (the line has its box's words)\n"
    "  14  cancelled (Ctrl+C)\n"
    "  15  cfgsend ran out of memory\n"
    "Each code but 0 also prints one line on the standard error.\n";

// Accepts a plain decimal number from 1 to 86400 and leaves `*seconds` alone otherwise: "30"
// passes, while "0", "30s" and "" are refused.
static bool parseSeconds(const std::string &text, unsigned *seconds)
{
    // strtoul by itself would skip leading blanks and take a sign, and a negative number wraps
    // around: where unsigned long has 32 bits, "-4294967295" becomes 1 and would pass the range
    // test. Requiring a digit first rules this out.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char *end = nullptr;
    unsigned long value = strtoul(text.c_str(), &end, 10);
    // `end` must have reached the terminator, so "1.5" fails at the point. A number too large for
    // unsigned long comes back as ULONG_MAX, which the upper limit refuses, so errno needn't be
    // consulted.
    if (*end != '\0' || value < 1 || value > 86400)
        return false;
    *seconds = static_cast<unsigned>(value);
    return true;
}

bool parseSendOptions(int argc, char **argv, SendOptions *options, std::string *error)
{
    ToolArguments args;
    // The flag says whether the option takes a value. A new option needs an entry here and a
    // branch of its own in the loop below, or it would fall into the last branch and be parsed as
    // a code page.
    if (!readToolArguments(argc, argv,
                           {{"--utility", true},
                            {"--answer", true},
                            {"--timeout", true},
                            {"--code-page", true},
                            {"--verbose", false}},
                           &args, error))
        return false;
    SendOptions parsed;
    parsed.help = args.help;
    parsed.version = args.version;
    for (const auto &option : args.options) {
        const std::string &name = option.first, &value = option.second;
        if (name == "--utility") {
            // An empty path in SendOptions stands for the default utility. Without this test,
            // `--utility ""`, say from an unset script variable, would quietly start that one.
            if (value.empty()) {
                *error = "--utility needs a path";
                return false;
            }
            parsed.utility = value;
        } else if (name == "--answer") {
            // The comparison is exact, so "YES" is refused. Answer::person has no word of its own:
            // it is what remains when the option is left out.
            if (value == "yes")
                parsed.answer = Answer::yes;
            else if (value == "no")
                parsed.answer = Answer::no;
            else {
                *error = "--answer takes yes or no, not " + value;
                return false;
            }
        } else if (name == "--timeout") {
            if (!parseSeconds(value, &parsed.timeoutSeconds)) {
                *error = "--timeout takes whole seconds from 1 to 86400, not " + value;
                return false;
            }
        } else if (name == "--verbose") {
            parsed.verbose = true;
        } else if (!parseCodePageOption(value, &parsed.codePage, error)) {
            // --code-page is the one listed name without a test above, so it ends up in this
            // branch. parseCodePageOption was handed `error` itself, which is why no message is
            // set here.
            return false;
        }
    }
    const size_t positional = args.operands.size();
    // With --help or --version the operands may be missing or too many, since main prints and
    // leaves before it uses them.
    if (!parsed.help && !parsed.version && positional != 2) {
        *error = positional < 2 ? "COMMAND_LINE and RECORD are both needed"
                                : "too many arguments: only COMMAND_LINE and RECORD are taken";
        return false;
    }
    // The count has to be tested again, because a run with --help or --version gets here with
    // fewer than two operands, and indexing would then go past the end.
    if (positional >= 1)
        parsed.commandLine = args.operands[0];
    if (positional >= 2)
        parsed.recordPath = args.operands[1];
    *options = parsed;
    return true;
}
