// cfgmodule: checks a resource module before it ships, reading the module's
// file itself (no system loader), so that it runs on any platform.
//
//   cfgmodule check MODULE.dll [--code-page N] [--json]
//   cfgmodule --help | --version
//
// Exit codes: 0 no problems, 1 problems found, 2 the module is unreadable or
// the command is wrong.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "code_page.h"
#include "language_code_page.h"
#include "module_check.h"
#include "module_content.h"
#include "page_fit.h"
#include "tool_options.h"

namespace {

enum { kClean = 0, kProblems = 1, kUnreadable = 2 };

// No resource module comes near this; a larger file is refused unread.
const size_t kLargestModule = 64u << 20;

// The findings a report lists; the summary counts them all. A module has
// some 150 texts: a report that lists more says nothing a translator could
// act on one by one, and a hostile module would make it endless.
const size_t kListedFindings = 200;

const char kUsage[] =
    "usage: cfgmodule check MODULE.dll [--code-page N] [--json]\n"
    "       cfgmodule --help | --version\n"
    "\n"
    "Checks a resource module of the Configuration Page utility: the strings the\n"
    "page, the dialogs and the error box use (present, within their byte limits\n"
    "in code page N, formats that take what the utility passes them, layout rows\n"
    "that parse and stand on the page), dialogs 102, 103 and 104 with their\n"
    "controls, and the window icon 101. Reads the module's file itself. Measures\n"
    "each text at its place on the printed page (A4, 300 dpi) with the page's\n"
    "fonts: on Windows the system's, elsewhere Liberation Sans (metric-compatible\n"
    "with Arial) through FreeType; a text that runs past the page's frame or into\n"
    "another text is a problem. Measures each dialog's message in its text\n"
    "control with the dialog's font: a message that needs more lines than the\n"
    "control shows is a problem. Texts that look like UTF-8 read in another code\n"
    "page (a script saved as UTF-8 without its code page pragma) are a problem.\n"
    "\n"
    "  --code-page N  the Windows code page the module's texts are read in:\n"
    "                 1252 for Western European languages, 1250 for Central\n"
    "                 European, 1251 for Cyrillic, 932 for Japanese, 936 for\n"
    "                 Chinese (Simplified), 949 for Korean, 65001 for a system\n"
    "                 that runs in UTF-8. Without it, the code page of the\n"
    "                 module's language (the language of its strings), 1252 for\n"
    "                 a language neutral module\n"
    "  --json         the findings as one JSON object\n"
    "\n"
    "Prints the code page when the module's language chose it, the fonts\n"
    "measured with, one line a problem, with the resource and its id, then one\n"
    "line a note (a page word the module leaves out, which the page shows in\n"
    "English: not a problem), then a summary.\n"
    "Exit codes: 0 no problems, 1 problems found, 2 the module is unreadable or\n"
    "the command is wrong.\n";

int usage(const std::string &problem)
{
    std::fprintf(stderr, "cfgmodule: %s\n\n%s", problem.c_str(), kUsage);
    return kUnreadable;
}

// The file's name without its folders.
std::string baseName(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool readFile(const std::string &path, std::vector<uint8_t> *data, std::string *problem)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *problem = "cannot be opened";
        return false;
    }
    data->clear();
    uint8_t chunk[65536];
    size_t n;
    bool tooLarge = false;
    while (!tooLarge && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        data->insert(data->end(), chunk, chunk + n);
        tooLarge = data->size() > kLargestModule;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge)
        *problem = "is larger than 64 MiB, which no resource module is";
    else if (failed)
        *problem = "cannot be read";
    return !tooLarge && !failed;
}

