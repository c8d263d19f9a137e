// A page on a system whose code page is UTF-8 (65001), where a character takes
// one to four bytes: every text cut to its field ends between two characters,
// never inside one.
#include <gtest/gtest.h>

#include <string>

#include "code_page_page.h"
#include "content/page_content.h"
#include "resource_ids.h"

namespace {

CharacterRule utf8Rule()
{
    CharacterRule rule;
    rule.utf8 = true;
    return rule;
}

class Utf8PageTest : public CodePagePageTest {
protected:
    Utf8PageTest() : CodePagePageTest(utf8Rule()) {}
};

// Page texts from the module, record texts in the model text and in rows,
// and a word read with its limit of 30 bytes: each longer than its place, the
// place's end falling on the first, second or third byte after a character's
// start.
TEST_F(Utf8PageTest, TextsAreCutBetweenCharacters)
{
    struct Case {
        const char *field;
        std::string expected;
    };
    // 11 bytes of Cyrillic (two bytes each): the sixth letter loses its
    // second byte.
    strings[IDS_INFO2] = "Сведения";
    // 19 bytes: "ab" and euro signs (three bytes each), the sixth parted
    // after its second byte.
    strings[IDS_INFO3] = "ab" + repeat("€", 7);
    // 31 bytes: "a" and clefs (four bytes each), the eighth parted after its
    // second byte; then after its first and third byte.
    strings[IDS_TITLE] = "a" + repeat("𝄞", 10);
    strings[IDS_SECTION4] = "ab" + repeat("𝄞", 10);
    strings[IDS_SECTION2] = repeat("𝄞", 3);
    strings[IDS_MODEL_FORMAT] = "Модель: %s";
    putField(record.deviceName, 60, repeat("€", 19));
    putField(record.netNameText, 32, "ab" + repeat("€", 10));  // 32 bytes, no terminator
    strings[6539] = repeat("Ж", 15);  // the word of paper size 9, 30 bytes with its terminator
    record.trayPaper[0] = 9;
    build();

    const Case cases[] = {
        {job.page.texts.infoText2, "Сведе"},
        {job.page.texts.infoText3, "ab" + repeat("€", 5)},
        {job.page.texts.titleText, "a" + repeat("𝄞", 7)},
        {job.page.texts.sectionText4, "ab" + repeat("𝄞", 7)},
        {job.page.texts.sectionText2, repeat("𝄞", 2)},
        // "Модель: " takes 14 bytes: 17 are left, five euro signs and two
        // bytes of the sixth.
        {job.page.texts.modelText, "Модель: " + repeat("€", 5)},
        // 31 bytes shown: the tenth euro sign loses its third byte.
        {job.page.rows[34].value, "ab" + repeat("€", 9)},
        // The word read with its limit, 29 bytes, then the paper's suffix,
        // cut to the value's 31 bytes.
        {job.page.rows[5].value, repeat("Ж", 14) + "(SE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        EXPECT_EQ(std::string(c.field), c.expected);
    }

    // The same bytes in a single-byte code page are cut at the byte, as before.
    job.characters = CharacterRule();
    const TableTexts westernTexts{strings};
    prepareSamplePage(job, westernTexts, record);
    EXPECT_EQ(std::string(job.page.texts.titleText), strings[IDS_TITLE].substr(0, 31));
    EXPECT_EQ(std::string(job.page.rows[34].value), std::string(record.netNameText, 31));
}

}  // namespace
