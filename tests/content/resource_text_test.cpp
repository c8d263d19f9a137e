#include <cstring>

#include <gtest/gtest.h>

#include "content/resource_text.h"
#include "string_fixture.h"

namespace {

using ResourceTextTest = StringTableTest;

TEST_F(ResourceTextTest, ReadsWithinTheLimitAndAlwaysTerminates)
{
    strings = {{10, "abcdef"}, {11, "x"}};
    struct Case {
        unsigned id;
        int limit;
        const char *text;
        int count;
    } cases[] = {
        {10, 30, "abcdef", 6},
        {10, 7, "abcdef", 6},
        {10, 6, "abcde", 5},
        {10, 1, "", 0},
        {11, 2, "x", 1},
        {12, 30, "", 0},  // missing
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
