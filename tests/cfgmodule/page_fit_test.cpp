// The page-fit check natively: the project's English and German modules, read
// from their resource scripts, fit the printed page; one text made too long
// at a time is found with what it runs into.
#include "page_fit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "freetype_measurer.h"
#include "resource_ids.h"

namespace {

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::u16string fromUtf8(const std::string &text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t point = c;
        int more = 0;
        if (c >= 0xF0)
            point = c & 0x07, more = 3;
        else if (c >= 0xE0)
            point = c & 0x0F, more = 2;
        else if (c >= 0xC0)
            point = c & 0x1F, more = 1;
        ++i;
        for (; more > 0 && i < text.size(); --more, ++i)
            point = (point << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        if (point >= 0x10000) {
            point -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (point >> 10));
            out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
        } else {
            out += static_cast<char16_t>(point);
        }
    }
    return out;
}

// The strings of a module's resource script and of the shared layout rows,
// as the built module holds them.
ModuleContent moduleFromScript(const std::string &script)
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

class PageFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(measurer.ready()) << measurer.error();
        std::cout << "measured with " << measurer.fontName() << "\n";
    }
    std::string findings(const ModuleContent &module)
    {
        std::string lines;
        for (const Finding &finding : checkPageFit(module, measurer))
            lines += findingLine(finding) + "\n";
        return lines;
    }
    FreeTypeMeasurer measurer;
};

TEST_F(PageFitTest, ProjectModulesFitThePage)
{
    for (const char *script : {"en/cfgpage-en.rc", "de/cfgpage-de.rc"}) {
        SCOPED_TRACE(script);
        const ModuleContent module = moduleFromScript(script);
        ASSERT_GT(module.strings.size(), 100u);
        EXPECT_EQ(findings(module), "");
    }
}

TEST_F(PageFitTest, TextMadeTooLongIsFoundWithWhatItRunsInto)
{
    const struct {
        const char *name;
        unsigned id;
        const char16_t *text;
        const char *finding;  // a line the check must give
    } cases[] = {
        {"label into its value's column", IDS_ROW_LABEL_FIRST + 12, u"Width of the paper",
         "string 7012 (label of row 12): \"Width of the paper\" runs into its value's column at "
         "x 180 by 63 dots"},
        {"right column label into its value's column", IDS_ROW_LABEL_FIRST + 28,
         u"Internet protocol address",
         "string 7028 (label of row 28): \"Internet protocol "
         "address\" runs into its value's column at x 420 by 64 dots"},
        {"heading into the next column", IDS_SECTION1, u"Paper sources and their paper sizes",
         "string 6429 (section text 1): \"Paper sources and their paper sizes\" runs into the "
         "right column at x 330 by 37 dots"},
        // Filled with the typical device name and cut to its 31 bytes.
        {"model text into the title", IDS_MODEL_FORMAT, u"%s Series Pro XL",
         "string 6300 (page title): \"Configuration Page\" runs into model text \"Office "
         "Printer 4200 Series Pro \" by 65 dots"},
        {"title into the model name", IDS_TITLE, u"Configuration and status page",
         "string 6300 (page title): \"Configuration and status page\" runs into model text "
         "\"Office Printer 4200\" by 39 dots"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ModuleContent module = moduleFromScript("en/cfgpage-en.rc");
        module.strings[c.id] = c.text;
        const std::string found = findings(module);
        EXPECT_NE(found.find(c.finding), std::string::npos) << found;
        std::cout << found;
    }
}

}  // namespace
