/*
 * Checks the functions that turn fields of a status record into the short texts shown as values.
 * The fixture fills a string table with recognisable entries, and source() bundles it with the
 * character rule and the record for each formatter call. A test sets record fields, formats into a
 * local buffer and compares the result, so an expected text such as "w6539(SE)" shows both which
 * string was looked up and what was added to it. Tests that need other conditions change the
 * table, or clear the record pointer, before they format.
 */
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "content/status_record.h"
#include "content/value_format.h"
#include "resource_ids.h"
#include "string_fixture.h"

namespace {

// Words read "w<id>"; formats show their numbers plainly so that the numbers
// themselves are checked.
class ValueFormatTest : public StringTableTest {
protected:
    void SetUp() override
    {
        StringTableTest::SetUp();
        // The word a code gives can be read back from the result as its string id. IDS_NONE lies
        // in this range too and reads "w6526".
        for (unsigned id = 6500; id <= 6562; ++id)
            strings[id] = "w" + std::to_string(id);
        strings[IDS_PAPER_SPECIAL] = "w6440";
        strings[IDS_SPEED_FORMAT] = "speed %d";
        strings[IDS_FILE_KIND_FORMAT_A] = "a%d";
        strings[IDS_FILE_KIND_FORMAT_B] = "b%d";
        strings[IDS_CAPACITY_FORMAT] = "%u MB";
        strings[IDS_OPTION_B_FORMAT] = "B%d";
        strings[IDS_OPTION_A_FORMAT] = "A%d";
        strings[IDS_MM_FORMAT] = "%u|%u mm";
        strings[IDS_INCH_FORMAT] = "%u|%u in";
        given = &record;
    }

    // The texts of the job and the record under test, when one is given.
    ValueSource source() const { return {job.texts, job.characters, given}; }

    // Selectors 1 to 4 read the trays, 5 the auxiliary source, and 11 and 12 the custom
    // dimensions; others tried here give an empty text.
    std::string paper(int selector)
    {
        char out[kValueTextSize];
        formatPaperValue(source(), selector, out);
        return out;
    }

    // Selectors 0 to 3 and 4 to 7 each run through the four trays, reading bit number `selector`
    // of trayFlags.
    std::string trayState(int selector)
    {
        char out[kValueTextSize];
        formatTrayState(source(), selector, out);
        return out;
    }

