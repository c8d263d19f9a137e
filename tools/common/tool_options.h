// The command line of a tool (cfgsend, cfgrecord, cfgmodule), read one way for
// all of them. Window-free.
//
// An argument that begins with "--" is an option: one of the tool's own, alone
// or followed by its value as the next argument, or one that every tool takes:
// "--help" (also "-h" and "/?") and "--version". "--" ends the options: every
// later argument is an operand, even one that begins with "--". Every other
// argument is an operand, "-" among them (standard input, where a tool reads
// one). Options may stand before, between and after the operands.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct OptionSpec {
    const char *name;  // "--code-page"
    bool takesValue;
};

struct ToolArguments {
    bool help = false;
    bool version = false;
    std::vector<std::pair<std::string, std::string>> options;  // as given, in order
    std::vector<std::string> operands;

    bool has(const char *name) const;
    // The value of the last `name` given, or null when it was not given.
    const std::string *value(const char *name) const;
};

// Reads argv[1..argc-1] against the tool's own options. On failure returns
// false with a one-line reason in `error` ("unknown option --x", "--code-page
// needs a value") and leaves `out` untouched.
bool readToolArguments(int argc, const char *const *argv, std::initializer_list<OptionSpec> specs,
                       ToolArguments *out, std::string *error);

// The value of --code-page: a number of 1 to 65535, digits only. False with a
// one-line reason in `error` otherwise (whether the platform knows the code
// page is the tool's own check).
bool parseCodePageOption(const std::string &value, int *codePage, std::string *error);

// What --version prints: "TOOL VERSION (Configuration Page)", the copyright
// and the licence, each line with its line end.
std::string versionText(const char *tool);
