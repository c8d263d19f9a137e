// The page content builder: page texts, row values and heading labels built
// from a status record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "content/layout_table.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/value_format.h"
#include "sample_page.h"

namespace {

class PageContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = samplePageStrings();
        record = samplePageRecord();
    }

    void build() { prepareSamplePage(job, texts, record); }
    std::string value(int row) const { return job.layoutTable.rows[row].value; }
    std::string label(int row) const { return job.layoutTable.rows[row].label; }

    StringTable strings;
    const TableTexts texts{strings};
    StatusRecord record;
    PageJob job;
};

TEST_F(PageContentTest, EachPageTextComesFromItsString)
{
    struct Case {
        const char *text;
        unsigned id;
    };
    const Case cases[] = {
        {job.pageTexts.titleText, 6300},    {job.pageTexts.infoText1, 6425},
        {job.pageTexts.infoText2, 6426},    {job.pageTexts.infoText3, 6427},
        {job.pageTexts.infoText4, 6428},    {job.pageTexts.sectionText1, 6429},
        {job.pageTexts.sectionText2, 6430}, {job.pageTexts.sectionText3, 6431},
        {job.pageTexts.sectionText4, 6303},
    };
    for (const Case &c : cases)
        strings[c.id] = "S" + std::to_string(c.id);
    build();
    for (const Case &c : cases)
        EXPECT_EQ(c.text, "S" + std::to_string(c.id));
    EXPECT_STREQ(job.pageTexts.modelText, "Model: QX-2400 Laser");
}

// Texts longer than their page text are cut to its capacity less the
// terminator; a text that fits exactly is kept whole.
TEST_F(PageContentTest, OverlongPageTextsAreCutToCapacity)
{
    struct Case {
        const char *text;
        size_t capacity;
        unsigned id;
    };
    const Case cases[] = {
        {job.pageTexts.titleText, sizeof job.pageTexts.titleText, 6300},
        {job.pageTexts.infoText1, sizeof job.pageTexts.infoText1, 6425},
        {job.pageTexts.infoText2, sizeof job.pageTexts.infoText2, 6426},
        {job.pageTexts.infoText3, sizeof job.pageTexts.infoText3, 6427},
        {job.pageTexts.infoText4, sizeof job.pageTexts.infoText4, 6428},
        {job.pageTexts.sectionText1, sizeof job.pageTexts.sectionText1, 6429},
        {job.pageTexts.sectionText2, sizeof job.pageTexts.sectionText2, 6430},
        {job.pageTexts.sectionText3, sizeof job.pageTexts.sectionText3, 6431},
        {job.pageTexts.sectionText4, sizeof job.pageTexts.sectionText4, 6303},
    };
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += static_cast<char>('a' + i % 26);
    for (const Case &c : cases)
        strings[c.id] = longText;
    build();
    for (const Case &c : cases)
        EXPECT_EQ(c.text, longText.substr(0, c.capacity - 1)) << "string " << c.id;

    strings[6426] = "Version 1.0";  // 11 characters: exactly what infoText2 holds
    build();
    EXPECT_STREQ(job.pageTexts.infoText2, "Version 1.0");
}

TEST_F(PageContentTest, ModelTextIsCutToCapacity)
{
    memset(record.deviceName, 'D', 59);
    record.deviceName[59] = '\0';
    build();
    EXPECT_EQ(std::string(job.pageTexts.modelText), "Model: " + std::string(24, 'D'));

    strings[6424] = "%s";
    strcpy(record.deviceName, "QX-2400");
    build();
    EXPECT_STREQ(job.pageTexts.modelText, "QX-2400");
}

TEST_F(PageContentTest, DefaultSourceNamesTraysOneToFour)
{
    const struct {
        uint8_t source;
        const char *text;
    } cases[] = {
        {2, "Tray 1"}, {3, "Tray 2"}, {5, "Tray 4"}, {0, ""}, {1, ""}, {6, ""}, {255, ""},
    };
    for (const auto &c : cases) {
        record.defaultSource = c.source;
        build();
        EXPECT_EQ(value(3), c.text) << "defaultSource " << int(c.source);
    }
}

