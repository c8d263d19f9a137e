#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/layout_table.h"
#include "content/value_format.h"
#include "string_fixture.h"

namespace {

typedef std::array<int32_t, 8> Numbers;

Numbers numbersOf(const LayoutRow &row)
{
    return {row.shown, row.labelId, row.param3, row.x, row.y, row.align, row.param7, row.param8};
}

std::string labelText(int n)
{
    return "label " + std::to_string(n);
}

class LayoutTest : public StringTableTest {
protected:
    // Row n's string gives the numbers of fullNumbers(n); its label is string 100 + n.
    static Numbers fullNumbers(int n) { return {1, 100 + n, n, 10 * n, 20 * n, 1, 7, 8}; }

    void setRow(int n, const std::string &text) { strings[kFirstRowString + n] = text; }
    void removeRow(int n) { strings.erase(kFirstRowString + n); }

    // Strings for every row that is ever read (not 35 and 36), and their labels.
    void fullLayout()
    {
        for (int n = 0; n < kLoadedRowCount; ++n) {
            if (n == 35 || n == 36)
                continue;
            const Numbers v = fullNumbers(n);
            std::string text;
            for (int32_t number : v)
                text += (text.empty() ? "" : ", ") + std::to_string(number);
            setRow(n, text);
            strings[100 + n] = labelText(n);
        }
    }

    void expectFull(int n)
    {
        SCOPED_TRACE(testing::Message() << "row " << n);
        EXPECT_EQ(numbersOf(job.layoutTable.rows[n]), fullNumbers(n));
        EXPECT_EQ(job.layoutTable.rows[n].label, labelText(n));
    }

    // Row indices that hold anything at all.
    std::set<int> filledRows() const
    {
        static const LayoutRow empty{};
        std::set<int> rows;
        for (int n = 0; n < kLayoutRowCount; ++n)
            if (std::memcmp(&job.layoutTable.rows[n], &empty, sizeof empty) != 0)
                rows.insert(n);
        return rows;
    }

