// The kit's record header (include/cfgpage_record.h) against the utility's own
// decoder: a record filled through the header's structure and macros decodes
// to the values put in, field by field; and each constant shows on the page
// what its comment says.
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cfgpage_record.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/status_record.h"
#include "content/string_table.h"

namespace {

// Every field a value of its own, every text as long as its field allows,
// the reserved bytes set, and all ten files.
CfgPageRecord headerRecord()
{
    // The value returned is a raw image of the record, so the tests hand its address straight to
    // decodeStatusRecord as the bytes to decode.
    CfgPageRecord r;
    // Clearing first supplies the NUL after each text that stops one short of its field. Without
    // it the decoded texts could run on into stack garbage, and the byte comparison with the
    // encoder's output would have no fixed outcome.
    std::memset(&r, 0, sizeof r);
    std::memset(r.reserved0, 0xA1, sizeof r.reserved0);
    // Four different bytes, so a swapped byte order or an offset that is off by one changes the
    // decoded number. The three numbers share no byte, so a mix-up between the fields shows as
    // well.
    r.customDimensionB = 0x04030201u;
    r.customDimensionA = 0x14131211u;
    r.capacityBytes = 0xF4F3F2F1u;
    // 59 letters go into a field of 60 bytes, and the byte left over keeps the zero from the
    // memset.
    std::memset(r.deviceName, 'D', CFGPAGE_DEVICE_NAME_MAX);
    std::memset(r.row37Text, 'R', CFGPAGE_ROW37_TEXT_MAX);  // no NUL: the field is full
    r.defaultSource = CFGPAGE_SOURCE_TRAY4;
    r.trayPaper[0] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A4, 0);
    // The second argument adds the long-edge bit 0x80 to the paper code: A4 is 9, so this byte
    // becomes 9 | 0x80 = 137, while the line before leaves a plain 9.
    r.trayPaper[1] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A4, 1);
    r.trayPaper[2] = CFGPAGE_PAPER_NONE;
    r.trayPaper[3] = CFGPAGE_PAPER_ANY;
    r.auxSourcePaper = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_16K, 1);
    std::memset(r.reserved102, 0xA2, sizeof r.reserved102);
    // One bit from each half of the byte: 0x02 for tray 2 off and 0x40 for tray 3 duplex. The low
    // four bits switch trays off and the high four mark duplex.
    r.trayFlags = CFGPAGE_TRAY2_OFF | CFGPAGE_TRAY3_DUPLEX;
    r.optionByteA = CFGPAGE_SLEEP_ON | CFGPAGE_SLEEP_15_MIN;
    r.flags = CFGPAGE_FLAG_FILE_LIST | CFGPAGE_FLAG_ECONOMY | CFGPAGE_FLAG_INCHES;
    r.optionByteB = CFGPAGE_TIMEOUT_60_S;
    CFGPAGE_SET_ADDRESS(r.address1, 1, 2, 3, 4);
    CFGPAGE_SET_ADDRESS(r.address2, 255, 254, 253, 0);
    CFGPAGE_SET_ADDRESS(r.address3, 10, 20, 30, 40);
    std::memset(r.netIdText, 'I', CFGPAGE_NET_ID_TEXT_MAX);
    r.netFlags = CFGPAGE_NET_ON | CFGPAGE_NET_SPEED_10;
    r.reserved141[0] = 0xA3;
    std::memset(r.netNameText, 'N', CFGPAGE_NET_NAME_TEXT_MAX);
    // Entry i gets 63 copies of the letter 'a' + i and the kind i, since the first kind constant
    // is 0. All ten kinds, 0 to 9, stay below the end mark, so the whole list counts as present.
    for (int i = 0; i < CFGPAGE_FILE_COUNT; ++i) {
        std::memset(r.files[i].name, 'a' + i, CFGPAGE_FILE_NAME_MAX);
        r.files[i].kind = static_cast<unsigned char>(CFGPAGE_FILE_BITMAP_FONT_84 + i);
    }
    return r;
}

