#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "record_json.h"
#include "tool_test_support.h"

namespace {

std::vector<uint8_t> encodeJson(const std::string &json)
{
    StatusRecord record;
    std::string error;
    EXPECT_TRUE(recordFromJson(json, &record, &error)) << error;
    std::vector<uint8_t> bytes(kStatusRecordSize);
    encodeStatusRecord(record, bytes.data());
    return bytes;
}

StatusRecord decodeBytes(const std::vector<uint8_t> &bytes)
{
    StatusRecord record;
    decodeRecordBytes(bytes.data(), &record);
    return record;
}

std::vector<uint8_t> slice(const std::vector<uint8_t> &bytes, size_t offset, size_t count)
{
    return std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + count);
}

TEST(RecordJson, LeftOutKeysMeanZeros)
{
    EXPECT_EQ(encodeJson("{}"), std::vector<uint8_t>(kStatusRecordSize, 0));
}

TEST(RecordJson, AddressPartsRunFromTheFieldsLastByteToItsFirst)
{
    auto bytes =
        encodeJson(R"({"address1": "1.2.3.4", "address2": "0.0.0.255", "address3": "255.0.0.0"})");
    EXPECT_EQ(slice(bytes, 110, 12),
              (std::vector<uint8_t>{4, 3, 2, 1, 255, 0, 0, 0, 0, 0, 0, 255}));
    StatusRecord record = decodeBytes(bytes);
    std::string json = recordToJson(record);
    EXPECT_NE(json.find(R"("address1": "1.2.3.4")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("address3": "255.0.0.0")"), std::string::npos) << json;
}

TEST(RecordJson, ShortFileListEndsWithKind255AndZeros)
{
    for (size_t given : {0u, 3u, 9u, 10u}) {
        SCOPED_TRACE(given);
        std::string files;
        for (size_t i = 0; i < given; ++i)
            files += std::string(i ? "," : "") + R"({"name": "f)" + std::to_string(i) +
                     R"(", "kind": 1})";
        auto bytes = encodeJson(R"({"flags": 1, "files": [)" + files + "]}");
        for (size_t i = 0; i < kFileEntryCount; ++i) {
            auto entry = slice(bytes, kFilesOffset + kFileEntrySize * i, kFileEntrySize);
            if (i < given) {
                EXPECT_EQ(entry[0], 'f');
                EXPECT_EQ(entry[64], 1);
            } else if (i == given) {
                EXPECT_EQ(entry[64], 255);
            } else {
                EXPECT_EQ(entry, std::vector<uint8_t>(kFileEntrySize, 0)) << "entry " << i;
            }
        }
        EXPECT_EQ(listedFileCount(decodeBytes(bytes)), static_cast<int>(given));
    }
}

TEST(RecordJson, FullWidthTextsFillTheirFieldsWithoutTouchingTheNext)
{
    const std::string row37(20, 'R'), netName(32, 'N');
    auto bytes =
        encodeJson(R"({"row37Text": ")" + row37 + R"(", "defaultSource": 6, "netNameText": ")" +
                   netName + R"(", "files": [{"name": "x", "kind": 2}]})");
    EXPECT_EQ(slice(bytes, 76, 20), std::vector<uint8_t>(20, 'R'));
    EXPECT_EQ(bytes[96], 6);
    EXPECT_EQ(slice(bytes, 142, 32), std::vector<uint8_t>(32, 'N'));
    EXPECT_EQ(bytes[174], 'x');

    StatusRecord record = decodeBytes(bytes);
    EXPECT_EQ(std::string(record.row37Text), row37);
    EXPECT_EQ(std::string(record.netNameText), netName);
}

TEST(RecordJson, TextsAreStoredInWindows1252)
{
    // Euro sign, u with diaeresis, en dash, capital Y with diaeresis.
    const std::string text = "\xE2\x82\xAC\xC3\xBC\xE2\x80\x93\xC5\xB8";
    auto bytes = encodeJson(R"({"deviceName": ")" + text + R"("})");
    EXPECT_EQ(slice(bytes, 16, 5), (std::vector<uint8_t>{0x80, 0xFC, 0x96, 0x9F, 0}));
    EXPECT_NE(recordToJson(decodeBytes(bytes)).find(text), std::string::npos);
}

TEST(RecordJson, EveryTextByteSurvivesJson)
{
    // Bytes 1 to 255 spread over the first five file names.
    RawRecord raw;
    raw.bytes[108] = kFlagFileList;
    for (int i = 0; i < 5; ++i) {
        std::string name;
        for (int b = 1 + 63 * i; b <= 63 * (i + 1) && b <= 255; ++b)
            name.push_back(static_cast<char>(b));
        raw.file(i, name, 0);
    }
    raw.file(5, "", 255);

    std::string json = recordToJson(decodeBytes(raw.bytes));
    StatusRecord again;
    std::string error;
    ASSERT_TRUE(recordFromJson(json, &again, &error)) << error;
    std::vector<uint8_t> bytes(kStatusRecordSize);
    encodeStatusRecord(again, bytes.data());
    EXPECT_EQ(bytes, raw.bytes);
}

TEST(RecordJson, MinusZeroIsZero)
{
    StatusRecord record;
    std::string error;
    ASSERT_TRUE(recordFromJson(R"({"flags": -0, "capacityBytes": -0})", &record, &error)) << error;
    EXPECT_EQ(record.flags, 0);
    EXPECT_EQ(record.capacityBytes, 0u);
}

TEST(RecordJson, FailureLeavesTheRecordUntouched)
{
    StatusRecord record;
    std::memset(&record, 0x5A, sizeof record);
    std::string error;
    EXPECT_FALSE(recordFromJson(R"({"flags": 1, "files": [{"kind": 300}]})", &record, &error));
    EXPECT_EQ(error, "files[0].kind: 300 is out of range 0 to 255");
    EXPECT_EQ(record.flags, 0x5A);
}