    static std::set<int> range(int first, int last, std::set<int> except = {})
    {
        std::set<int> rows;
        for (int n = first; n <= last; ++n)
            if (!except.count(n))
                rows.insert(n);
        return rows;
    }
};

TEST(ParseRowNumbers, SpacesAndCommasSeparateAndNothingElse)
{
    struct Case {
        const char *text;
        std::vector<int32_t> numbers;
    } cases[] = {
        {"1,2,3", {1, 2, 3}},
        {"1 2 3", {1, 2, 3}},
        {" ,1,, ,  2 ,", {1, 2}},
        {"1\t2 3", {1, 3}},   // a tab is part of the token
        {"\t7,\n8", {7, 8}},  // white space before the digits is skipped
        {"1\t ,5", {1, 5}},
        {"\t ,5", {0, 5}},  // a lone tab is a token without digits
        {"a,b2,-,+4x", {0, 0, 0, 4}},
        {"5,+5,05,-1", {5, 5, 5, -1}},
        {"1 2 3 4 5 6 7 8 9 10", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"99999999999,-99999999999", {INT32_MAX, INT32_MIN}},
        {"", {}},
        {" ,, ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        int32_t numbers[8] = {};
        const int count = parseRowNumbers(c.text, numbers);
        ASSERT_EQ(count, static_cast<int>(c.numbers.size()));
        EXPECT_EQ(std::vector<int32_t>(numbers, numbers + count), c.numbers);
    }
}

TEST_F(LayoutTest, LoadsRows0To38ExceptRows35And36)
{
    fullLayout();
    setRow(35, "1,135,0,0,0,0,0,0");  // never read
    loadLayoutTable(job);
    EXPECT_EQ(filledRows(), range(0, 38, {35, 36}));
    for (int n : range(0, 38, {35, 36}))
        expectFull(n);
}

TEST_F(LayoutTest, SeparatorRunsGiveTheSameFields)
{
    strings[100] = "label";
    for (const char *text : {"1,100,2,3,4,5,6,7", "1 100 2 3 4 5 6 7", "1, 100, 2, 3, 4, 5, 6, 7",
                             " ,1,,   100 , 2,3,4,5,6,,, 7 ,", "1,100,2,3,4,5,6,7,8,9"}) {
        SCOPED_TRACE(text);
        setRow(0, text);
        loadLayoutTable(job);
        EXPECT_EQ(numbersOf(job.layoutTable.rows[0]), (Numbers{1, 100, 2, 3, 4, 5, 6, 7}));
        EXPECT_STREQ(job.layoutTable.rows[0].label, "label");
    }
}

TEST_F(LayoutTest, FirstNumberFiveIsStoredAsZero)
{
    fullLayout();
    struct Case {
        const char *first;
        int32_t shown;
    } cases[] = {{"5", 0}, {"+5", 0}, {"05", 0}, {"-1", -1}, {"6", 6}, {"-5", -5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        setRow(10, std::string(c.first) + ",110,10,100,200,1,7,8");
        loadLayoutTable(job);
        EXPECT_EQ(job.layoutTable.rows[10].shown, c.shown);
        EXPECT_EQ(job.layoutTable.rows[10].label, labelText(10));
        EXPECT_EQ(isRowVisible(job, 10), c.shown != 0);
        expectFull(38);  // loading went on
    }
}

TEST_F(LayoutTest, TabJoinsTwoNumbersAndLeavesTheRowShort)
{
    fullLayout();
    setRow(3, "1\t103,3,30,60,1,7,8");
    loadLayoutTable(job);
    EXPECT_EQ(numbersOf(job.layoutTable.rows[3]), (Numbers{1, 3, 30, 60, 1, 7, 8, 0}));
    EXPECT_STREQ(job.layoutTable.rows[3].label, "");  // string 3 is not there
    EXPECT_EQ(filledRows(), range(0, 3));
}

TEST_F(LayoutTest, RowStringsAndLabelsAreCutAfter127Characters)
{
    fullLayout();
    // The eighth number starts at character 127 and is cut away: loading ends.
    std::string text = "1,105,5,50,100,1,7,";
    setRow(5, text + std::string(127 - text.size(), ' ') + "8");
    // Here it starts at character 126: its first digit stays.
    text = "1,106,6,60,120,1,7,";
    setRow(6, text + std::string(126 - text.size(), ' ') + "89");
    strings[105] = std::string(200, 'L');

    loadLayoutTable(job);
    EXPECT_EQ(numbersOf(job.layoutTable.rows[5]), (Numbers{1, 105, 5, 50, 100, 1, 7, 0}));
    EXPECT_EQ(std::string(job.layoutTable.rows[5].label), std::string(127, 'L'));
    EXPECT_EQ(filledRows(), range(0, 5));

    setRow(5, "1,105,5,50,100,1,7,8");
    loadLayoutTable(job);
    EXPECT_EQ(numbersOf(job.layoutTable.rows[6]), (Numbers{1, 106, 6, 60, 120, 1, 7, 8}));
    expectFull(38);
}

TEST_F(LayoutTest, ModelVariantsSkipRowsWithoutReadingThem)
{
    struct Case {
        int32_t variant;
        std::set<int> skipped;
    } cases[] = {
        {0, {}},  {1, {}},          {2, {}},          {6, {}},
        {-4, {}}, {3, {8, 18, 23}}, {5, {8, 18, 23}}, {4, {7, 8, 17, 18, 22, 23}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant);
        job.modelVariant = c.variant;
        std::set<int> skipped = c.skipped;
        skipped.insert({35, 36});
        for (int n = 0; n < kLayoutRowCount; ++n)
            EXPECT_EQ(isRowSkipped(n, c.variant), c.skipped.count(n) == 1) << n;

        // Present strings of skipped rows are not read...
        fullLayout();
        loadLayoutTable(job);
        EXPECT_EQ(filledRows(), range(0, 38, skipped));
        // ...and missing ones do not end loading; the numbering does not shift.
        for (int n : c.skipped)
            removeRow(n);
        loadLayoutTable(job);
        EXPECT_EQ(filledRows(), range(0, 38, skipped));
        for (int n : range(0, 38, skipped))
            expectFull(n);
    }
}

TEST_F(LayoutTest, EarlyEndKeepsWhatWasStored)
{
    struct Case {
        const char *what;
        int row;
        const char *text;  // null: the string is missing
        Numbers stored;
        bool label;
    } cases[] = {
        {"no string 4000", 0, nullptr, {}, false},
        {"string 4010 missing", 10, nullptr, {}, false},
        {"empty string", 10, "", {}, false},
        {"five numbers", 12, "1, 112, 3, 80, 160", {1, 112, 3, 80, 160, 0, 0, 0}, true},
        {"seven numbers", 12, "1 112 3 80 160 2 9", {1, 112, 3, 80, 160, 2, 9, 0}, true},
        {"one number", 12, "1", {1, 0, 0, 0, 0, 0, 0, 0}, false},
        {"no number at all", 12, " , ,", {}, false},
        {"a word", 12, "shown", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fullLayout();
        if (c.text == nullptr)
            removeRow(c.row);
        else
            setRow(c.row, c.text);
        loadLayoutTable(job);
        for (int n = 0; n < c.row; ++n)
            expectFull(n);
        EXPECT_EQ(numbersOf(job.layoutTable.rows[c.row]), c.stored);
        EXPECT_EQ(job.layoutTable.rows[c.row].label, c.label ? labelText(c.row) : "");
        EXPECT_EQ(filledRows(), range(0, c.row - (c.stored == Numbers{} ? 1 : 0)));
    }
}

TEST_F(LayoutTest, MissingLabelLeavesItEmptyAndLoadingGoesOn)
{
    fullLayout();
    strings.erase(102);
    loadLayoutTable(job);
    EXPECT_EQ(numbersOf(job.layoutTable.rows[2]), fullNumbers(2));
    EXPECT_STREQ(job.layoutTable.rows[2].label, "");
    expectFull(38);
}

TEST_F(LayoutTest, EachLoadStartsFromAnEmptyTable)
{
    fullLayout();
    loadLayoutTable(job);
    job.layoutTable.rows[5].param8 = 77;
    job.layoutTable.rows[50].shown = 1;
    std::strcpy(job.layoutTable.rows[50].label, "old label");

    removeRow(0);
    loadLayoutTable(job);
    EXPECT_EQ(filledRows(), std::set<int>{});
}

TEST_F(LayoutTest, VisibilityFollowsRowNetworkAndModelVariant)
{
    struct Case {
        int32_t variant;
        int network;
        std::set<int> hidden;  // among rows whose shown is nonzero
    } cases[] = {
        {0, 1, {0, 1, 2, 19}},
        {0, 0, {0, 1, 2, 19, 28, 29, 30, 31, 32, 33, 34}},
        {3, 1, {0, 1, 2, 19, 8, 18, 23}},
        {5, 0, {0, 1, 2, 19, 8, 18, 23, 28, 29, 30, 31, 32, 33, 34}},
        {4, 1, {0, 1, 2, 19, 7, 8, 17, 18, 22, 23}},
        {1, 1, {0, 1, 2, 19}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " network " << c.network);
        job.modelVariant = c.variant;
        job.page.networkShown = c.network;
        for (int n = 0; n < kLayoutRowCount; ++n)
            job.layoutTable.rows[n].shown = n % 2 ? 1 : -1;
        for (int n = 0; n < kLayoutRowCount; ++n)
            EXPECT_EQ(isRowVisible(job, n), c.hidden.count(n) == 0) << n;
        for (int n = 0; n < kLayoutRowCount; ++n) {
            job.layoutTable.rows[n].shown = 0;
            EXPECT_FALSE(isRowVisible(job, n)) << n;
        }
    }
    for (int n : {-1, 55, 1000})
        EXPECT_FALSE(isRowVisible(job, n)) << n;
}

}  // namespace
