// The page content builder: the page's texts, rows, file list and network
// notice built from a status record, checked without a surface.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "content/layout_table.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/value_format.h"
#include "resource_ids.h"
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
    std::string value(int row) const { return job.page.rows[row].value; }
    std::string label(int row) const { return job.page.rows[row].label; }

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
        {job.page.texts.titleText, 6300},    {job.page.texts.infoText1, 6425},
        {job.page.texts.infoText2, 6426},    {job.page.texts.infoText3, 6427},
        {job.page.texts.infoText4, 6428},    {job.page.texts.sectionText1, 6429},
        {job.page.texts.sectionText2, 6430}, {job.page.texts.sectionText3, 6431},
        {job.page.texts.sectionText4, 6303},
    };
    for (const Case &c : cases)
        strings[c.id] = "S" + std::to_string(c.id);
    build();
    for (const Case &c : cases)
        EXPECT_EQ(c.text, "S" + std::to_string(c.id));
    EXPECT_STREQ(job.page.texts.modelText, "Model: QX-2400 Laser");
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
        {job.page.texts.titleText, sizeof job.page.texts.titleText, 6300},
        {job.page.texts.infoText1, sizeof job.page.texts.infoText1, 6425},
        {job.page.texts.infoText2, sizeof job.page.texts.infoText2, 6426},
        {job.page.texts.infoText3, sizeof job.page.texts.infoText3, 6427},
        {job.page.texts.infoText4, sizeof job.page.texts.infoText4, 6428},
        {job.page.texts.sectionText1, sizeof job.page.texts.sectionText1, 6429},
        {job.page.texts.sectionText2, sizeof job.page.texts.sectionText2, 6430},
        {job.page.texts.sectionText3, sizeof job.page.texts.sectionText3, 6431},
        {job.page.texts.sectionText4, sizeof job.page.texts.sectionText4, 6303},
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
    EXPECT_STREQ(job.page.texts.infoText2, "Version 1.0");
}

TEST_F(PageContentTest, ModelTextIsCutToCapacity)
{
    memset(record.deviceName, 'D', 59);
    record.deviceName[59] = '\0';
    build();
    EXPECT_EQ(std::string(job.page.texts.modelText), "Model: " + std::string(24, 'D'));

    strings[6424] = "%s";
    strcpy(record.deviceName, "QX-2400");
    build();
    EXPECT_STREQ(job.page.texts.modelText, "QX-2400");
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
        strings[6700u + c.row] = *c.label;
    build();
    for (const auto &c : cases)
        EXPECT_EQ(label(c.row), c.expected) << "row " << c.row;
    // Only the heading rows are padded.
    EXPECT_EQ(label(5), "Tray 1");
}

TEST_F(PageContentTest, MissingHeadingStringGives31Spaces)
{
    strings.erase(6704);
    build();
    EXPECT_EQ(label(4), std::string(31, ' '));
}

TEST_F(PageContentTest, BuildingTwiceGivesTheSameLabel)
{
    build();
    const std::string once = label(9);
    buildPage(job, job.page);
    EXPECT_EQ(label(9), once);
    EXPECT_EQ(once, "Further Source" + std::string(17, ' '));
}

// The layout loads every label; the page takes them from it, heading rows
// included, and reads none again.
TEST_F(PageContentTest, EachLabelIsReadOnce)
{
    class CountingTexts : public TextSource {
    public:
        explicit CountingTexts(const StringTable &table) : texts_(table) {}
        int loadString(unsigned id, char *buffer, int limit) const override
        {
            ++reads[id];
            return texts_.loadString(id, buffer, limit);
        }
        mutable std::map<unsigned, int> reads;

    private:
        TableTexts texts_;
    };
    const CountingTexts counting(strings);
    prepareSamplePage(job, counting, record);
    for (int row : {3, 4, 5, 9, 11, 14, 31, 38})
        EXPECT_EQ(counting.reads[6700u + row], 1) << "label of row " << row;
    EXPECT_EQ(label(4), "Paper Size" + std::string(21, ' '));
}