TEST(RecordHeader, DecoderReadsEveryFieldFilledThroughTheHeader)
{
    const CfgPageRecord in = headerRecord();
    // Padding anywhere in the header's structure would shift the fields behind it. The test stops
    // here in that case, because the field checks below would then report nothing but
    // consequences.
    ASSERT_EQ(sizeof in, size_t{kStatusRecordSize});
    StatusRecord r;
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));

    EXPECT_EQ(r.customDimensionB, 0x04030201u);
    EXPECT_EQ(r.customDimensionA, 0x14131211u);
    EXPECT_EQ(r.capacityBytes, 0xF4F3F2F1u);
    // The lengths are written as plain numbers and not through the header's constants, so a wrong
    // constant in the header cannot make both sides agree.
    EXPECT_EQ(std::string(r.deviceName), std::string(59, 'D'));
    EXPECT_EQ(std::string(r.row37Text), std::string(20, 'R'));
    EXPECT_EQ(r.defaultSource, 5);
    EXPECT_EQ(r.trayPaper[0], 9);
    EXPECT_EQ(r.trayPaper[1], 9 | 0x80);
    EXPECT_EQ(r.trayPaper[2], 0);
    EXPECT_EQ(r.trayPaper[3], 255);
    EXPECT_EQ(r.auxSourcePaper, 93 | 0x80);
    EXPECT_EQ(r.trayFlags, 0x02 | 0x40);
    EXPECT_EQ(r.optionByteA, 0x84);
    // The left side was filled with the header's flag names and the right side uses the utility's
    // own, so this line also ties the two sets of names together: the header's economy flag is the
    // utility's row 25 flag.
    EXPECT_EQ(r.flags, kFlagFileList | kFlagSettingRow25 | kFlagInches);
    // The sixty-second timeout is code 4; the byte holds a code and not a number of seconds.
    EXPECT_EQ(r.optionByteB, 4);
    // The address a.b.c.d: a in the field's last byte.
    const uint8_t a1[4] = {4, 3, 2, 1}, a2[4] = {0, 253, 254, 255}, a3[4] = {40, 30, 20, 10};
    EXPECT_EQ(0, std::memcmp(r.address1, a1, 4));
    EXPECT_EQ(0, std::memcmp(r.address2, a2, 4));
    EXPECT_EQ(0, std::memcmp(r.address3, a3, 4));
    EXPECT_EQ(std::string(r.netIdText), std::string(17, 'I'));
    EXPECT_EQ(r.netFlags, 0x82);
    EXPECT_EQ(std::string(r.netNameText), std::string(31, 'N'));
    for (int i = 0; i < CFGPAGE_FILE_COUNT; ++i) {
        EXPECT_EQ(std::string(r.files[i].name), std::string(63, static_cast<char>('a' + i))) << i;
        EXPECT_EQ(r.files[i].kind, i) << i;
    }
    EXPECT_EQ(listedFileCount(r), 10);

    // And byte for byte: the utility's encoder writes the same 824 bytes,
    // but for the reserved ones, which it leaves zero.
    CfgPageRecord quiet = in;
    // The reserved bytes were filled with 0xA1, 0xA2 and 0xA3. They are cleared in the copy so
    // that the comparison can demand equality for the full record.
    std::memset(quiet.reserved0, 0, sizeof quiet.reserved0);
    std::memset(quiet.reserved102, 0, sizeof quiet.reserved102);
    quiet.reserved141[0] = 0;
    uint8_t encoded[kStatusRecordSize];
    // The encoder works from the decoded record and not from the input, so a field lost or altered
    // in either direction shows up as a differing byte.
    encodeStatusRecord(r, encoded);
    EXPECT_EQ(0, std::memcmp(encoded, &quiet, kStatusRecordSize));
}

TEST(RecordHeader, FileListEndsWhereTheHeaderSaysItEnds)
{
    CfgPageRecord in = headerRecord();
    // Entries 4 to 9 keep valid kinds behind the end mark. The expected count of 3 therefore shows
    // that counting stops at the mark and does not skip over it.
    in.files[3].kind = CFGPAGE_FILE_END;
    StatusRecord r;
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));
    EXPECT_EQ(listedFileCount(r), 3);
    in.files[3].kind = CFGPAGE_FILE_OTHER_DATA;  // 12, the last kind that is listed
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));
    EXPECT_EQ(listedFileCount(r), 10);
    // The complement is computed as an int, hence the cast back to a byte. All ten kinds are valid
    // at this point, so the count of 0 comes from the missing flag alone.
    in.flags = static_cast<unsigned char>(in.flags & ~CFGPAGE_FLAG_FILE_LIST);
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));
    EXPECT_EQ(listedFileCount(r), 0);
}

}  // namespace

