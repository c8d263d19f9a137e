// The kit's record header (include/cfgpage_record.h) against the utility's own
// decoder: a record filled through the header's structure and macros decodes
// to the values put in, field by field.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cfgpage_record.h"
#include "content/status_record.h"

namespace {

// Every field a value of its own, every text as long as its field allows,
// the reserved bytes set, and all ten files.
CfgPageRecord headerRecord()
{
    CfgPageRecord r;
    std::memset(&r, 0, sizeof r);
    std::memset(r.reserved0, 0xA1, sizeof r.reserved0);
    r.customDimensionB = 0x04030201u;
    r.customDimensionA = 0x14131211u;
    r.capacityBytes = 0xF4F3F2F1u;
    std::memset(r.deviceName, 'D', CFGPAGE_DEVICE_NAME_MAX);
    std::memset(r.row37Text, 'R', CFGPAGE_ROW37_TEXT_MAX);  // no NUL: the field is full
    r.defaultSource = CFGPAGE_SOURCE_TRAY4;
    r.trayPaper[0] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A4, 0);
    r.trayPaper[1] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A4, 1);
    r.trayPaper[2] = CFGPAGE_PAPER_NONE;
    r.trayPaper[3] = CFGPAGE_PAPER_ANY;
    r.auxSourcePaper = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_16K, 1);
    std::memset(r.reserved102, 0xA2, sizeof r.reserved102);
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
    for (int i = 0; i < CFGPAGE_FILE_COUNT; ++i) {
        std::memset(r.files[i].name, 'a' + i, CFGPAGE_FILE_NAME_MAX);
        r.files[i].kind = static_cast<unsigned char>(CFGPAGE_FILE_BITMAP_FONT_84 + i);
    }
    return r;
}

TEST(RecordHeader, DecoderReadsEveryFieldFilledThroughTheHeader)
{
    const CfgPageRecord in = headerRecord();
    ASSERT_EQ(sizeof in, size_t{kStatusRecordSize});
    StatusRecord r;
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));

    EXPECT_EQ(r.customDimensionB, 0x04030201u);
    EXPECT_EQ(r.customDimensionA, 0x14131211u);
    EXPECT_EQ(r.capacityBytes, 0xF4F3F2F1u);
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
    EXPECT_EQ(r.flags, kFlagFileList | kFlagSettingRow25 | kFlagInches);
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
    std::memset(quiet.reserved0, 0, sizeof quiet.reserved0);
    std::memset(quiet.reserved102, 0, sizeof quiet.reserved102);
    quiet.reserved141[0] = 0;
    uint8_t encoded[kStatusRecordSize];
    encodeStatusRecord(r, encoded);
    EXPECT_EQ(0, std::memcmp(encoded, &quiet, kStatusRecordSize));
}

TEST(RecordHeader, FileListEndsWhereTheHeaderSaysItEnds)
{
    CfgPageRecord in = headerRecord();
    in.files[3].kind = CFGPAGE_FILE_END;
    StatusRecord r;
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));
    EXPECT_EQ(listedFileCount(r), 3);
    in.files[3].kind = CFGPAGE_FILE_OTHER_DATA;  // 12, the last kind that is listed
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));
    EXPECT_EQ(listedFileCount(r), 10);
    in.flags = static_cast<unsigned char>(in.flags & ~CFGPAGE_FLAG_FILE_LIST);
    ASSERT_TRUE(decodeStatusRecord(&in, sizeof in, &r));
    EXPECT_EQ(listedFileCount(r), 0);
}

}  // namespace
