#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "code_page_932.h"

namespace {

struct SplitCase {
    std::string line;
    std::string printer;  // "" when token 1 is missing
    std::string module;   // text at the start of the buffer afterwards
    int32_t variant;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesPrinterModuleAndVariant)
{
    const SplitCase &c = GetParam();
    char buffer[kCommandBufferSize];
    std::memset(buffer, 'x', sizeof buffer);
    char printer[kCommandBufferSize] = {};
    int32_t variant = 0;
    splitCommandLine(c.line.c_str(), buffer, printer, &variant, CharacterRule());
    EXPECT_EQ(printer, c.printer);
    EXPECT_EQ(buffer, c.module);
    EXPECT_EQ(variant, c.variant);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTest,
    ::testing::Values(SplitCase{"P;m.dll;4", "P", "m.dll", 4},
                      SplitCase{"P;;m.dll;3", "P", "m.dll", 3},  // an empty field vanishes
                      SplitCase{";P;m.dll", "P", "m.dll", 0},    // leading separator skipped
                      SplitCase{"My Printer; m.dll", "My Printer", " m.dll", 0},  // spaces kept
                      SplitCase{"P;m.dll; 5", "P", "m.dll", 5},
                      SplitCase{"P;m.dll;x", "P", "m.dll", 0},
                      SplitCase{"P;m.dll;-7;9", "P", "m.dll", -7},  // further tokens ignored
                      SplitCase{"P;m.dll", "P", "m.dll", 0},
                      SplitCase{"P", "P", "P", 0},       // the loader gets the printer name
                      SplitCase{";;P;", "P", ";;P", 0},  // up to the end of token 1
                      SplitCase{";;;", "", ";;;", 0}, SplitCase{"", "", "", 0},
                      SplitCase{"Long printer name;a;2", "Long printer name", "a", 2}));

TEST(SplitTest, MissingTokensLeaveFieldsAlone)
{
    char buffer[kCommandBufferSize];
    char printer[kCommandBufferSize] = "earlier";
    int32_t variant = 9;
    splitCommandLine(";;", buffer, printer, &variant, CharacterRule());
    EXPECT_STREQ(printer, "earlier");
    EXPECT_EQ(variant, 9);
    splitCommandLine("P;m.dll", buffer, printer, &variant, CharacterRule());
    EXPECT_STREQ(printer, "P");
    EXPECT_EQ(variant, 9);
}

// The buffers are exactly kCommandBufferSize bytes: under AddressSanitizer a
// write past them fails the test.
TEST(SplitTest, LongLinesAreCutAt143Characters)
{
    const std::string module(139, 'm');
    for (size_t length : {143u, 200u}) {
        std::string line = "P;" + module + ";7";
        line.resize(length, '9');
        char buffer[kCommandBufferSize];
        char printer[kCommandBufferSize];
        int32_t variant = 0;
        splitCommandLine(line.c_str(), buffer, printer, &variant, CharacterRule());
        EXPECT_STREQ(printer, "P");
        EXPECT_EQ(std::string(buffer), module) << length;
        EXPECT_EQ(variant, 7) << length;  // "7" is the 143rd character
    }

    // One token filling the whole buffer reaches the printer name intact.
    const std::string whole(143, 'p');
    char buffer[kCommandBufferSize];
    char printer[kCommandBufferSize];
    int32_t variant = 0;
    splitCommandLine((whole + "q;m.dll").c_str(), buffer, printer, &variant, CharacterRule());
    EXPECT_EQ(std::string(printer), whole);
    EXPECT_EQ(std::string(buffer), whole);
}

// In code page 932 the cut at 143 bytes ends between two characters of the
// last token; a line that ends exactly there keeps its last character.
TEST(SplitTest, LongJapaneseLinesAreCutBetweenCharacters)
{
    const std::string printer = cp932("プリンタ");
    for (const size_t prefix : {0u, 1u}) {
        // "プリンタ;" is 9 bytes; then `prefix` letters and kanji up to and past 143.
        std::string module(prefix, 'm');
        for (int i = 0; i < 70; ++i)
            module += cp932("亜");
        const std::string line = printer + ";" + module;
        ASSERT_GT(line.size(), 143u);
        char buffer[kCommandBufferSize];
        char printerName[kCommandBufferSize];
        int32_t variant = 0;
        splitCommandLine(line.c_str(), buffer, printerName, &variant, codePage932());
        EXPECT_EQ(std::string(printerName), printer);
        // 134 bytes are left for the module path: 67 kanji, or a letter and 66.
        const size_t kept = prefix + 2 * ((134 - prefix) / 2);
        EXPECT_EQ(std::string(buffer), module.substr(0, kept)) << prefix;

        splitCommandLine(line.c_str(), buffer, printerName, &variant, CharacterRule());
        EXPECT_EQ(std::string(buffer), module.substr(0, 134)) << "single-byte";
    }
}

}  // namespace