namespace {

// Reads a whole file from the source tree into one string. A file that can't be opened is recorded
// as a failure, but the function still returns, with an empty string, since gtest's fatal
// assertions can't be used in a function that returns a value.
std::string readSource(const std::string &path)
{
    std::ifstream in(std::string(CFGPAGE_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The English resource module's strings and the layout rows, read from their
// sources: resource_ids.h names the ids, the .rc files hold the texts.
StringTable englishModule()
{
    std::map<std::string, unsigned> ids;
    const std::string names = readSource("resources/resource_ids.h");
    // Matches decimal values only; a define written in another form is not entered in the map.
    const std::regex define(R"(#define\s+(IDS_\w+)\s+(\d+))");
    // The iterator keeps positions inside the string it walks, so the text must be a named
    // variable that outlives the loop and not a temporary.
    for (std::sregex_iterator i(names.begin(), names.end(), define), end; i != end; ++i)
        ids[(*i)[1]] = static_cast<unsigned>(std::stoul((*i)[2]));
    StringTable table;
    // The three groups are the id as a name or number, an optional offset after a plus sign, and
    // the text in quotes. A line with NAME + 3 thus gets the id of NAME plus 3. The text is taken
    // as written, with no escape sequences resolved.
    const std::regex entry(R"re(^\s*(IDS_\w+|\d+)(?:\s*\+\s*(\d+))?\s*,\s*"([^"]*)")re");
    // Both files fill the same table, so if an id occurred in both, the text read later would
    // replace the earlier one.
    for (const char *file : {"resources/en/cfgpage-en.rc", "resources/layout_rows.rc2"}) {
        std::istringstream lines(readSource(file));
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, entry))
                continue;
            // The cast matters because isdigit is undefined for a negative char. A name that
            // resource_ids.h does not define makes at() throw, which fails the test instead of
            // filing the text under a wrong id.
            unsigned id = std::isdigit(static_cast<unsigned char>(m[1].str()[0]))
                              ? static_cast<unsigned>(std::stoul(m[1]))
                              : ids.at(m[1]);
            // An unmatched optional group would convert to an empty string, and stoul throws on
            // that, so the group is tested first.
            if (m[2].matched)
                id += static_cast<unsigned>(std::stoul(m[2]));
            table[id] = m[3];
        }
    }
    return table;
}

// The comment of each #define of the header, by the constant's name.
std::map<std::string, std::string> headerComments()
{
    std::map<std::string, std::string> comments;
    std::istringstream lines(readSource("include/cfgpage_record.h"));
    // The value must be a single word and the comment must close on the same line. A macro with
    // parameters has a parenthesis straight after its name and doesn't match, so it gets no entry.
    const std::regex define(R"(^#define\s+(CFGPAGE_\w+)\s+\S+\s+/\*(.*)\*/)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, define))
            comments[m[1]] = m[2];
    }
    return comments;
}

// The first text in quotes after `word` in `comment` ("" for the first of
// all); false when there is none.
bool quoted(const std::string &comment, const std::string &word, std::string *text)
{
    // No quote may stand between the word and the opening quote of the text. In a comment such as:
    // set "A", clear "B", the word "clear " yields B and the empty word yields A. When nothing is
    // found, the caller's text is left as it was.
    std::smatch m;
    if (!std::regex_search(comment, m, std::regex(word + R"re([^"]*"([^"]*)")re")))
        return false;
    *text = m[1];
    return true;
}

// Negative, so that these two can share the row parameter of pageText with real row numbers, which
// index an array from 0.
enum { kFileKindRow = -1, kNoticeRow = -2 };

// Where a code shows on the page, built from a record with every tray, the
// network and one stored file. `set` false: the record without the code.
typedef std::string (*Show)(const StringTable &, int code, bool set);

std::string pageText(const StringTable &strings, const CfgPageRecord &in, int row)
{
    const TableTexts texts(strings);
    PageJob job;
    job.texts = &texts;
    StatusRecord record;
    EXPECT_TRUE(decodeStatusRecord(&in, sizeof in, &record));
    job.record = record;
    loadLayoutTable(job);
    buildPageContent(job, job.page);
    if (row == kFileKindRow)
        return job.page.files[0].kind;
    if (row == kNoticeRow)
        return job.page.networkNotice;
    EXPECT_EQ(job.page.rows[row].shown, 1) << "row " << row;
    return job.page.rows[row].value;
}

