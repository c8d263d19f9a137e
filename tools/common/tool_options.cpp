#include "tool_options.h"

#include <cstdlib>
#include <cstring>

bool ToolArguments::has(const char *name) const
{
    return value(name) != nullptr;
}

const std::string *ToolArguments::value(const char *name) const
{
    const std::string *found = nullptr;
    for (const auto &option : options) {
        if (option.first == name)
            found = &option.second;
    }
    return found;
}

bool readToolArguments(int argc, const char *const *argv, std::initializer_list<OptionSpec> specs,
                       ToolArguments *out, std::string *error)
{
    ToolArguments read;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (optionsEnded) {
            read.operands.push_back(arg);
            continue;
        }
        if (std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0 ||
            std::strcmp(arg, "/?") == 0) {
            read.help = true;
            continue;
        }
        if (std::strcmp(arg, "--version") == 0) {
            read.version = true;
            continue;
        }
        if (std::strncmp(arg, "--", 2) != 0) {
            read.operands.push_back(arg);
            continue;
        }
        const OptionSpec *spec = nullptr;
        for (const OptionSpec &candidate : specs) {
            if (std::strcmp(arg, candidate.name) == 0)
                spec = &candidate;
        }
        if (spec == nullptr) {
            *error = std::string("unknown option ") + arg;
            return false;
        }
        if (!spec->takesValue) {
            read.options.emplace_back(arg, std::string());
            continue;
        }
        if (i + 1 >= argc) {
            *error = std::string(arg) + " needs a value";
            return false;
        }
        read.options.emplace_back(arg, argv[++i]);
    }
    *out = std::move(read);
    return true;
}

bool parseCodePageOption(const std::string &value, int *codePage, std::string *error)
{
    const bool digits = !value.empty() && value.size() <= 5 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const long number = digits ? std::strtol(value.c_str(), nullptr, 10) : 0;
    if (number < 1 || number > 65535) {
        *error = "--code-page takes a code page number, such as 932, not \"" + value + "\"";
        return false;
    }
    *codePage = static_cast<int>(number);
    return true;
}

std::string versionText(const char *tool)
{
    return std::string(tool) + " " CFGPAGE_VERSION " (Configuration Page)\n"
                               "Copyright (c) 2027 The Configuration Page developers\n"
                               "MIT License: see LICENSE.txt in the package\n";
}