    // Zeroed for each test, since the framework builds a new fixture every time; a field a test
    // doesn't set is therefore 0.
    StatusRecord record{};
    const StatusRecord *given = nullptr;
};

TEST_F(ValueFormatTest, PaperCodesGiveTheirWordAndSuffix)
{
    // The low seven bits are the size number and the top bit picks the suffix: 142 is 128 + 14, so
    // word 6561 with "(LE)". 0 and 255 are matched whole, before that split, and take no suffix. A
    // size without a word, such as 2 or 127, leaves the suffix alone.
    struct Case {
        uint8_t code;
        const char *text;
    } cases[] = {
        {0, "w6526"},
        {255, "w6440"},
        {128, "(LE)"},
        {127, "(SE)"},
        {2, "(SE)"},
        {14, "w6561(SE)"},
        {142, "w6561(LE)"},
        {9, "w6539(SE)"},
        {137, "w6539(LE)"},
        {1, "w6534(SE)"},
        {15, "w6543(SE)"},
        {16, "w6545(SE)"},
        {93 + 128, "w6558(LE)"},
    };
    for (const Case &c : cases) {
        record.trayPaper[0] = c.code;
        EXPECT_EQ(paper(1), c.text) << int(c.code);
    }
}

TEST_F(ValueFormatTest, EveryPaperSizeNumberHasItsWordOrNone)
{
    // The ids don't simply follow the sizes: 14 has 6561, out of sequence, and 6544 is skipped
    // between 15 and 16.
    const std::map<int, int> words = {
        {1, 6534},  {5, 6535},  {6, 6536},  {7, 6537},  {8, 6538},  {9, 6539},  {11, 6540},
        {12, 6541}, {13, 6542}, {14, 6561}, {15, 6543}, {16, 6545}, {17, 6546}, {18, 6547},
        {20, 6548}, {27, 6549}, {28, 6550}, {31, 6551}, {37, 6552}, {43, 6553}, {69, 6554},
        {70, 6555}, {88, 6556}, {92, 6557}, {93, 6558},
    };
    // Starts at 1 because 0 gives the "none" word without a suffix, and stops at 127 because the
    // top bit would change the suffix.
    for (int n = 1; n < 128; ++n) {
        auto it = words.find(n);
        const std::string word = it == words.end() ? "" : "w" + std::to_string(it->second);
        record.auxSourcePaper = static_cast<uint8_t>(n);
        EXPECT_EQ(paper(5), word + "(SE)") << n;
    }
}

TEST_F(ValueFormatTest, EachPaperSelectorReadsItsOwnSource)
{
    // Size 9 has a word and 3 has none, so reading a neighbouring tray would show.
    const uint8_t trays[4] = {9, 3, 9, 3};
    std::memcpy(record.trayPaper, trays, 4);
    record.auxSourcePaper = 255;
    EXPECT_EQ(paper(1), "w6539(SE)");
    EXPECT_EQ(paper(2), "(SE)");
    EXPECT_EQ(paper(3), "w6539(SE)");
    EXPECT_EQ(paper(4), "(SE)");
    EXPECT_EQ(paper(5), "w6440");
    for (int selector : {0, 6, 10, 13})
        EXPECT_EQ(paper(selector), "") << selector;
}

TEST_F(ValueFormatTest, CustomDimensionsInMillimetresAndInches)
{
    // Millimetres are shown with tenths and inches with hundredths, both cut, not rounded: 215900
    // gives 215 and 900 / 100 = 9, while 210000 / 25400 = 8.267 gives 8 and 26. The last case
    // wraps in both units: 4294967 mm less 65 * 65536 is 35127.
    struct Case {
        uint32_t micrometres;
        const char *millimetres;
        const char *inches;
    } cases[] = {
        {210000, "210|0 mm", "8|26 in"},
        {215900, "215|9 mm", "8|50 in"},
        {2540, "2|5 mm", "0|10 in"},
        {32300, "32|3 mm", "1|27 in"},
        {999, "0|9 mm", "0|3 in"},
        {0, "0|0 mm", "0|0 in"},
        {65541000, "5|0 mm", "2580|35 in"},          // whole number taken modulo 65536
        {4294967295u, "35127|2 mm", "38021|20 in"},  // the product needs 64 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.micrometres);
        record.customDimensionA = c.micrometres;
        record.customDimensionB = 1000;
        record.flags = 0;
        EXPECT_EQ(paper(11), c.millimetres);
        EXPECT_EQ(paper(12), "1|0 mm");
        record.flags = kFlagInches;
        EXPECT_EQ(paper(11), c.inches);
        // Moves the case's value into the second dimension, so that selector 12 is checked with it
        // as well.
        std::swap(record.customDimensionA, record.customDimensionB);
        EXPECT_EQ(paper(12), c.inches);
    }
}

TEST_F(ValueFormatTest, TrayStatesReadTheirBitsInOppositeSenses)
{
    // A set bit gives w6507 in the first four selectors but w6506 in the last four. In 0x22 bits 1
    // and 5 are set, so the second tray differs from its neighbours in both columns. Without
    // kFlagTrayStates the bits are ignored and a present tray reads w6507.
    struct Case {
        uint8_t trayFlags;
        uint8_t flags;
        const char *rows15to18[4];
        const char *rows20to23[4];
    } cases[] = {
        // Tray 3 is absent throughout.
        {0xFF,
         kFlagTrayStates,
         {"w6507", "w6507", "w6526", "w6507"},
         {"w6506", "w6506", "w6526", "w6506"}},
        {0x00,
         kFlagTrayStates,
         {"w6506", "w6506", "w6526", "w6506"},
         {"w6507", "w6507", "w6526", "w6507"}},
        {0xFF, 0, {"w6507", "w6507", "w6526", "w6507"}, {"w6507", "w6507", "w6526", "w6507"}},
        {0x22,
         kFlagTrayStates,
         {"w6506", "w6507", "w6526", "w6506"},
         {"w6507", "w6506", "w6526", "w6507"}},
        {0x81,
         kFlagTrayStates,
         {"w6507", "w6506", "w6526", "w6506"},
         {"w6507", "w6507", "w6526", "w6506"}},
    };
    // Only a zero paper code makes a tray absent, and its "none" word wins over any state bit.
    const uint8_t trays[4] = {1, 2, 0, 4};
    std::memcpy(record.trayPaper, trays, 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "trayFlags " << int(c.trayFlags) << " flags " << int(c.flags));
        record.trayFlags = c.trayFlags;
        record.flags = c.flags;
        for (int tray = 0; tray < 4; ++tray) {
            EXPECT_EQ(trayState(tray), c.rows15to18[tray]) << "selector " << tray;
            EXPECT_EQ(trayState(tray + 4), c.rows20to23[tray]) << "selector " << tray + 4;
        }
    }
    EXPECT_EQ(trayState(-1), "");
    EXPECT_EQ(trayState(8), "");
}

