/*
 * Checks that loadResourceString leaves a terminated text within the caller's limit, whatever the
 * text source does. The tests feed it an in-memory table, a null source and a source that
 * misreports its length. Guard characters behind the limit reveal writes that go too far. The last
 * test repeats the cuts with two-byte characters, where the end of the text must not split one.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "code_page_932.h"
#include "content/resource_text.h"
#include "string_fixture.h"

namespace {

using ResourceTextTest = StringTableTest;

TEST_F(ResourceTextTest, ReadsWithinTheLimitAndAlwaysTerminates)
{
    // The limit counts the terminator: the six letters need a limit of 7, and with 6 the text is
    // cut to five.
    strings = {{10, "abcdef"}, {11, "x"}};
    struct Case {
        unsigned id;
        int limit;
        const char *text;
        int count;
    } cases[] = {
        {10, 30, "abcdef", 6}, {10, 7, "abcdef", 6}, {10, 6, "abcde", 5},
        {10, 1, "", 0},        {11, 2, "x", 1},      {12, 30, "", 0},  // missing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " limit " << c.limit);
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(loadResourceString(&texts, c.id, buffer, c.limit), c.count);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.limit], '#') << "wrote past the limit";
    }
}

TEST_F(ResourceTextTest, NoLimitOrNoLoaderWritesNothingUseful)
{
    strings = {{10, "abc"}};
    char buffer[4] = {'#', '#', '#', '#'};
    // With a limit of 0 there is no room even for the terminator, so the buffer must stay as it
    // was.
    EXPECT_EQ(loadResourceString(&texts, 10, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '#');

    EXPECT_EQ(loadResourceString(nullptr, 10, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
}

// A source that claims more than it may and leaves no terminator.
class UnrulyTexts : public TextSource {
public:
    int loadString(unsigned, char *buffer, int limit) const override
    {
        // Uses up the byte meant for the terminator, so the caller has to put one there itself and
        // correct the count: 7 for a limit of 8.
        std::memset(buffer, 'z', static_cast<size_t>(limit));
        return limit + 5;
    }
};

TEST(ResourceText, TerminatesWhateverTheSourceReports)
{
    const UnrulyTexts unruly;
    char buffer[9];
    buffer[8] = '#';
    EXPECT_EQ(loadResourceString(&unruly, 1, buffer, 8), 7);
    EXPECT_STREQ(buffer, "zzzzzzz");
    EXPECT_EQ(buffer[8], '#');
}

}  // namespace

// A source that cuts bytes at the limit: the text it leaves ends between two
// characters of its code page (code page 932 here), counted from the start.
TEST(ResourceText, TextCutAtTheLimitEndsBetweenCharacters)
{
    const StringTable strings = {{10, cp932("亜亜亜")}, {11, cp932("a亜亜")}, {12, cp932("ｱｲｳ")}};
    const CharacterRule japaneseRule = codePage932();
    // The two sources differ only in the character rule. Without one, the text is cut at the byte.
    const TableTexts japanese(strings, &japaneseRule);
    const TableTexts western(strings);
    // With limit 5, four bytes fit. For id 11 those are the letter, one two-byte character and
    // half of the next, so the half is dropped and three bytes remain.
    struct Case {
        unsigned id;
        int limit;
        std::string text;  // UTF-8
    } cases[] = {
        {10, 7, "亜亜亜"}, {10, 6, "亜亜"}, {10, 5, "亜亜"}, {10, 4, "亜"}, {10, 2, ""},
        {11, 6, "a亜亜"},  {11, 5, "a亜"},  {11, 4, "a亜"},  {12, 3, "ｱｲ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " limit " << c.limit);
        char buffer[16];
        const std::string expected = cp932(c.text);
        EXPECT_EQ(loadResourceString(&japanese, c.id, buffer, c.limit),
                  static_cast<int>(expected.size()));
        EXPECT_EQ(std::string(buffer), expected);
        loadResourceString(&western, c.id, buffer, c.limit);
        EXPECT_EQ(std::string(buffer),
                  strings.at(c.id).substr(0, static_cast<size_t>(c.limit - 1)));
    }
}
