// A page in code page 932, where a character may take two bytes: every text
// cut to its field ends between two characters, never on a lone lead byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "code_page_932.h"
#include "code_page_page.h"
#include "content/page_content.h"
#include "resource_ids.h"

namespace {

class JapanesePageTest : public CodePagePageTest {
protected:
    JapanesePageTest() : CodePagePageTest(codePage932()) {}
};

// Each page text with a string longer than its field. Two-byte characters
// whose second byte is 0x5C or lies in the lead-byte range, half-width
// katakana (one byte each) and single-byte letters mixed in.
TEST_F(JapanesePageTest, PageTextsAreCutBetweenCharacters)
{
    struct Case {
        const char *field;
        size_t capacity;
        unsigned id;
        std::string text;      // UTF-8
        std::string expected;  // UTF-8
    };
    const Case cases[] = {
        // 12 bytes into 11: the last character would lose its second byte.
        {job.page.texts.infoText4, 12, IDS_INFO4, "ネットワーク", "ネットワー"},
        {job.page.texts.infoText2, 12, IDS_INFO2, "ab情報情報情報", "ab情報情報"},
        {job.page.texts.infoText3, 20, IDS_INFO3, "給紙トレイ給紙トレイ", "給紙トレイ給紙トレ"},
        // An odd cut that falls between characters keeps all it can.
        {job.page.texts.sectionText3, 16, IDS_SECTION3, "A用紙設定用紙設定", "A用紙設定用紙設"},
        {job.page.texts.titleText, 32, IDS_TITLE, repeat("構成ページ", 4), repeat("構成ページ", 3)},
        {job.page.texts.sectionText1, 36, IDS_SECTION1, repeat("亜", 20), repeat("亜", 17)},
        {job.page.texts.sectionText2, 12, IDS_SECTION2, "ソ表ソ表ソ表", "ソ表ソ表ソ"},
        {job.page.texts.sectionText4, 32, IDS_SECTION4, repeat("ｱｲｳｴｵ", 7),
         repeat("ｱｲｳｴｵ", 6) + "ｱ"},
        {job.page.texts.infoText1, 32, IDS_INFO1, "プリンタ情報", "プリンタ情報"},
    };
    for (const Case &c : cases)
        strings[c.id] = cp932(c.text);
    build();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "string " << c.id);
        EXPECT_LE(std::strlen(c.field), c.capacity - 1);
        EXPECT_EQ(c.field, cp932(c.expected));
    }

    // The same texts in a single-byte code page are cut at the byte, as before.
    job.characters = CharacterRule();
    const TableTexts westernTexts{strings};
    prepareSamplePage(job, westernTexts, record);
    for (const Case &c : cases)
        EXPECT_EQ(c.field, cp932(c.text).substr(0, c.capacity - 1)) << "string " << c.id;
}

// The device name in the model text, a text cut by a precision, and the
// network name, whose field's last byte is never shown.
TEST_F(JapanesePageTest, RecordTextsAreCutBetweenCharacters)
{
    struct Case {
        const char *format;      // UTF-8
        std::string deviceName;  // UTF-8
        std::string expected;    // UTF-8
    };
    const Case cases[] = {
        {"機種: %s", repeat("プリンタ", 7), "機種: " + repeat("プリンタ", 3)},
        {"機種:%s", repeat("プリンタ", 7), "機種:" + repeat("プリンタ", 3) + "プ"},
        {"%.5s", "プリンタ", "プリ"},
        {"%s", "aプリンタプリンタプリンタプリンタ", "aプリンタプリンタプリンタプリン"},
    };
    for (const Case &c : cases) {
        strings[IDS_MODEL_FORMAT] = cp932(c.format);
        putField(record.deviceName, 60, cp932(c.deviceName));
        build();
        EXPECT_EQ(job.page.texts.modelText, cp932(c.expected)) << c.format;
    }

    putField(record.netNameText, 32, cp932(repeat("亜", 16)));  // 32 bytes, no terminator
    putField(record.row37Text, 20, cp932(repeat("亜", 10)));
    build();
    EXPECT_EQ(job.page.rows[34].value, cp932(repeat("亜", 15)));
    EXPECT_EQ(job.page.rows[37].value, cp932(repeat("亜", 10)));
}

// Row labels are read with a limit of 128 bytes; words of the value texts
// with 30, and the filled value is cut to 31.
TEST_F(JapanesePageTest, LabelsAndValuesAreCutBetweenCharacters)
{
    build();
    const unsigned rowLabel = static_cast<unsigned>(job.layoutTable.rows[5].labelId);
    const unsigned headingLabel = static_cast<unsigned>(job.layoutTable.rows[4].labelId);
    strings[rowLabel] = cp932(repeat("亜", 70));
    strings[headingLabel] = cp932("x" + repeat("亜", 70));
    strings[6539] = cp932(repeat("用紙", 8));  // the word of paper size 9
    strings[IDS_CAPACITY_FORMAT] = cp932("%10d" + repeat("用紙", 6));
    record.trayPaper[0] = 9;
    record.capacityBytes = 0xFFFFFFFFu;
    build();

    EXPECT_EQ(job.page.rows[5].label, cp932(repeat("亜", 63)));
    EXPECT_EQ(job.page.rows[4].label, cp932("x" + repeat("亜", 63)));
    EXPECT_EQ(job.page.rows[5].value, cp932(repeat("用紙", 7) + "(SE"));
    EXPECT_EQ(job.page.rows[38].value, cp932("      4095" + repeat("用紙", 5)));
}

}  // namespace