TEST_F(ValueFormatTest, FlagAndOptionTexts)
{
    char out[kValueTextSize];
    // Selector 3 follows this bit and selector 2 must not: w6506 stands for a set flag, w6507 for
    // a clear one.
    record.flags = kFlagSettingRow25;
    formatFlagState(source(), 3, out);
    EXPECT_STREQ(out, "w6506");
    formatFlagState(source(), 2, out);
    EXPECT_STREQ(out, "w6507");

    // Option A needs its top bit before the rest counts as a code: 130 leaves 2, which gives 5,
    // while plain 4 reads as off. Option B takes the byte whole, so 128 is just an unknown code
    // and gives 0.
    struct Case {
        uint8_t value;
        const char *text;
    } optionA[] = {{4, "w6507"}, {0, "w6507"}, {128, "A0"}, {129, "A1"}, {130, "A5"},
                   {131, "A10"}, {132, "A15"}, {133, "A0"}, {255, "A0"}},
      optionB[] = {{0, "B10"}, {1, "B15"}, {2, "B20"},  {3, "B25"},
                   {4, "B60"}, {5, "B0"},  {128, "B0"}, {255, "B0"}};
    for (const Case &c : optionA) {
        record.optionByteA = c.value;
        formatOptionA(source(), out);
        EXPECT_STREQ(out, c.text) << int(c.value);
    }
    for (const Case &c : optionB) {
        record.optionByteB = c.value;
        formatOptionB(source(), out);
        EXPECT_STREQ(out, c.text) << int(c.value);
    }
}

// Whether the page shows the network follows the same bit; the page content
// tests check that.
TEST_F(ValueFormatTest, NetworkWordAndSpeedCodes)
{
    // The top bit chooses the word and the low two bits the speed. 0x7C sets only the bits
    // between, which must change neither result; 131 leaves speed code 3, which has no text.
    struct Case {
        uint8_t netFlags;
        const char *word;
        const char *speed;
    } cases[] = {
        {131, "w6530", ""},
        {1, "w6529", "speed 100"},
        {0x82, "w6530", "speed 10"},
        {0x7C, "w6529", "w6528"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.netFlags));
        record.netFlags = c.netFlags;
        char out[kValueTextSize];
        formatNetValue(source(), 2, out);
        EXPECT_STREQ(out, c.speed);
        formatNetValue(source(), 1, out);
        EXPECT_STREQ(out, c.word);
    }
}

TEST_F(ValueFormatTest, CapacityInWholeUnits)
{
    // Zero bytes gives the "none" word, but a single byte already counts as a capacity and shows
    // 0. Division by 1048576 drops the remainder, so the largest value gives 4095.
    struct Case {
        uint32_t bytes;
        const char *text;
    } cases[] = {
        {0, "w6526"}, {1, "0 MB"}, {1048575, "0 MB"}, {1048576, "1 MB"}, {4294967295u, "4095 MB"},
    };
    for (const Case &c : cases) {
        record.capacityBytes = c.bytes;
        char out[kValueTextSize];
        formatCapacity(source(), out);
        EXPECT_STREQ(out, c.text) << c.bytes;
    }
}