TEST(RecordFile, RawRecordsPassUnchangedAndJsonIsEncoded)
{
    RawRecord raw;  // reserved bytes and a text without its NUL
    raw.fill(0, 4, 0xAA);
    raw.fill(16, 60, 'D');
    raw.bytes[141] = '{';

    RawRecord braced = raw;  // a raw record may begin with "{"
    braced.bytes[0] = '{';

    RawRecord fromJson;
    fromJson.bytes[108] = 19;
    fromJson.put(110, "\x04\x03\x02\x01");

    const std::string spacedJson = "{" + std::string(kStatusRecordSize - 2, ' ') + "}";

    struct Case {
        const char *name;
        std::string content;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"raw.bin", raw.str(), raw.bytes},
        {"braced.bin", braced.str(), braced.bytes},
        {"record.json", "\n {\"flags\": 19, \"address1\": \"1.2.3.4\"}\n", fromJson.bytes},
        {"spaced.json", spacedJson, std::vector<uint8_t>(kStatusRecordSize, 0)},
        {"bom.json", "\xEF\xBB\xBF{\"flags\": 19, \"address1\": \"1.2.3.4\"}", fromJson.bytes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto path = workPath(c.name);
        writeFile(path, c.content);
        std::vector<uint8_t> bytes(kStatusRecordSize, 0x77);
        std::string error;
        ASSERT_TRUE(readRecordFile(path.string(), bytes.data(), &error)) << error;
        EXPECT_EQ(bytes, c.expected);
    }
}

TEST(RecordFile, UnusableFilesAreRefusedWithTheirReason)
{
    struct Case {
        const char *name;
        const char *content;  // nullptr: no such file
        std::string expectedEnd;
    } cases[] = {
        {"short.bin", "\x01\x02\x03",
         "short.bin: holds 3 bytes; a record file holds the "
         "record's 824 bytes or a JSON object"},
        {"bad.json", "{\"flags\": 256}", "flags: 256 is out of range 0 to 255"},
        {"missing.bin", nullptr, "missing.bin: cannot be opened (No such file or directory)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto path = workPath(c.name);
        std::filesystem::remove(path);
        if (c.content)
            writeFile(path, c.content);
        uint8_t bytes[kStatusRecordSize];
        std::string error;
        EXPECT_FALSE(readRecordFile(path.string(), bytes, &error));
        ASSERT_GE(error.size(), c.expectedEnd.size());
        EXPECT_EQ(error.substr(error.size() - c.expectedEnd.size()), c.expectedEnd);
    }
}

}  // namespace

namespace {

// Code page 932: kana and kanji take two bytes and round-trip; bytes that are
// no character of the code page (a lead byte cut from its second byte, an
// unassigned byte) read as U+FFFD, and the rest of the text still reads.
TEST(RecordJson, TextsInCodePage932)
{
    using Json = nlohmann::json;
    const std::string name = "\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xBF";  // プリンタ
    StatusRecord record;
    std::string error;
    ASSERT_TRUE(recordFromJson(R"({"deviceName": ")" + name + R"("})", &record, &error, 932))
        << error;
    EXPECT_EQ(std::string(record.deviceName), "\x83\x76\x83\x8a\x83\x93\x83\x5e");
    EXPECT_NE(recordToJson(record, 932).find(name), std::string::npos);

    RawRecord raw;
    raw.put(16, "\x83\x76"
                "A\xA0"
                "B\x83");  // プ, A, unassigned 0xA0, B, a lone lead byte
    const Json json = Json::parse(recordToJson(decodeBytes(raw.bytes), 932));
    EXPECT_EQ(json["deviceName"], "\xE3\x83\x97"
                                  "A\xEF\xBF\xBD"
                                  "B\xEF\xBF\xBD");
}

// Code page 65001, UTF-8 as a system's code page: texts are their UTF-8
// bytes, limits count those bytes, and each byte that begins no well-formed
// sequence (a parted sequence, an overlong form) reads as U+FFFD.
TEST(RecordJson, TextsInCodePage65001)
{
    using Json = nlohmann::json;
    const std::string name = "\xD0\x9C\xE2\x82\xAC\xF0\x9D\x84\x9E";  // М€𝄞
    StatusRecord record;
    std::string error;
    ASSERT_TRUE(recordFromJson(R"({"deviceName": ")" + name + R"("})", &record, &error, 65001))
        << error;
    EXPECT_EQ(std::string(record.deviceName), name);
    EXPECT_EQ(Json::parse(recordToJson(record, 65001))["deviceName"], name);

    std::string euros;
    for (int i = 0; i < 19; ++i)
        euros += "\xE2\x82\xAC";
    EXPECT_TRUE(recordFromJson(R"({"deviceName": ")" + euros + R"("})", &record, &error, 65001));
    EXPECT_FALSE(recordFromJson(R"({"deviceName": ")" + euros + "\xE2\x82\xAC" + R"("})", &record,
                                &error, 65001));
    EXPECT_NE(error.find("60 bytes in code page 65001 exceeds the field's 59"), std::string::npos)
        << error;

    RawRecord raw;
    raw.put(16, "\xE2\x82"
                "A\xC0\xAF"
                "B\xF0\x9D\x84\x9E");
    const Json json = Json::parse(recordToJson(decodeBytes(raw.bytes), 65001));
    EXPECT_EQ(json["deviceName"], "\xEF\xBF\xBD\xEF\xBF\xBD"
                                  "A\xEF\xBF\xBD\xEF\xBF\xBD"
                                  "B\xF0\x9D\x84\x9E");
}

}  // namespace