// The common starting point of the helpers below: each one changes the bytes its code lives in and
// reads back the place where that code shows.
CfgPageRecord pageRecord()
{
    CfgPageRecord r;
    std::memset(&r, 0, sizeof r);
    // Sets all four tray bytes to A4 in one go, which works because each tray's paper is one byte.
    std::memset(r.trayPaper, CFGPAGE_PAPER_A4, sizeof r.trayPaper);
    r.netFlags = CFGPAGE_NET_ON;
    r.flags = CFGPAGE_FLAG_FILE_LIST;
    r.customDimensionA = 120500;
    // Entry 0 keeps kind 0 from the memset and is the one file listed, because the list ends at
    // entry 1.
    r.files[1].kind = CFGPAGE_FILE_END;
    return r;
}

// Gives the position of the single set bit: 0x01 gives 0 and 0x40 is halved six times and gives 6.
// The argument must be a power of two; 0 would give 0 as well and look like the lowest bit.
int bitOf(int code)
{
    int bit = 0;
    while (code > 1)
        code >>= 1, ++bit;
    return bit;
}

std::string paper(const StringTable &s, int code, bool)
{
    CfgPageRecord r = pageRecord();
    r.trayPaper[0] = static_cast<unsigned char>(code);
    return pageText(s, r, 5);
}
std::string source(const StringTable &s, int code, bool)
{
    CfgPageRecord r = pageRecord();
    r.defaultSource = static_cast<unsigned char>(code);
    return pageText(s, r, 3);
}
std::string trayBit(const StringTable &s, int code, bool set)
{
    CfgPageRecord r = pageRecord();
    // The flag is added to the ones already there and stays on for both the set and the clear
    // case, so the tray bit itself is all that differs between the two pages.
    r.flags |= CFGPAGE_FLAG_TRAY_STATES;
    r.trayFlags = static_cast<unsigned char>(set ? code : 0);
    const int bit = bitOf(code);
    // Row 19 lies between the two groups, so the upper four bits skip it. Bit 1 shows in row 16,
    // while bit 6, tray 3 duplex, shows in row 22.
    return pageText(s, r, bit < 4 ? 15 + bit : 16 + bit);  // rows 15-18, 20-23
}
std::string flagBit(const StringTable &s, int code, bool set)
{
    CfgPageRecord r = pageRecord();
    // The duplex bits of all four trays are set in both cases. Row 20 can then differ only through
    // the tray states flag, which is what this helper varies.
    r.trayFlags = 0xF0;
    // Replaces the whole byte, so the file list flag from pageRecord is gone too and the code
    // under test stands alone.
    r.flags = static_cast<unsigned char>(set ? code : 0);
    // Any code not named here falls through to row 20, so another flag added to the table needs a
    // branch of its own.
    const int row = code == CFGPAGE_FLAG_AUTO_CONTINUE ? 26
                    : code == CFGPAGE_FLAG_ECONOMY     ? 25
                    : code == CFGPAGE_FLAG_INCHES      ? 12
                                                       : 20;  // CFGPAGE_FLAG_TRAY_STATES
    return pageText(s, r, row);
}
std::string sleepCode(const StringTable &s, int code, bool set)
{
    CfgPageRecord r = pageRecord();
    // The interval is joined to the on bit. For CFGPAGE_SLEEP_ON itself the join changes nothing,
    // so its set case shows the interval with code 0; the clear case is a byte of 0.
    r.optionByteA = static_cast<unsigned char>(set ? CFGPAGE_SLEEP_ON | code : 0);
    return pageText(s, r, 24);
}
std::string timeoutCode(const StringTable &s, int code, bool)
{
    CfgPageRecord r = pageRecord();
    r.optionByteB = static_cast<unsigned char>(code);
    return pageText(s, r, 27);
}
std::string speedCode(const StringTable &s, int code, bool)
{
    CfgPageRecord r = pageRecord();
    // The speed shares its byte with the network bit, so both are written together: 0x80 with the
    // code 2 makes 0x82.
    r.netFlags = static_cast<unsigned char>(CFGPAGE_NET_ON | code);
    return pageText(s, r, 32);
}
std::string network(const StringTable &s, int code, bool set)
{
    CfgPageRecord r = pageRecord();
    r.netFlags = static_cast<unsigned char>(set ? code : 0);
    // The two cases show in different places: with the network on, the text is in row 31, and with
    // the byte at 0 it is the page's network notice.
    return pageText(s, r, set ? 31 : kNoticeRow);
}
std::string fileKind(const StringTable &s, int code, bool)
{
    CfgPageRecord r = pageRecord();
    // With CFGPAGE_FILE_END here the list ends at entry 0 and no file is listed, so the text read
    // back is that of an unused place on the page.
    r.files[0].kind = static_cast<unsigned char>(code);
    return pageText(s, r, kFileKindRow);
}

