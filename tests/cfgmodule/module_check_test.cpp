// The check of a module's content: each kind of problem reported with its
// resource, id and message, counted in the code page's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "code_page.h"
#include "code_page_932.h"
#include "module_check.h"
#include "module_fixture.h"

namespace {

std::vector<std::string> findingLines(const ModuleContent &module, int codePage)
{
    CharacterRule characters;
    EXPECT_TRUE(characterRuleFor(codePage, &characters)) << "code page " << codePage;
    std::vector<std::string> lines;
    for (const Finding &f : checkModule(module, codePage, characters))
        lines.push_back(findingLine(f));
    return lines;
}

TEST(ModuleCheck, CodePage932CutsAtItsOwnLeadBytes)
{
    CharacterRule rule;
    ASSERT_TRUE(characterRuleFor(932, &rule));
    const CharacterRule expected = codePage932();
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(rule.leadByte[b], expected.leadByte[b]) << "byte " << b;
    ASSERT_TRUE(characterRuleFor(1252, &rule));
    for (int b = 0; b < 256; ++b)
        EXPECT_FALSE(rule.leadByte[b]) << "byte " << b;
    // UTF-8 has a rule of its own; GB 18030's four-byte characters have none.
    ASSERT_TRUE(characterRuleFor(65001, &rule));
    EXPECT_TRUE(rule.utf8);
    EXPECT_FALSE(characterRuleFor(54936, &rule));
}

TEST(ModuleCheck, CleanModuleHasNoFindingsInEitherCodePage)
{
    EXPECT_EQ(findingLines(cleanModule(), 1252), std::vector<std::string>());
    EXPECT_EQ(findingLines(cleanModule(), 932), std::vector<std::string>());
}

struct Case {
    const char *name;
    int codePage;
    std::function<void(ModuleContent &)> change;
    std::vector<std::string> expected;
};

void setText(ModuleContent &m, unsigned id, const std::u16string &text)
{
    m.strings[id] = text;
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        // Texts: present, within the bytes of their place in the code page.
        {"missing text",
         1252,
         [](ModuleContent &m) { m.strings.erase(IDS_TITLE); },
         {"string 6300 (page title): missing or empty"}},
        {"text over its place",
         1252,
         [](ModuleContent &m) { setText(m, IDS_INFO2, u"General settings"); },
         {"string 6426 (info text 2): 16 bytes in code page 1252, over its limit of 11"}},
        {"kanji count two bytes each: five fit in 11",
         932,
         [](ModuleContent &m) { setText(m, IDS_INFO2, u"\u8a2d\u5b9a\u8a2d\u5b9a\u8a2d"); },
         {}},
        {"half-width katakana count one byte each",
         932,
         [](ModuleContent &m) { setText(m, IDS_INFO2, u"\uff7e\uff6f\uff83\uff72\uff7e\uff6f"); },
         {}},
        {"a cut inside a kanji keeps one byte less",
         932,
         [](ModuleContent &m) { setText(m, IDS_INFO2, u"\u8a2d\u5b9a\u8a2d\u5b9a\u8a2d\u5b9a"); },
         {"string 6426 (info text 2): 12 bytes in code page 932, over its limit of 11; the cut "
          "there falls inside a character, so 10 bytes are kept"}},
        {"a cut between two characters keeps all",
         932,
         [](ModuleContent &m) { setText(m, IDS_INFO2, u"A\u8a2d\u5b9a\u8a2d\u5b9a\u8a2d\u5b9a"); },
         {"string 6426 (info text 2): 13 bytes in code page 932, over its limit of 11"}},
        {"a character the code page lacks",
         1252,
         [](ModuleContent &m) { setText(m, IDS_TITLE, u"Title \u8a2d"); },
         {"string 6300 (page title): has characters with no code in code page 1252 (U+8A2D): "
          "the utility reads \"?\" in their place"}},
        {"characters the code page lacks, among many it has",
         932,
         [](ModuleContent &m) {
             setText(m, IDS_INFO2,
                     u"aaaaaaaaaaaaaaaaaaaa\u00e9bbbbbbbbbbbbbbbbbbbb\u00fc\u8a2d\U0001F600");
         },
         {"string 6426 (info text 2): has characters with no code in code page 932 (U+00E9, "
          "U+00FC, U+1F600): the utility reads \"?\" in their place",
          "string 6426 (info text 2): 45 bytes in code page 932, over its limit of 11"}},
        {"a paper word leaves room for its suffix",
         1252,
         [](ModuleContent &m) { setText(m, 6545, u"10 x 14 inches, cut to size!"); },
         {"string 6545 (paper-size word): 28 bytes in code page 1252, over its limit of 27"}},
        // Formats: the conversions the utility fills, for its arguments.
        {"a text conversion where a number goes",
         1252,
         [](ModuleContent &m) { setText(m, IDS_SPEED_FORMAT, u"%s Mbit/s"); },
         {"string 6513 (network speed format): conversion 1 of \"%s Mbit/s\" takes a text; the "
          "utility passes a number there: the value stays empty"}},
        {"a surplus conversion",
         1252,
         [](ModuleContent &m) { setText(m, IDS_MM_FORMAT, u"%d.%d.%d"); },
         {"string 6533 (millimetre format): \"%d.%d.%d\" asks for 3 values; the utility passes 2 "
          "values, all numbers: the value stays empty"}},
        {"a conversion too few",
         1252,
         [](ModuleContent &m) { setText(m, IDS_INCH_FORMAT, u"%d in"); },
         {"string 6562 (inch format): \"%d in\" uses 1 of the 2 values the utility passes: one is "
          "left out"}},
        {"a conversion the utility does not fill",
         1252,
         [](ModuleContent &m) { setText(m, IDS_CAPACITY_FORMAT, u"%.1f MB"); },
         {"string 6527 (capacity format): conversion \"%.1f\" of \"%.1f MB\" is not one the "
          "utility fills: the value stays empty"}},
        {"a wide text conversion",
         1252,
         [](ModuleContent &m) { setText(m, IDS_MODEL_FORMAT, u"Model %ls"); },
         {"string 6424 (model format): conversion \"%ls\" of \"Model %ls\" is not one the utility "
          "fills: the value stays empty"}},
        {"a model format without the device name",
         1252,
         [](ModuleContent &m) { setText(m, IDS_MODEL_FORMAT, u"Printer"); },
         {"string 6424 (model format): \"Printer\" uses none of the 1 value the utility passes: "
          "one is left out"}},
        {"a format that fills past a value",
         1252,
         [](ModuleContent &m) {
             setText(m, IDS_FILE_KIND_FORMAT_A, u"Bitmap font of the type %010d");
         },
         {"string 6514 (file kind format): filled with 85, \"Bitmap font of the type %010d\" "
          "gives 34 bytes in code page 1252, over its limit of 31"}},
        {"a model format that fills past the model text",
         1252,
         [](ModuleContent &m) { setText(m, IDS_MODEL_FORMAT, u"Model: %s (printer)"); },
         {"string 6424 (model format): filled with \"Office Printer 4200\", \"Model: %s "
          "(printer)\" gives 36 bytes in code page 1252, over its limit of 31"}},
        {"a format read only up to its limit",
         1252,
         [](ModuleContent &m) { setText(m, IDS_MM_FORMAT, u"%d.%d millimetres"); },
         {"string 6533 (millimetre format): 17 bytes in code page 1252, over its limit of 14"}},
        {"a format whose conversion the limit cuts",
         1252,
         [](ModuleContent &m) { setText(m, IDS_MM_FORMAT, u"Widths: %d.%02d"); },
         {"string 6533 (millimetre format): 15 bytes in code page 1252, over its limit of 14",
          "string 6533 (millimetre format): conversion \"%02\" of \"Widths: %d.%02\" is not one "
          "the utility fills: the value stays empty"}},
        // Layout rows, read as the layout loader reads them.
        {"a missing row",
         1252,
         [](ModuleContent &m) { m.strings.erase(4010); },
         {"string 4010 (row 10): missing or empty: the layout loader stops here, and this row "
          "and those after it stay off the page"}},
        {"a row of five numbers",
         1252,
         [](ModuleContent &m) { setText(m, 4005, u"1, 7005, 0, 80, 125"); },
         {"string 4005 (row 5): holds 5 numbers where 8 belong: the layout loader stops at this "
          "row, and the rows after it stay off the page"}},
        {"a tab does not separate",
         1252,
         [](ModuleContent &m) { setText(m, 4005, u"1, 7005, 0, 80\t125, 1, 0, 0"); },
         {"string 4005 (row 5): number 4, \"80\\x09125\", is no plain decimal number: it reads as "
          "80",
          "string 4005 (row 5): holds 7 numbers where 8 belong: the layout loader stops at this "
          "row, and the rows after it stay off the page"}},
        {"a number beyond 32 bits",
         1252,
         [](ModuleContent &m) { setText(m, 4038, u"1, 7038, 0, 99999999999, 125, 1, 0, 0"); },
         {"string 4038 (row 38): number 4, \"99999999999\", lies beyond the 32-bit range: it "
          "reads as 2147483647",
          "string 4038 (row 38): stands at (2147483647, 125), off the 640 x 480 page grid"}},
        {"a ninth number",
         1252,
         [](ModuleContent &m) { setText(m, 4005, u"1, 7005, 0, 80, 125, 1, 0, 0, 9"); },
         {"string 4005 (row 5): holds more than 8 numbers: those after the eighth are ignored"}},
        {"a row below the page",
         1252,
         [](ModuleContent &m) { setText(m, 4005, u"1 7005 0 80 480 1 0 0"); },
         {"string 4005 (row 5): stands at (80, 480), off the 640 x 480 page grid"}},
        {"a hidden row may stand anywhere",
         1252,
         [](ModuleContent &m) {
             setText(m, 4005, u"5, 7005, 0, -80, 900, 1, 0, 0");
             setText(m, 4006, u"0, 7006, 0, -80, 900, 1, 0, 0");
             setText(m, 4019, u"1, 7019, 0, -80, 900, 1, 0, 0");  // never drawn
         },
         {}},
        {"a row cut at its limit loses its last number",
         1252,
         [](ModuleContent &m) {
             setText(m, 4005, u"1, 7005, 0, 80, 125, 1, 0," + std::u16string(101, u' ') + u"0");
         },
         {"string 4005 (row 5): 128 bytes in code page 1252, over its limit of 127",
          "string 4005 (row 5): holds 7 numbers where 8 belong: the layout loader stops at this "
          "row, and the rows after it stay off the page"}},
        {"a drawn row's label is missing",
         1252,
         [](ModuleContent &m) { m.strings.erase(IDS_ROW_LABEL_FIRST + 5); },
         {"string 7005 (label of row 5): missing or empty"}},
        {"a label id that names no string",
         1252,
         [](ModuleContent &m) { setText(m, 4005, u"1, 0, 0, 80, 125, 1, 0, 0"); },
         {"string 4005 (row 5): its label id 0 names no string"}},
        {"rows that share a label",
         1252,
         [](ModuleContent &m) {
             setText(m, 4006, u"1, 7005, 0, 80, 130, 1, 0, 0");
             setText(m, IDS_ROW_LABEL_FIRST + 5, std::u16string(130, u'x'));
         },
         {"string 7005 (label of rows 5, 6): 130 bytes in code page 1252, over its limit of "
          "127"}},
        // Dialogs and icon.
        {"the print question is missing",
         1252,
         [](ModuleContent &m) { m.dialogs.erase(IDD_CONFIRM); },
         {"dialog 103 (print question): missing: the job prints without asking"}},
        {"a dialog the job never shows is hidden",
         1252,
         [](ModuleContent &m) { m.dialogs[IDD_WAIT].style = 0; },
         {"dialog 102 (wait dialog): is not visible when created, and the utility never shows "
          "it itself"}},
        {"the message control is a button",
         1252,
         [](ModuleContent &m) { m.dialogs[IDD_PRINTING].controls[0].classAtom = 0x80; },
         {"dialog 104 (printing dialog): control 215 (its message) is a button, not a static "
          "text"}},
        {"no Cancel button and an OK that is no button",
         1252,
         [](ModuleContent &m) {
             m.dialogs[IDD_CONFIRM].controls.pop_back();
             m.dialogs[IDD_CONFIRM].controls[1].classAtom = 0x82;
         },
         {"dialog 103 (print question): control 1 (the OK button) is a static text, not a "
          "button",
          "dialog 103 (print question): has no control 2 (the Cancel button)"}},
        {"no message control",
         1252,
         [](ModuleContent &m) { m.dialogs[IDD_WAIT].controls.clear(); },
         {"dialog 102 (wait dialog): has no control 215 (its message)"}},
        {"the icon is missing",
         1252,
         [](ModuleContent &m) { m.iconGroups.clear(); },
         {"icon 101 (window icon): missing: the main window has no icon"}},
        // The page words: each may be left out; a module's own paper suffix
        // must fit beside every paper word within the value.
        {"page words left out are no problem",
         1252,
         [](ModuleContent &m) {
             for (unsigned id = IDS_DUPLEX_WORD; id <= IDS_PAPER_SUFFIX_LE; ++id)
                 m.strings.erase(id);
         },
         {}},
        {"a header over its place",
         1252,
         [](ModuleContent &m) {
             setText(m, IDS_FILE_NAME_HEADER,
                     u"Name of the file in the store"
                     u"d list");
         },
         {"string 6602 (file list's name header): 35 bytes in code page 1252, over its limit of "
          "29"}},
        {"a tray format without its number",
         1252,
         [](ModuleContent &m) { setText(m, IDS_TRAY_FORMAT, u"Fach"); },
         {"string 6604 (default tray format): \"Fach\" uses none of the 1 value the utility "
          "passes: one is left out"}},
        {"a row label that is a page word too",
         1252,
         [](ModuleContent &m) { setText(m, kFirstRowString + 5, u"1, 6601, 0, 80, 125, 1, 0, 0"); },
         {"string 6601 (label of row 5): is also the file list's number header: the page shows "
          "this text in both places"}},
        {"a long suffix beside a long paper word",
         1252,
         [](ModuleContent &m) {
             setText(m, 6539, u"Enveloppe C5 grand format ");  // 26 bytes
             setText(m, 6540, u"A5 ");
             setText(m, IDS_PAPER_SUFFIX_LE, u"(GC-1)");
         },
         {"string 6539 (paper-size word): \"Enveloppe C5 grand format \" with the suffix "
          "\"(GC-1)\" (string 6606) takes 32 bytes in code page 1252, over the value's 31: the "
          "suffix is cut"}},
        {"an image of the icon is missing",
         1252,
         [](ModuleContent &m) { m.iconGroups[IDI_APP].missingImages = {2}; },
         {"icon 101 (window icon): its image 2 is missing"}},
    };
    return all;
}