TEST_F(PageContentTest, HeadingLabelsArePaddedTo31Characters)
{
    const std::string ten = "Paper Size", thirty(30, 'h'), thirtyOne(31, 'h'), forty(40, 'h');
    const struct {
        int row;
        const std::string *label;
        std::string expected;
    } cases[] = {
        {4, &ten, ten + std::string(21, ' ')},
        {9, &thirty, thirty + " "},
        {11, &thirtyOne, thirtyOne},
        {14, &forty, forty},
    };
    for (const auto &c : cases)
        strings[6600u + c.row] = *c.label;
    build();
    for (const auto &c : cases)
        EXPECT_EQ(label(c.row), c.expected) << "row " << c.row;
    // Only the heading rows are padded.
    EXPECT_EQ(label(5), "Tray 1");
}

TEST_F(PageContentTest, MissingHeadingStringGives31Spaces)
{
    strings.erase(6604);
    build();
    EXPECT_EQ(label(4), std::string(31, ' '));
}

TEST_F(PageContentTest, PaddingTwiceGivesTheSameLabel)
{
    build();
    const std::string once = label(9);
    padHeading(job, 9);
    EXPECT_EQ(label(9), once);
    EXPECT_EQ(once, "Further Source" + std::string(17, ' '));
}

TEST_F(PageContentTest, HeadingLabelIsReadWithLimit128)
{
    strings[6611] = std::string(200, 'x');
    build();
    EXPECT_EQ(label(11), std::string(127, 'x'));
}

TEST_F(PageContentTest, AddressesAreWrittenHighestByteFirst)
{
    const uint8_t a[4] = {1, 2, 3, 4}, zero[4] = {0, 0, 0, 0}, full[4] = {255, 0, 9, 255};
    memcpy(record.address1, a, 4);
    memcpy(record.address2, zero, 4);
    memcpy(record.address3, full, 4);
    build();
    EXPECT_EQ(value(28), "  4.  3.  2.  1");
    EXPECT_EQ(value(29), "  0.  0.  0.  0");
    EXPECT_EQ(value(30), "255.  9.  0.255");
}

TEST_F(PageContentTest, RecordTextsInRows33To37)
{
    memset(record.netNameText, 'n', 32);
    memset(record.row37Text, 'r', 20);
    build();
    EXPECT_EQ(value(33), "00:1B:2C:3D:4E:5F");
    EXPECT_EQ(value(34), std::string(31, 'n'));
    EXPECT_EQ(value(37), std::string(20, 'r'));
}

TEST_F(PageContentTest, FormattedRowsGetTheirValues)
{
    build();
    const struct {
        int row;
        const char *text;
    } cases[] = {
        {5, "A4(SE)"},
        {6, "A4(LE)"},
        {7, "Letter(SE)"},
        {8, "None"},
        {10, "Envelope DL(SE)"},
        {12, "210.0 mm"},
        {13, "297.0 mm"},
        {15, "Off"},
        {16, "On"},
        {17, "On"},
        {18, "None"},
        {20, "On"},
        {21, "On"},
        {22, "Off"},
        {23, "None"},
        {24, "10 sec"},
        {25, "On"},
        {26, "Off"},
        {27, "20 min"},
        {31, "Enabled"},
        {32, "100 Mbps"},
        {38, "64 MB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(value(c.row), c.text) << "row " << c.row;
}

// Rows the model variant leaves out still get their values; they are simply
// never drawn.
TEST_F(PageContentTest, RowsLeftOutByTheModelStillGetValues)
{
    job.modelVariant = 4;
    build();
    for (int row : {7, 8, 17, 18, 22, 23}) {
        EXPECT_NE(value(row), "") << "row " << row;
        EXPECT_FALSE(isRowVisible(job, row)) << "row " << row;
    }
}

// job.networkShown follows the record of the last build, and the network rows are
// built whether or not they are drawn.
TEST_F(PageContentTest, NetworkFlagFollowsTheLastRecord)
{
    record.netFlags = 0x01;
    build();
    EXPECT_EQ(job.networkShown, 0);
    EXPECT_FALSE(isRowVisible(job, 28));
    EXPECT_EQ(value(28), "192.168.  1. 20");
    EXPECT_EQ(value(31), "Disabled");

    record.netFlags = 0x83;
    build();
    EXPECT_EQ(job.networkShown, 1);
    EXPECT_TRUE(isRowVisible(job, 28));
    EXPECT_EQ(value(32), "");
}

}  // namespace