// One check: the name finds the comment in the header, and the code goes through the helper to the
// page.
struct Meaning {
    const char *name;
    int code;
    Show show;
    bool setAndClear;  // the comment says what shows with the bit set and clear
};

// The name is turned into a string without being expanded, while its second use expands to the
// number. Passing the constant through another macro first would turn the string into the number
// and break the lookup by name.
#define CODE(name, show)                                                                           \
    {                                                                                              \
#name, name, show, false                                                                   \
    }
#define BIT(name, show)                                                                            \
    {                                                                                              \
#name, name, show, true                                                                    \
    }
// A constant whose header comment quotes a text must have an entry here, or the last loop of the
// test below fails. The order of the entries has no effect on the result.
const Meaning kMeanings[] = {
    CODE(CFGPAGE_PAPER_NONE, paper),
    CODE(CFGPAGE_PAPER_ANY, paper),
    CODE(CFGPAGE_PAPER_LONG_EDGE, paper),
    CODE(CFGPAGE_PAPER_LETTER, paper),
    CODE(CFGPAGE_PAPER_LEGAL, paper),
    CODE(CFGPAGE_PAPER_STATEMENT, paper),
    CODE(CFGPAGE_PAPER_EXECUTIVE, paper),
    CODE(CFGPAGE_PAPER_A3, paper),
    CODE(CFGPAGE_PAPER_A4, paper),
    CODE(CFGPAGE_PAPER_A5, paper),
    CODE(CFGPAGE_PAPER_B4, paper),
    CODE(CFGPAGE_PAPER_B5, paper),
    CODE(CFGPAGE_PAPER_FOLIO, paper),
    CODE(CFGPAGE_PAPER_QUARTO, paper),
    CODE(CFGPAGE_PAPER_10X14, paper),
    CODE(CFGPAGE_PAPER_TABLOID, paper),
    CODE(CFGPAGE_PAPER_NOTE, paper),
    CODE(CFGPAGE_PAPER_ENVELOPE_10, paper),
    CODE(CFGPAGE_PAPER_ENVELOPE_DL, paper),
    CODE(CFGPAGE_PAPER_ENVELOPE_C5, paper),
    CODE(CFGPAGE_PAPER_ENVELOPE_C6, paper),
    CODE(CFGPAGE_PAPER_MONARCH, paper),
    CODE(CFGPAGE_PAPER_POSTCARD, paper),
    CODE(CFGPAGE_PAPER_DOUBLE_POSTCARD, paper),
    CODE(CFGPAGE_PAPER_A6, paper),
    CODE(CFGPAGE_PAPER_B6, paper),
    CODE(CFGPAGE_PAPER_ENVELOPE_YOU4, paper),
    CODE(CFGPAGE_PAPER_16K, paper),
    CODE(CFGPAGE_SOURCE_NONE, source),
    CODE(CFGPAGE_SOURCE_TRAY1, source),
    CODE(CFGPAGE_SOURCE_TRAY2, source),
    CODE(CFGPAGE_SOURCE_TRAY3, source),
    CODE(CFGPAGE_SOURCE_TRAY4, source),
    BIT(CFGPAGE_TRAY1_OFF, trayBit),
    BIT(CFGPAGE_TRAY2_OFF, trayBit),
    BIT(CFGPAGE_TRAY3_OFF, trayBit),
    BIT(CFGPAGE_TRAY4_OFF, trayBit),
    BIT(CFGPAGE_TRAY1_DUPLEX, trayBit),
    BIT(CFGPAGE_TRAY2_DUPLEX, trayBit),
    BIT(CFGPAGE_TRAY3_DUPLEX, trayBit),
    BIT(CFGPAGE_TRAY4_DUPLEX, trayBit),
    BIT(CFGPAGE_FLAG_TRAY_STATES, flagBit),
    BIT(CFGPAGE_FLAG_AUTO_CONTINUE, flagBit),
    BIT(CFGPAGE_FLAG_ECONOMY, flagBit),
    BIT(CFGPAGE_FLAG_INCHES, flagBit),
    BIT(CFGPAGE_SLEEP_ON, sleepCode),
    CODE(CFGPAGE_SLEEP_0_MIN, sleepCode),
    CODE(CFGPAGE_SLEEP_1_MIN, sleepCode),
    CODE(CFGPAGE_SLEEP_5_MIN, sleepCode),
    CODE(CFGPAGE_SLEEP_10_MIN, sleepCode),
    CODE(CFGPAGE_SLEEP_15_MIN, sleepCode),
    CODE(CFGPAGE_TIMEOUT_10_S, timeoutCode),
    CODE(CFGPAGE_TIMEOUT_15_S, timeoutCode),
    CODE(CFGPAGE_TIMEOUT_20_S, timeoutCode),
    CODE(CFGPAGE_TIMEOUT_25_S, timeoutCode),
    CODE(CFGPAGE_TIMEOUT_60_S, timeoutCode),
    BIT(CFGPAGE_NET_ON, network),
    CODE(CFGPAGE_NET_SPEED_AUTO, speedCode),
    CODE(CFGPAGE_NET_SPEED_100, speedCode),
    CODE(CFGPAGE_NET_SPEED_10, speedCode),
    CODE(CFGPAGE_NET_SPEED_NONE, speedCode),
    CODE(CFGPAGE_FILE_BITMAP_FONT_84, fileKind),
    CODE(CFGPAGE_FILE_BITMAP_FONT_85, fileKind),
    CODE(CFGPAGE_FILE_OUTLINE_FONT_91, fileKind),
    CODE(CFGPAGE_FILE_OUTLINE_FONT_92, fileKind),
    CODE(CFGPAGE_FILE_MACRO, fileKind),
    CODE(CFGPAGE_FILE_FORM_OVERLAY, fileKind),
    CODE(CFGPAGE_FILE_SYMBOL_SET, fileKind),
    CODE(CFGPAGE_FILE_LOGO, fileKind),
    CODE(CFGPAGE_FILE_STORED_JOB, fileKind),
    CODE(CFGPAGE_FILE_FONT_METRICS, fileKind),
    CODE(CFGPAGE_FILE_COLOR_TABLE, fileKind),
    CODE(CFGPAGE_FILE_CONFIGURATION, fileKind),
    CODE(CFGPAGE_FILE_OTHER_DATA, fileKind),
    CODE(CFGPAGE_FILE_END, fileKind),
};
#undef CODE
#undef BIT