std::string dumped(const nlohmann::ordered_json &value)
{
    return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

int run(int argc, char **argv)
{
    ToolArguments args;
    std::string error;
    if (!readToolArguments(argc, argv, {{"--code-page", true}, {"--json", false}}, &args, &error))
        return usage(error);
    if (args.help) {
        std::fputs(kUsage, stdout);
        return kClean;
    }
    if (args.version) {
        std::fputs(versionText("cfgmodule").c_str(), stdout);
        return kClean;
    }
    const std::vector<std::string> &operands = args.operands;
    if (operands.empty() || operands[0] != "check")
        return usage(operands.empty() ? "no command" : "unknown command \"" + operands[0] + "\"");
    if (operands.size() > 2)
        return usage("unexpected argument \"" + operands[2] + "\"");
    if (operands.size() < 2)
        return usage("no module named");
    const std::string &path = operands[1];
    const bool json = args.has("--json");
    int codePage = kDefaultCodePage;
    const std::string *given = args.value("--code-page");
    if (given != nullptr && !parseCodePageOption(*given, &codePage, &error))
        return usage(error);

    const std::string name = baseName(path);
    std::vector<uint8_t> data;
    std::string problem;
    ModuleContent module;
    if (!readFile(path, &data, &problem) ||
        !readModuleContent(data.data(), data.size(), checkedDialogIds(), checkedIconIds(), &module,
                           &problem)) {
        std::fprintf(stderr, "cfgmodule: %s: unreadable: %s\n", path.c_str(), problem.c_str());
        if (json) {
            const nlohmann::ordered_json out = {
                {"module", name}, {"codePage", codePage}, {"unreadable", problem}};
            std::printf("%s\n", dumped(out).c_str());
        }
        return kUnreadable;
    }

    // Without --code-page, the code page of the module's own language.
    std::string codePageFrom = "option";
    std::string languageLine;
    if (given == nullptr) {
        char id[8];
        std::snprintf(id, sizeof id, "0x%04X", static_cast<unsigned>(module.language));
        const int ofLanguage = languageCodePage(module.language);
        if (ofLanguage != 0) {
            codePage = ofLanguage;
            codePageFrom = "module language";
            languageLine = "texts read in code page " + std::to_string(codePage) +
                           ", the code page of the module's language, " +
                           languageName(module.language) + " (" + id + ")";
        } else {
            codePageFrom = "default";
            languageLine = "texts read in code page " + std::to_string(codePage) +
                           ": the module's " +
                           (module.language == 0 || (module.language & 0x3FF) == 0
                                ? std::string("language is neutral")
                                : "language (" + std::string(id) + ") names no code page here") +
                           "; --code-page names another";
        }
    }

    CharacterRule characters;
    if (!characterRuleFor(codePage, &characters))
        return usage("code page " + std::to_string(codePage) +
                     " is unknown here, or has characters of more than two bytes");

    std::vector<Finding> findings = checkModule(module, codePage, characters);
    const PageFitRun fit = runPageFit(module);
    mergeFindings(findings, fit.findings);
    const std::vector<Finding> notes = pageWordNotes(module);
    const size_t listed = std::min(findings.size(), kListedFindings);
    if (json) {
        const auto listOf = [](const std::vector<Finding> &all, size_t count) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (size_t i = 0; i < count; ++i) {
                const Finding &f = all[i];
                list.push_back({{"resource", f.resource},
                                {"id", f.id},
                                {"what", f.what},
                                {"message", f.message}});
            }
            return list;
        };
        char language[8];
        std::snprintf(language, sizeof language, "0x%04X", static_cast<unsigned>(module.language));
        nlohmann::ordered_json out = {{"module", name},
                                      {"codePage", codePage},
                                      {"codePageFrom", codePageFrom},
                                      {"language", language},
                                      {"measuredWith", fit.measuredWith},
                                      {"problems", findings.size()},
                                      {"findings", listOf(findings, listed)},
                                      {"notes", listOf(notes, notes.size())}};
        if (listed < findings.size())
            out["notListed"] = findings.size() - listed;
        std::printf("%s\n", dumped(out).c_str());
    } else {
        if (!languageLine.empty())
            std::printf("%s\n", languageLine.c_str());
        std::printf("texts measured on the page with %s\n", fit.measuredWith.c_str());
        for (size_t i = 0; i < listed; ++i)
            std::printf("%s\n", findingLine(findings[i]).c_str());
        if (listed < findings.size())
            std::printf("... and %zu more, not listed\n", findings.size() - listed);
        for (const Finding &f : notes)
            std::printf("note: %s\n", findingLine(f).c_str());
        if (findings.empty())
            std::printf("%s: no problems (code page %d)\n", name.c_str(), codePage);
        else
            std::printf("%s: %zu problem%s (code page %d)\n", name.c_str(), findings.size(),
                        findings.size() == 1 ? "" : "s", codePage);
    }
    return findings.empty() ? kClean : kProblems;
}

}  // namespace

int main(int argc, char **argv)
{
    // A module whose contents ask for more memory than there is ends as an
    // unreadable one, with a message, not with the runtime's abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "cfgmodule: out of memory: the module asks for more than there is\n");
        return kUnreadable;
    }
}
