// The dialogs' messages wrapped in their text controls as the system wraps a
// static text, against a measurer whose every character is 6 pixels wide in
// a font of 13-pixel lines; and the module's language and its code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fit.h"
#include "language_code_page.h"
#include "module_fixture.h"

namespace {

class FixedMeasurer : public DialogMeasurer {
public:
    bool metrics(const DialogFont &, DialogFontMetrics *out) override
    {
        *out = {13, 6};
        return true;
    }
    int width(const DialogFont &, const std::u16string &text) override
    {
        return 6 * static_cast<int>(text.size());
    }
};

TEST(DialogFit, LinesBreakBetweenWordsAndInsideAWordTooWideForOne)
{
    FixedMeasurer measurer;
    const DialogFont font = {u"MS Shell Dlg", 8, 400, false};
    const struct {
        const char16_t *text;
        int width;
        bool prefix;
        int lines;
    } cases[] = {
        {u"", 60, true, 1},
        {u"Ten chars.", 60, true, 1},
        {u"Ten chars. And more", 60, true, 2},        // breaks at the space
        {u"Ten chars.    And", 60, true, 2},          // spaces at a break vanish
        {u"Abcdefghijklmnopqrstuvwxy", 60, true, 3},  // a word alone breaks inside
        {u"One\r\nTwo\nThree", 60, true, 3},          // line breaks
        {u"&Ten chars.", 60, true, 1},                // "&" marks a letter, unshown
        {u"&Ten chars.", 60, false, 2},               // unless the control shows it
        {u"A && B && C", 54, true, 1},                // "&&" shows one
    };
    for (const auto &c : cases)
        EXPECT_EQ(wrappedLines(c.text, c.width, c.prefix, font, measurer), c.lines)
            << std::u16string(c.text).size() << " units, width " << c.width;
}

TEST(DialogFit, AMessageThatNeedsMoreLinesThanItsControlShowsIsNamed)
{
    FixedMeasurer measurer;
    // The print question's control: 186 x 26 dialog units, 279 x 42
    // pixels in this font: 46 characters a line, three lines. Words of 30
    // characters take a line each.
    ModuleContent module = cleanModule();
    EXPECT_TRUE(checkDialogFit(module, measurer).empty());
    const std::u16string word(30, u'x');
    module.strings[IDS_CONFIRM_TEXT] = word + u" " + word + u" " + word;
    EXPECT_TRUE(checkDialogFit(module, measurer).empty());
    module.strings[IDS_CONFIRM_TEXT] += u" " + word;
    const std::vector<Finding> found = checkDialogFit(module, measurer);
    ASSERT_EQ(found.size(), 1u);
    const std::string words =
        std::string(30, 'x') + " " + std::string(30, 'x') + " " + std::string(18, 'x') + "...";
    EXPECT_EQ(findingLine(found[0]),
              "dialog 103 (print question): its print question (string 301) \"" + words +
                  "\" needs 4 lines of 13 pixels in its text control, which shows 3 (42 pixels "
                  "high, 279 wide, in \"MS Shell Dlg\" 8 pt): the rest is cut");
}

TEST(ModuleLanguage, EachLanguageReadsInItsSystemsCodePage)
{
    const struct {
        uint16_t language;
        int codePage;
        const char *name;
    } languages[] = {
        {0x0409, 1252, "English"},
        {0x0407, 1252, "German"},
        {0x040C, 1252, "French"},
        {0x0C0A, 1252, "Spanish"},
        {0x0410, 1252, "Italian"},
        {0x0416, 1252, "Portuguese (Brazil)"},
        {0x0415, 1250, "Polish"},
        {0x0419, 1251, "Russian"},
        {0x0804, 936, "Chinese (Simplified)"},
        {0x0404, 950, "Chinese (Traditional)"},
        {0x0412, 949, "Korean"},
        {0x0411, 932, "Japanese"},
        {0x0C1A, 1251, "Serbian (Cyrillic)"},
        {0x0000, 0, "language 0x0000"},
        {0x0478, 0, "language 0x0478"},
    };
    for (const auto &l : languages) {
        EXPECT_EQ(languageCodePage(l.language), l.codePage) << l.name;
        EXPECT_EQ(languageName(l.language), l.name);
    }
}

}  // namespace