// Each constant's comment says what the page shows for it, in quotes (a code
// without one leaves its place empty); the page built with the English
// module's texts shows just that.
TEST(RecordHeader, EveryCodeShowsWhatItsCommentSays)
{
    const StringTable strings = englishModule();
    // A floor, not an exact count: it stops the test when the resource files were not found or
    // their lines no longer match the pattern.
    ASSERT_GT(strings.size(), 100u);
    const std::map<std::string, std::string> comments = headerComments();
    std::set<std::string> checked;
    for (const Meaning &m : kMeanings) {
        SCOPED_TRACE(m.name);
        // Stops the test before at() could throw. It fails when a constant has no comment on its
        // line in the header.
        ASSERT_EQ(comments.count(m.name), 1u);
        const std::string &comment = comments.at(m.name);
        std::string text;
        if (!m.setAndClear) {
            EXPECT_EQ(m.show(strings, m.code, true), quoted(comment, "", &text) ? text : "");
        } else {
            // A comment may describe one state or both. Each one found is compared, and the check
            // after them rejects a bit whose comment describes neither.
            int found = 0;
            if (quoted(comment, "set ", &text)) {
                ++found;
                EXPECT_EQ(m.show(strings, m.code, true), text) << "set";
            }
            if (quoted(comment, "clear ", &text)) {
                ++found;
                EXPECT_EQ(m.show(strings, m.code, false), text) << "clear";
            }
            EXPECT_GT(found, 0) << "no set or clear text in: " << comment;
        }
        checked.insert(m.name);
    }
    // Every constant whose comment names a text is in the table.
    for (const auto &comment : comments) {
        // This covers the opposite direction, from the header to the table. Constants without a
        // quoted text may be left out of the table.
        std::string text;
        if (quoted(comment.second, "", &text)) {
            EXPECT_EQ(checked.count(comment.first), 1u) << comment.first << " is not checked";
        }
    }
}

}  // namespace