TEST(ModuleCheck, EachProblemIsReportedWithItsIdAndMessage)
{
    for (const Case &c : cases()) {
        ModuleContent module = cleanModule();
        c.change(module);
        EXPECT_EQ(findingLines(module, c.codePage), c.expected) << c.name;
    }
}

// A page word the module leaves out is a note: the page shows the English
// word in its place.
TEST(ModuleCheck, PageWordsLeftOutAreNotedWithTheEnglishWord)
{
    ModuleContent module = cleanModule();
    EXPECT_TRUE(pageWordNotes(module).empty());
    module.strings.erase(IDS_DUPLEX_WORD);
    module.strings.erase(IDS_TRAY_FORMAT);
    std::vector<std::string> lines;
    for (const Finding &note : pageWordNotes(module))
        lines.push_back(findingLine(note));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "string 6600 (word beside the duplex rows): not given: the page shows "
                         "the English word \"Duplex\"",
                         "string 6604 (default tray format): not given: the page shows the "
                         "English word \"Tray %d\""}));
}

// A module's text in a finding: cut to a bound, and nothing in it that a
// terminal would take as a command or that would break the line.
TEST(ModuleCheck, QuotedTextsAreCutAndTheirControlCharactersEscaped)
{
    const struct {
        std::string text, quoted;
    } quotes[] = {
        {"Paper", "\"Paper\""},
        {"\x1b[2J\x1b]0;title\x07", "\"\\x1B[2J\\x1B]0;title\\x07\""},
        {"two\r\nlines\x7f", "\"two\\x0D\\x0Alines\\x7F\""},
        {"say \"hi\" \\", "\"say \\x22hi\\x22 \\x5C\""},
        // A C1 control (CSI, U+009B) as its two bytes; a letter beside it
        // (U+00E9) and a three-byte one stay as they are.
        {"\xc2\x9b"
         "6n \xc3\xa9\xe2\x82\xac",
         "\"\\xC2\\x9B6n \xc3\xa9\xe2\x82\xac\""},
        {std::string(kQuotedCharacters, 'W'), "\"" + std::string(kQuotedCharacters, 'W') + "\""},
        {std::string(65535, 'W'), "\"" + std::string(kQuotedCharacters, 'W') + "...\""},
        // Cut by characters, never inside one.
        {std::string(kQuotedCharacters - 1, 'W') + "\xe2\x82\xac\xe2\x82\xac",
         "\"" + std::string(kQuotedCharacters - 1, 'W') + "\xe2\x82\xac...\""},
    };
    for (const auto &q : quotes)
        EXPECT_EQ(quotedText(q.text), q.quoted) << q.text.substr(0, 20);

    // In a finding, as the report prints it.
    ModuleContent module = cleanModule();
    module.strings[IDS_MODEL_FORMAT] = u"Model\x1b]0;owned\x07";
    const std::vector<std::string> lines = findingLines(module, 1252);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "string 6424 (model format): \"Model\\x1B]0;owned\\x07\" uses none of "
                        "the 1 value the utility passes: one is left out");
}

