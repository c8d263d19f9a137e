// The English module's resource script is the translators' template (it ships
// in the package's language kit): every string carries a comment with the
// bytes it may take and, for a format, the arguments the utility fills it
// with. Those comments must say what the utility's own rules say.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "resource_ids.h"

namespace {

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::map<std::string, unsigned> resourceIds()
{
    std::map<std::string, unsigned> ids;
    const std::string header = readFile(CFGPAGE_SOURCE_DIR "/resources/resource_ids.h");
    const std::regex define(R"(#define\s+(\w+)\s+(\d+))");
    for (std::sregex_iterator i(header.begin(), header.end(), define), end; i != end; ++i)
        ids[(*i)[1]] = static_cast<unsigned>(std::stoul((*i)[2]));
    return ids;
}

std::string describe(const FormatArg &argument)
{
    if (argument.kind == FormatArg::Number)
        return "a number up to " + std::to_string(argument.number);
    return std::string("a text like \"") + argument.text + "\"";
}

// What the comment of string `id` must say.
std::string expectedComment(const TextRule *rule)
{
    if (rule == nullptr)
        return "at most " + std::to_string(static_cast<int>(kLabelSize) - 1) + " bytes";
    if (rule->arguments.empty())
        return "at most " + std::to_string(rule->placeBytes) + " bytes";
    std::string arguments;
    for (const FormatArg &argument : rule->arguments)
        arguments += (arguments.empty() ? "" : ", ") + describe(argument);
    return "format, at most " + std::to_string(rule->placeBytes) +
           " bytes; arguments: " + arguments + "; filled at most " +
           std::to_string(rule->filledBytes) + " bytes";
}

TEST(ModuleTemplate, EveryStringSaysItsLimitAndArgumentsAsTheRulesDo)
{
    const std::map<std::string, unsigned> ids = resourceIds();
    ASSERT_FALSE(ids.empty());
    const std::string script = readFile(CFGPAGE_SOURCE_DIR "/resources/en/cfgpage-en.rc");
    ASSERT_FALSE(script.empty());

    const std::regex line(R"(^\s*(IDS_\w+)(?:\s*\+\s*(\d+))?\s*,\s*"(?:[^"]|"")*"\s*(.*)$)");
    const std::regex comment(R"(^/\*\s*(.*?)\s*\*/$)");
    std::set<unsigned> seen;
    std::istringstream lines(script);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (!std::regex_match(text, match, line))
            continue;
        SCOPED_TRACE(text);
        const auto name = ids.find(match[1]);
        ASSERT_NE(name, ids.end()) << "unknown id";
        const unsigned id = name->second + (match[2].matched ? std::stoul(match[2]) : 0);
        seen.insert(id);
        const std::string rest = match[3];
        std::smatch said;
        ASSERT_TRUE(std::regex_match(rest, said, comment)) << "no comment with the limit";
        const bool label = id >= IDS_ROW_LABEL_FIRST &&
                           id <= IDS_ROW_LABEL_FIRST + (IDS_LAYOUT_ROW_LAST - IDS_LAYOUT_ROW_FIRST);
        const TextRule *rule = findTextRule(id);
        ASSERT_TRUE(label || rule != nullptr) << "string " << id << " has no rule";
        const std::string saying = said[1];
        const std::string expected = expectedComment(label ? nullptr : rule);
        // Paper words, file kinds and labels name themselves first.
        EXPECT_TRUE(saying == expected || (saying.size() > expected.size() &&
                                           saying.compare(saying.size() - expected.size() - 2,
                                                          std::string::npos, ", " + expected) == 0))
            << "says \"" << saying << "\", the rules say \"" << expected << "\"";
    }
    for (const TextRule &rule : moduleTextRules())
        EXPECT_TRUE(seen.count(rule.id))
            << "string " << rule.id << " (" << rule.what << ") is missing from the template";
}

}  // namespace