TEST_F(ValueFormatTest, FileKinds)
{
    // Kinds 0 and 1 use the first format, 2 and 3 the second, and from 4 on the word's id is 6512
    // + kind.
    const char *texts[13] = {"a84",   "a85",   "b91",   "b92",   "w6516", "w6517", "w6518",
                             "w6519", "w6520", "w6521", "w6522", "w6523", "w6524"};
    given = nullptr;  // needs nothing of the record
    for (int kind = 0; kind <= 12; ++kind) {
        char out[64];
        formatFileKind(source(), kind, out, sizeof out);
        EXPECT_STREQ(out, texts[kind]) << kind;
    }
    // The buffer starts non-empty to prove that an unknown kind clears it instead of leaving the
    // old text.
    char out[64] = "#";
    formatFileKind(source(), 13, out, sizeof out);
    EXPECT_STREQ(out, "");
    // Room for three characters and the terminator: "b92" just fits, "w6524" is cut.
    char small[4];
    formatFileKind(source(), 3, small, sizeof small);
    EXPECT_STREQ(small, "b92");
    formatFileKind(source(), 12, small, sizeof small);
    EXPECT_STREQ(small, "w65");
}

TEST_F(ValueFormatTest, OverlongTextsAreCutToTheirLimits)
{
    const std::string long40(40, 'x');
    strings[6539] = long40;                        // a word: 29 characters, then its suffix
    strings[IDS_NONE] = long40;                    // a word alone: 29 characters
    strings[IDS_MM_FORMAT] = "%u.%u millimetres";  // 14 characters of it count
    strings[IDS_INCH_FORMAT] = "%u.%02u inches and more";
    strings[IDS_CAPACITY_FORMAT] = "%u %u";
    strings[IDS_OPTION_B_FORMAT] = "%-40d|";
    record.trayPaper[0] = 9;
    record.trayPaper[1] = 0;
    record.customDimensionA = 210000;
    record.capacityBytes = 1048576;
    record.optionByteB = 4;

    // Two limits apply in turn: the word is cut to 29 characters, then word and suffix together to
    // 31, which leaves "(S" of the suffix.
    EXPECT_EQ(paper(1), std::string(29, 'x') + "(S");
    EXPECT_EQ(paper(2), std::string(29, 'x'));
    EXPECT_EQ(paper(11), "210.0 millimet");
    record.flags = kFlagInches;
    // The inch text has a shorter limit than the millimetre one, 11 characters against 14.
    EXPECT_EQ(paper(11), "8.26 inches");

    char out[kValueTextSize];
    formatCapacity(source(), out);
    EXPECT_STREQ(out, "") << "a format asking for two numbers gets one";
    formatOptionB(source(), out);
    // The format yields 60, 38 spaces and a bar; the cut at 31 characters keeps 29 of the spaces.
    EXPECT_EQ(std::string(out), "60" + std::string(29, ' '));
}

TEST_F(ValueFormatTest, MissingStringsGiveEmptyTextsAndSuffixesAlone)
{
    // The suffixes survive because they don't come from the string table.
    strings.clear();
    record.trayPaper[0] = 9;
    record.trayPaper[1] = 137;
    record.capacityBytes = 5u << 20;
    record.optionByteA = 0x81;
    EXPECT_EQ(paper(1), "(SE)");
    EXPECT_EQ(paper(2), "(LE)");
    EXPECT_EQ(paper(11), "");
    EXPECT_EQ(trayState(0), "");
    char out[kValueTextSize];
    formatCapacity(source(), out);
    EXPECT_STREQ(out, "");
    formatOptionA(source(), out);
    EXPECT_STREQ(out, "");
}

TEST_F(ValueFormatTest, WithoutARecordEveryTextIsEmpty)
{
    // A missing record is not treated as a zeroed one, which would give "w6526" for the first tray
    // and "B10" for option B.
    given = nullptr;
    char out[kValueTextSize];
    EXPECT_EQ(paper(1), "");
    EXPECT_EQ(trayState(0), "");
    formatFlagState(source(), 3, out);
    EXPECT_STREQ(out, "");
    formatOptionA(source(), out);
    EXPECT_STREQ(out, "");
    formatOptionB(source(), out);
    EXPECT_STREQ(out, "");
    formatNetValue(source(), 1, out);
    EXPECT_STREQ(out, "");
    formatCapacity(source(), out);
    EXPECT_STREQ(out, "");
}

}  // namespace
