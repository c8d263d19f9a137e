// The page-fit cases, shared by the native test (FreeType) and the Windows
// test (the system's fonts): the project's modules read from their resource
// scripts, and one text made too long at a time with the finding it must give
// (up to "by", the distance, which each measurer gives on its own).
#pragma once

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "module_content.h"
#include "resource_ids.h"
#include "utf_text.h"

inline std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::u16string fromUtf8(const std::string &text)
{
    return utf8ToUtf16(text);
}

// The strings of a module's resource script and of the shared layout rows,
// as the built module holds them.
inline ModuleContent moduleFromScript(const std::string &script)
{
    std::map<std::string, unsigned> ids;
    const std::string header = readFile(CFGPAGE_SOURCE_DIR "/resources/resource_ids.h");
    const std::regex define(R"(#define\s+(\w+)\s+(\d+))");
    for (std::sregex_iterator i(header.begin(), header.end(), define), end; i != end; ++i)
        ids[(*i)[1]] = static_cast<unsigned>(std::stoul((*i)[2]));

    ModuleContent module;
    const std::regex line(R"(^\s*(IDS_\w+|\d+)(?:\s*\+\s*(\d+))?\s*,\s*"((?:[^"]|"")*)\".*$)");
    for (const std::string &file : {CFGPAGE_SOURCE_DIR "/resources/" + script,
                                    std::string(CFGPAGE_SOURCE_DIR "/resources/layout_rows.rc2")}) {
        std::istringstream lines(readFile(file));
        for (std::string text; std::getline(lines, text);) {
            std::smatch match;
            if (!std::regex_match(text, match, line))
                continue;
            const std::string name = match[1];
            unsigned id = name[0] == 'I' ? ids.at(name) : static_cast<unsigned>(std::stoul(name));
            if (match[2].matched)
                id += static_cast<unsigned>(std::stoul(match[2]));
            module.strings[id] =
                fromUtf8(std::regex_replace(match[3].str(), std::regex("\"\""), "\""));
        }
    }
    return module;
}

struct PageFitCase {
    const char *name;
    unsigned id;
    const char16_t *text;
    const char *finding;  // a line the check must give
};

inline const PageFitCase kPageFitCases[] = {
    {"label into its value's column", IDS_ROW_LABEL_FIRST + 12, u"Width of the paper sheet",
     "string 7012 (label of row 12): \"Width of the paper sheet\" runs into its value's column at "
     "x 180 by "},
    {"right column label into its value's column", IDS_ROW_LABEL_FIRST + 28,
     u"Internet protocol address, IPv4",
     "string 7028 (label of row 28): \"Internet protocol "
     "address, IPv4\" runs into its value's column at x 420 by "},
    {"heading into the next column", IDS_SECTION1, u"Paper sources and their paper sizes",
     "string 6429 (section text 1): \"Paper sources and their paper sizes\" runs into the "
     "right column at x 330 by "},
    // Filled with the typical device name and cut to its 31 bytes.
    {"model text into the title", IDS_MODEL_FORMAT, u"%s Series Pro XL",
     "string 6300 (page title): \"Configuration Page\" runs into model text \"Office "
     "Printer 4200 Series Pro \" by "},
    // The page words as the module gives them, not the English ones.
    {"the module's duplex word into its rows", IDS_DUPLEX_WORD, u"Impression recto verso",
     "string 6600 (word beside the duplex rows): \"Impression recto verso\" runs into "},
    {"the module's number header into the name header", IDS_FILE_ID_HEADER,
     u"NUMERO DU FICHIER EN MEMOIRE",
     "string 6601 (file list's number header): \"NUMERO DU FICHIER EN MEMOIRE\" runs into file "
     "list's "
     "name header \"File Name\" by "},
    {"title into the model name", IDS_TITLE, u"Configuration and status page",
     "string 6300 (page title): \"Configuration and status page\" runs into model text "
     "\"Office Printer 4200\" by "},
};

// Texts of each font with their width on the page as Arial prints it on
// Windows (FreeType's, from Arial's advances), which every measurer must give
// within 3 in 100, whatever face draws Arial where it runs.
struct PageWidthCase {
    PageFontKind font;
    const char16_t *text;
    int dots;
};
inline const PageWidthCase kPageWidthCases[] = {
    {PageFontKind::body, u"Automatic continuation mode", 438},
    {PageFontKind::body, u"Oboustranně", 196},
    {PageFontKind::title, u"Configuration Page", 784},
    {PageFontKind::info, u"Office Printer 4200", 636},
    {PageFontKind::section, u"Paper sources", 421},
};

// The project's modules measured on the page. The Japanese, Chinese and Korean
// modules are left out: the native measurer's Liberation Sans has none of
// their characters.
inline const char *const kProjectModuleScripts[] = {
    "en/cfgpage-en.rc", "de/cfgpage-de.rc", "fr/cfgpage-fr.rc", "es/cfgpage-es.rc",
    "it/cfgpage-it.rc", "pt/cfgpage-pt.rc", "pl/cfgpage-pl.rc", "ru/cfgpage-ru.rc"};