// A script saved as UTF-8 and compiled as 1252: every letter beyond ASCII
// two characters. Named once; the same letters read right are no finding,
// nor is one text that happens to look so.
TEST(ModuleCheck, TextsOfUtf8ReadInAnotherCodePageAreNamedOnce)
{
    ModuleContent module = cleanModule();
    module.strings[IDS_ROW_LABEL_FIRST + 5] = u"L\u00e4nge";
    module.strings[IDS_ROW_LABEL_FIRST + 6] = u"Gr\u00f6\u00dfe";
    module.strings[IDS_ROW_LABEL_FIRST + 7] = u"Param\u00e8tres";
    EXPECT_EQ(findingLines(module, 1252), std::vector<std::string>());
    module.strings[IDS_ROW_LABEL_FIRST + 7] = u"Param\u00c3\u00a8tres";
    EXPECT_EQ(findingLines(module, 1252), std::vector<std::string>());

    module.strings[IDS_ROW_LABEL_FIRST + 5] = u"L\u00c3\u00a4nge";
    module.strings[IDS_ROW_LABEL_FIRST + 6] = u"Gr\u00c3\u00b6\u00c3\u0178e";
    const std::string named =
        "string 7005 (its texts): \"L\xc3\x83\xc2\xa4nge\" and 2 other texts look like UTF-8 "
        "read as code page 1252 (\"L\xc3\xa4nge\" in UTF-8): the script was saved as UTF-8 but "
        "compiled without #pragma code_page(65001); put that line at its top, before its "
        "texts, and build the module again";
    EXPECT_EQ(findingLines(module, 1252), std::vector<std::string>{named});
    // Read in 1251 as the check's code page, the compiler's 1252 still shows
    // it, once, beside the letters 1251 lacks.
    const std::vector<std::string> in1251 = findingLines(module, 1251);
    EXPECT_EQ(std::count(in1251.begin(), in1251.end(), named), 1);
}

TEST(ModuleCheck, FindingsComeInOrderOfResourceAndId)
{
    ModuleContent module = cleanModule();
    module.iconGroups.clear();
    module.dialogs.erase(IDD_PRINTING);
    module.strings.erase(IDS_NONE);
    module.strings.erase(IDS_CAPTION);
    module.strings.erase(IDS_WAIT_TEXT);
    const std::vector<std::string> lines = findingLines(module, 1252);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 10), "string 300");
    EXPECT_EQ(lines[1].substr(0, 11), "string 6201");
    EXPECT_EQ(lines[2].substr(0, 11), "string 6526");
    EXPECT_EQ(lines[3].substr(0, 10), "dialog 104");
    EXPECT_EQ(lines[4].substr(0, 8), "icon 101");
}

}  // namespace