TEST_F(PageContentTest, HeadingLabelIsReadWithLimit128)
{
    strings[6711] = std::string(200, 'x');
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
// never shown.
TEST_F(PageContentTest, RowsLeftOutByTheModelStillGetValues)
{
    job.modelVariant = 4;
    build();
    for (int row : {7, 8, 17, 18, 22, 23}) {
        EXPECT_NE(value(row), "") << "row " << row;
        EXPECT_FALSE(isRowVisible(job, row)) << "row " << row;
        EXPECT_EQ(job.page.rows[row].shown, 0) << "row " << row;
    }
}

// Rows 0 to 2 and 19 are never shown, whatever their row string says; a row
// whose string says 0 is not shown either. Shown rows keep their places.
TEST_F(PageContentTest, RowsNeverShown)
{
    for (int n : {0, 1, 2, 19}) {
        strings[4000u + n] = "1, " + std::to_string(6700 + n) + ", 0, 80, 150, 1, 0, 0";
        strings[6700u + n] = "never" + std::to_string(n);
    }
    strings[4020] = "0, 6720, 0, 345, 233, 1, 0, 0";
    build();
    for (int n : {0, 1, 2, 19}) {
        EXPECT_EQ(job.page.rows[n].shown, 0) << n;
        EXPECT_EQ(label(n), "never" + std::to_string(n)) << "loaded, though not shown";
    }
    EXPECT_EQ(job.page.rows[20].shown, 0);
    for (int n = 39; n < kLayoutRowCount; ++n)
        EXPECT_EQ(job.page.rows[n].shown, 0) << n;
    const PageRow &row = job.page.rows[28];
    EXPECT_EQ(row.shown, 1);
    EXPECT_EQ(row.x, 340);
    EXPECT_EQ(row.y, 142);
    EXPECT_EQ(row.align, 1);
}

// The file list: the listed entries of the record, each with its number, its
// name and the text of its kind.
TEST_F(PageContentTest, FileLinesOfTheRecord)
{
    const struct {
        const char *what;
        uint8_t flags;
        std::vector<uint8_t> kinds;
        int listed;
    } cases[] = {
        {"bit 0 clear", 0, {0, 1, 2}, 0},
        {"first kind 13", kFlagFileList, {13, 0, 1}, 0},
        {"kind 12 listed, 13 ends", kFlagFileList, {12, 13, 4}, 1},
        {"kind 255 ends", kFlagFileList, {4, 5, 255, 4}, 2},
        {"all ten", kFlagFileList, {0, 1, 2, 3, 4, 5, 6, 7, 8, 12}, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        record.flags = c.flags;
        for (size_t i = 0; i < kFileEntryCount; ++i) {
            record.files[i].kind = i < c.kinds.size() ? c.kinds[i] : 255;
            snprintf(record.files[i].name, sizeof record.files[i].name, "file%zu.bin", i + 1);
        }
        build();
        ASSERT_EQ(job.page.fileCount, c.listed);
        for (int i = 0; i < c.listed; ++i) {
            char number[12], name[24];
            snprintf(number, sizeof number, "%02d", i + 1);
            snprintf(name, sizeof name, "file%d.bin", i + 1);
            EXPECT_STREQ(job.page.files[i].number, number);
            EXPECT_STREQ(job.page.files[i].name, name);
        }
    }
    // The last case: "10" ends the list; kinds 0 and 12 carry their texts.
    EXPECT_STREQ(job.page.files[9].number, "10");
    EXPECT_STREQ(job.page.files[0].kind, "Font 84");
    EXPECT_STREQ(job.page.files[2].kind, "Macro 91");
    EXPECT_STREQ(job.page.files[9].kind, "Other");
}

// Without a record there is nothing to build: an empty page, network shown.
TEST_F(PageContentTest, WithoutARecordThePageIsEmpty)
{
    job.texts = &texts;
    loadLayoutTable(job);
    buildPage(job, job.page);
    EXPECT_EQ(job.page.networkShown, 1);
    EXPECT_STREQ(job.page.texts.titleText, "");
    EXPECT_EQ(job.page.fileCount, 0);
    for (const PageRow &row : job.page.rows) {
        EXPECT_EQ(row.shown, 0);
        EXPECT_STREQ(row.value, "");
    }
    // The fixed word beside the duplex rows stands on an empty page too.
    EXPECT_STREQ(job.page.words.duplex, "Duplex");
}

// The page's fixed words: a module's own where it gives them, and where it
// lacks one (or leaves it empty) the English word, so that a module made
// without them prints as it always did.
TEST_F(PageContentTest, PageWordsFromTheModuleOrInEnglish)
{
    const struct Case {
        const char *name;
        std::map<unsigned, std::string> given;
        const char *duplex, *id, *fileName, *contents, *tray, *shortEdge, *longEdge;
    } cases[] = {
        {"none given", {}, "Duplex", "ID", "File Name", "Contents", "Tray 2", "A4(SE)", "A4(LE)"},
        {"all given",
         {{IDS_DUPLEX_WORD, "Recto verso"},
          {IDS_FILE_ID_HEADER, "No"},
          {IDS_FILE_NAME_HEADER, "Nom"},
          {IDS_FILE_CONTENTS_HEADER, "Contenu"},
          {IDS_TRAY_FORMAT, "Bac %d"},
          {IDS_PAPER_SUFFIX_SE, "(PC)"},
          {IDS_PAPER_SUFFIX_LE, "(GC)"}},
         "Recto verso",
         "No",
         "Nom",
         "Contenu",
         "Bac 2",
         "A4(PC)",
         "A4(GC)"},
        {"some given, one empty",
         {{IDS_FILE_ID_HEADER, ""}, {IDS_TRAY_FORMAT, "%d. Fach"}, {IDS_PAPER_SUFFIX_LE, "(LSZ)"}},
         "Duplex",
         "ID",
         "File Name",
         "Contents",
         "2. Fach",
         "A4(SE)",
         "A4(LSZ)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const auto &word : c.given)
            strings[word.first] = word.second;
        record.defaultSource = 3;
        record.trayPaper[0] = 9;
        record.trayPaper[1] = 9 | 0x80;
        build();
        EXPECT_STREQ(job.page.words.duplex, c.duplex);
        EXPECT_STREQ(job.page.words.fileId, c.id);
        EXPECT_STREQ(job.page.words.fileName, c.fileName);
        EXPECT_STREQ(job.page.words.fileContents, c.contents);
        EXPECT_EQ(value(3), c.tray);
        EXPECT_EQ(value(5), c.shortEdge);
        EXPECT_EQ(value(6), c.longEdge);
    }
}

// A module's suffix stands after the paper word within the value's 31
// characters; what does not fit is cut at the value's end.
TEST_F(PageContentTest, PaperWordAndLongSuffixAreCutTogether)
{
    strings[6539] = std::string(27, 'p');
    strings[IDS_PAPER_SUFFIX_SE] = "(0123456789)";
    record.trayPaper[0] = 9;
    build();
    EXPECT_EQ(value(5), std::string(27, 'p') + "(012");
}

// networkShown follows the record of the last build, and the network rows are
// built whether or not they are shown.
TEST_F(PageContentTest, NetworkFlagFollowsTheLastRecord)
{
    record.netFlags = 0x01;
    build();
    EXPECT_EQ(job.page.networkShown, 0);
    EXPECT_FALSE(isRowVisible(job, 28));
    EXPECT_EQ(value(28), "192.168.  1. 20");
    EXPECT_EQ(value(31), "Disabled");

    record.netFlags = 0x83;
    build();
    EXPECT_EQ(job.page.networkShown, 1);
    EXPECT_TRUE(isRowVisible(job, 28));
    EXPECT_EQ(value(32), "");

    // Bit 7 alone decides, as it decides the network word of row 31.
    const struct {
        uint8_t netFlags;
        int shown;
        const char *word;
    } cases[] = {
        {131, 1, "Enabled"}, {1, 0, "Disabled"}, {0x82, 1, "Enabled"}, {0x7C, 0, "Disabled"}};
    for (const auto &c : cases) {
        record.netFlags = c.netFlags;
        build();
        EXPECT_EQ(job.page.networkShown, c.shown) << int(c.netFlags);
        EXPECT_EQ(value(31), c.word) << int(c.netFlags);
    }
}

// With the network off, the notice shows in place of rows 28 to 34, which are
// not shown; the rows around them are. The notice is read with limit 100.
TEST_F(PageContentTest, NetworkNoticeReplacesTheNetworkRows)
{
    record.netFlags = 0x81;
    build();
    EXPECT_STREQ(job.page.networkNotice, "");
    for (int n = 28; n <= 34; ++n)
        EXPECT_EQ(job.page.rows[n].shown, 1) << n;

    record.netFlags = 0x01;
    build();
    EXPECT_STREQ(job.page.networkNotice, "The network interface is disabled.");
    for (int n = 28; n <= 34; ++n)
        EXPECT_EQ(job.page.rows[n].shown, 0) << n;
    EXPECT_EQ(job.page.rows[27].shown, 1);
    EXPECT_EQ(job.page.rows[37].shown, 1);

    strings[IDS_NETWORK_NOTICE] = std::string(150, 'n');
    build();
    EXPECT_EQ(std::string(job.page.networkNotice), std::string(99, 'n'));
}

}  // namespace
