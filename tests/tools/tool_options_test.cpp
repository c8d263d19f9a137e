// The one reader of the tools' command lines, and the tools' answers to
// --help and --version through it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tool_options.h"
#include "tool_test_support.h"

namespace {

// The arguments as the reader saw them, one text: "help", "version",
// "NAME=VALUE" for an option, "[OPERAND]" for an operand, or "error: ...".
std::string readBack(const std::vector<const char *> &args)
{
    std::vector<const char *> argv{"tool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ToolArguments read;
    read.operands.push_back("untouched");
    std::string error;
    if (!readToolArguments(static_cast<int>(argv.size()), argv.data(),
                           {{"--code-page", true}, {"--json", false}}, &read, &error)) {
        EXPECT_EQ(read.operands, std::vector<std::string>{"untouched"}) << "refused, yet written";
        return "error: " + error;
    }
    std::string out;
    auto add = [&out](const std::string &word) { out += (out.empty() ? "" : " ") + word; };
    if (read.help)
        add("help");
    if (read.version)
        add("version");
    for (const auto &option : read.options)
        add(option.first + "=" + option.second);
    for (const std::string &operand : read.operands)
        add("[" + operand + "]");
    return out;
}

TEST(ToolOptions, ArgumentsAreReadOneWay)
{
    const struct {
        std::vector<const char *> args;
        const char *read;
    } cases[] = {
        {{}, ""},
        {{"check", "m.dll"}, "[check] [m.dll]"},
        {{"--code-page", "932", "check", "m.dll"}, "--code-page=932 [check] [m.dll]"},
        {{"check", "--json", "m.dll", "--code-page", "65001"},
         "--json= --code-page=65001 [check] [m.dll]"},
        {{"--help"}, "help"},
        {{"-h"}, "help"},
        {{"/?"}, "help"},
        {{"x", "--version"}, "version [x]"},
        {{"-", "-x", "/x"}, "[-] [-x] [/x]"},
        {{"--", "--help", "-h", "--code-page"}, "[--help] [-h] [--code-page]"},
        {{"--code-page", "--json"}, "--code-page=--json"},
        {{"--code-page", ""}, "--code-page="},
        {{"--code-page", "1", "--code-page", "2"}, "--code-page=1 --code-page=2"},
        {{"--colour"}, "error: unknown option --colour"},
        {{"--jsonx"}, "error: unknown option --jsonx"},
        {{"--HELP"}, "error: unknown option --HELP"},
        {{"a", "--code-page"}, "error: --code-page needs a value"},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const char *arg : c.args)
            shown += std::string(" '") + arg + "'";
        SCOPED_TRACE(shown);
        EXPECT_EQ(readBack(c.args), c.read);
    }
}

TEST(ToolOptions, LastValueOfAnOptionCounts)
{
    const char *argv[] = {"tool", "--code-page", "1", "--code-page", "2"};
    ToolArguments read;
    std::string error;
    ASSERT_TRUE(readToolArguments(5, argv, {{"--code-page", true}}, &read, &error));
    ASSERT_NE(read.value("--code-page"), nullptr);
    EXPECT_EQ(*read.value("--code-page"), "2");
    EXPECT_FALSE(read.has("--json"));
}

TEST(ToolOptions, CodePageIsANumberFrom1To65535)
{
    const struct {
        const char *value;
        int codePage;  // 0: refused
    } cases[] = {
        {"932", 932}, {"1", 1},     {"65535", 65535}, {"01252", 1252}, {"0", 0},
        {"65536", 0}, {"99999", 0}, {"100000", 0},    {"", 0},         {"-932", 0},
        {"+932", 0},  {" 932", 0},  {"932x", 0},      {"0x3A4", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        int codePage = -1;
        std::string error;
        const bool read = parseCodePageOption(c.value, &codePage, &error);
        EXPECT_EQ(read, c.codePage != 0);
        if (read) {
            EXPECT_EQ(codePage, c.codePage);
        } else {
            EXPECT_EQ(codePage, -1);
            EXPECT_EQ(error,
                      std::string("--code-page takes a code page number, such as 932, not \"") +
                          c.value + "\"");
        }
    }
}

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun run(const std::string &program, const std::string &arguments)
{
    const auto out = workPath("stdout.txt"), err = workPath("stderr.txt");
    const std::string command =
        "'" + program + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

// Every tool: -h, /? and --help show its usage on the standard output,
// --version its version, each with exit code 0, wherever the option stands.
TEST(ToolOptions, EveryToolAnswersHelpAndVersion)
{
    const struct {
        const char *name, *path, *usage;
    } tools[] = {
        {"cfgrecord", CFGRECORD_PATH, "usage: cfgrecord [--code-page N] encode IN.json OUT.bin"},
        {"cfgmodule", CFGMODULE_PATH, "usage: cfgmodule check MODULE.dll [--code-page N] [--json]"},
    };
    for (const auto &tool : tools) {
        for (const char *help : {"--help", "-h", "'/?'", "decode x.bin --help", "check -h"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + help);
            ToolRun shown = run(tool.path, help);
            EXPECT_EQ(shown.status, 0);
            EXPECT_EQ(shown.err, "");
            EXPECT_EQ(shown.out.rfind(tool.usage, 0), 0u) << shown.out;
        }
        SCOPED_TRACE(tool.name);
        ToolRun version = run(tool.path, "--version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.err, "");
        EXPECT_EQ(version.out, std::string(tool.name) +
                                   " " CFGPAGE_VERSION " (Configuration Page)\n" +
                                   "Copyright (c) 2027 The Configuration Page developers\n"
                                   "MIT License: see LICENSE.txt in the package\n");
        ToolRun unknown = run(tool.path, "--colour");
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.err.rfind(std::string(tool.name) + ": unknown option --colour\n", 0), 0u)
            << unknown.err;
    }
}

}  // namespace
