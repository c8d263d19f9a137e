#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tool_test_support.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun cfgrecord(const std::string &arguments)
{
    const fs::path out = workPath("stdout.txt"), err = workPath("stderr.txt");
    std::string command = std::string("'") + CFGRECORD_PATH + "' " + arguments + " >'" +
                          out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

std::string quoted(const fs::path &path)
{
    return "'" + path.string() + "'";
}

ToolRun encode(const fs::path &in, const fs::path &out)
{
    return cfgrecord("encode " + quoted(in) + " " + quoted(out));
}

ToolRun decode(const fs::path &in)
{
    return cfgrecord("decode " + quoted(in));
}

TEST(Cfgrecord, ExamplesSurviveEncodeAndDecode)
{
    int seen = 0;
    for (const auto &entry : fs::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        ++seen;
        SCOPED_TRACE(entry.path().filename().string());
        const fs::path bin = workPath(entry.path().stem().string() + ".bin");
        ToolRun encoded = encode(entry.path(), bin);
        ASSERT_EQ(encoded.status, 0) << encoded.err;
        EXPECT_EQ(fs::file_size(bin), kStatusRecordSize);

        ToolRun decoded = decode(bin);
        ASSERT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_EQ(Json::parse(decoded.out), Json::parse(readFile(entry.path())));

        // Decoding and encoding again gives the same bytes.
        const fs::path again = workPath("again.json"), againBin = workPath("again.bin");
        writeFile(again, decoded.out);
        ASSERT_EQ(encode(again, againBin).status, 0);
        EXPECT_EQ(readFile(againBin), readFile(bin));
    }
    EXPECT_GT(seen, 0);
}

TEST(Cfgrecord, DecodeShowsTextsWithoutTheirNulInFull)
{
    RawRecord raw;
    raw.fill(16, 60, 'D');   // deviceName
    raw.fill(76, 20, 'R');   // row37Text
    raw.fill(122, 18, 'I');  // netIdText
    raw.fill(142, 32, 'N');  // netNameText
    raw.file(0, std::string(64, 'F'), 3);
    raw.file(1, "", 255);
    const fs::path bin = workPath("unterminated.bin");
    writeFile(bin, raw.str());

    ToolRun run = decode(bin);
    ASSERT_EQ(run.status, 0) << run.err;
    Json json = Json::parse(run.out);
    EXPECT_EQ(json["deviceName"], std::string(60, 'D'));
    EXPECT_EQ(json["row37Text"], std::string(20, 'R'));
    EXPECT_EQ(json["netIdText"], std::string(18, 'I'));
    EXPECT_EQ(json["netNameText"], std::string(32, 'N'));
    EXPECT_EQ(json["files"],
              Json::parse(R"([{"name": ")" + std::string(64, 'F') + R"(", "kind": 3}])"));

    // Such texts are beyond what encode writes.
    const fs::path json_path = workPath("unterminated.json");
    writeFile(json_path, run.out);
    ToolRun again = encode(json_path, workPath("unterminated-again.bin"));
    EXPECT_NE(again.status, 0);
    EXPECT_EQ(again.err, "cfgrecord: deviceName: text of 60 characters exceeds the field's 59\n");
}

TEST(Cfgrecord, DecodeEncodeDecodeIsAFixedPoint)
{
    RawRecord raw;
    raw.fill(0, 4, 0xAA);    // reserved
    raw.fill(102, 4, 0xBB);  // reserved
    raw.bytes[141] = 0xCC;   // reserved
    raw.fill(76, 20, 'R');
    raw.fill(142, 32, 'N');
    raw.put(16, "Ger\xE4t \x80 \x81");
    raw.bytes[108] = 0;  // no file list, though entries are there
    raw.file(0, "first", 0);
    raw.file(1, "second", 12);
    raw.file(2, "ends the list", 13);
    raw.file(3, "after the end", 1);
    const fs::path bin = workPath("quirks.bin"), json = workPath("quirks.json"),
                   bin2 = workPath("quirks2.bin");
    writeFile(bin, raw.str());

    ToolRun first = decode(bin);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Json::parse(first.out)["files"].size(), 2u);
    writeFile(json, first.out);
    ASSERT_EQ(encode(json, bin2).status, 0);
    ToolRun second = decode(bin2);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
}

TEST(Cfgrecord, BadRecordsAreRefusedByKeyAndNothingIsWritten)
{
    auto files = [](int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i ? "," : "") + R"({"name": "f", "kind": 0})";
        return "[" + list + "]";
    };
    struct Case {
        std::string json;
        std::string message;  // after "cfgrecord: "; a trailing "*" matches any rest
    } cases[] = {
        {R"({"flags": 1,})", "not valid JSON: parse error at line 1, column 13*"},
        {"[1, 2]", "a record is a JSON object, this is an array"},
        {R"({"colour": 1})", "colour: unknown key"},
        {R"({"col\nour\u0001": 1})", R"(col\nour\u0001: unknown key)"},
        {R"({"files": [{"na\tme": "f"}]})", R"(files[0].na\tme: unknown key)"},
        {R"({"address1": "1.2.3.4\n"})",
         R"(address1: "1.2.3.4\n" is not an address of four dotted parts 0 to 255)"},
        {R"({"flags": "1"})", "flags: expected a number from 0 to 255, got a text"},
        {R"({"flags": 256})", "flags: 256 is out of range 0 to 255"},
        {R"({"netFlags": -1})", "netFlags: -1 is out of range 0 to 255"},
        {R"({"optionByteA": 1.5})", "optionByteA: 1.5 is not a whole number from 0 to 255"},
        {R"({"capacityBytes": 4294967296})",
         "capacityBytes: 4294967296 is out of range 0 to 4294967295"},
        {R"({"capacityBytes": 18446744073709551616})",
         "capacityBytes: 1.8446744073709552e+19 is out of range 0 to 4294967295"},
        {R"({"flags": -1e400})", "not valid JSON: number overflow parsing '-1e400'*"},
        {R"({"flags": -3e9})", "flags: -3000000000.0 is out of range 0 to 255"},
        {R"({"flags": 2.0})", "flags: 2.0 is not written as a whole number: write 2"},
        {R"({"customDimensionA": null})",
         "customDimensionA: expected a number from 0 to 4294967295, got null"},
        {R"({"trayPaper": [1, 2, 3]})", "trayPaper: expected an array of four paper codes"},
        {R"({"trayPaper": [1, 2, 300, 4]})", "trayPaper[2]: 300 is out of range 0 to 255"},
        {R"({"address1": "1.2.3"})",
         R"(address1: "1.2.3" is not an address of four dotted parts 0 to 255)"},
        {R"({"address2": "1.2.3.256"})",
         R"(address2: "1.2.3.256" is not an address of four dotted parts 0 to 255)"},
        {R"({"address3": "1.2.3.4.5"})",
         R"(address3: "1.2.3.4.5" is not an address of four dotted parts 0 to 255)"},
        {R"({"address1": "1..3.4"})",
         R"(address1: "1..3.4" is not an address of four dotted parts 0 to 255)"},
        {R"({"address1": 16909060})", R"(address1: expected an address "a.b.c.d", got a number)"},
        {R"({"deviceName": ")" + std::string(60, 'x') + "\"}",
         "deviceName: text of 60 characters exceeds the field's 59"},
        {R"({"row37Text": ")" + std::string(21, 'x') + "\"}",
         "row37Text: text of 21 characters exceeds the field's 20"},
        {R"({"netIdText": ")" + std::string(18, 'x') + "\"}",
         "netIdText: text of 18 characters exceeds the field's 17"},
        {R"({"netNameText": ")" + std::string(33, 'x') + "\"}",
         "netNameText: text of 33 characters exceeds the field's 32"},
        {R"({"deviceName": "\u6F22"})", "deviceName: character U+6F22 has no Windows-1252 code"},
        {R"({"netIdText": "a\u0000b"})", "netIdText: a text must not hold a NUL character"},
        {R"({"deviceName": 7})", "deviceName: expected a text, got a number"},
        {R"({"files": )" + files(11) + "}", "files: 11 entries exceed the list's 10"},
        {R"({"files": {"name": "f"}})", "files: expected an array of files, got an object"},
        {R"({"files": ["f"]})", "files[0]: expected an object with name and kind, got a text"},
        {R"({"files": [{}, {}, {}, {"name": ")" + std::string(70, 'x') + "\"}]}",
         "files[3].name: text of 70 characters exceeds the field's 63"},
        {R"({"files": [{"kind": 256}]})", "files[0].kind: 256 is out of range 0 to 255"},
        {R"({"files": [{}, {"size": 1}]})", "files[1].size: unknown key"},
    };
    const fs::path in = workPath("bad.json"), out = workPath("bad.bin");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        writeFile(in, c.json);
        fs::remove(out);
        ToolRun run = encode(in, out);
        EXPECT_EQ(run.status, 1);
        std::string expected = "cfgrecord: " + c.message;
        if (expected.back() == '*') {
            expected.pop_back();
            EXPECT_EQ(run.err.substr(0, expected.size()), expected);
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        } else {
            EXPECT_EQ(run.err, expected + "\n");
        }
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(Cfgrecord, RefusedRecordLeavesAnExistingOutputAlone)
{
    const fs::path in = workPath("refused.json"), out = workPath("existing.bin");
    writeFile(in, R"({"flags": 256})");
    writeFile(out, "keep me");
    EXPECT_EQ(encode(in, out).status, 1);
    EXPECT_EQ(readFile(out), "keep me");
}

// "-" reads the standard input, as bytes; options may follow the operands.
TEST(Cfgrecord, StandardInputIsRead)
{
    RawRecord raw;
    raw.put(16, "Ger\xE4t\r\n\x1A");  // a CR LF and a Ctrl+Z pass as they are
    const fs::path bin = workPath("in.bin"), out = workPath("out.bin");
    writeFile(bin, raw.str());
    ToolRun decoded = cfgrecord("decode - --code-page 1252 <" + quoted(bin));
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_EQ(Json::parse(decoded.out)["deviceName"], "Ger\u00e4t\r\n\x1a");

    writeFile(workPath("in.json"), decoded.out);
    ToolRun encoded = cfgrecord("encode - " + quoted(out) + " <" + quoted(workPath("in.json")));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    EXPECT_EQ(readFile(out), raw.str());

    ToolRun empty = cfgrecord("decode - </dev/null");
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "cfgrecord: standard input: holds 0 bytes, a record has 824\n");
}

TEST(Cfgrecord, DecodeRefusesFilesThatAreNotOneRecord)
{
    for (size_t size : {size_t{0}, kStatusRecordSize - 1, kStatusRecordSize + 1}) {
        SCOPED_TRACE(size);
        const fs::path bin = workPath("sized.bin");
        writeFile(bin, std::string(size, '\0'));
        ToolRun run = decode(bin);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "cfgrecord: " + bin.string() + ": holds " + std::to_string(size) +
                               " bytes, a record has 824\n");
    }
    ToolRun missing = decode(workPath("no-such.bin"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no-such.bin: cannot be opened"), std::string::npos);
}

TEST(Cfgrecord, BadArgumentsShowTheUsage)
{
    for (const char *arguments :
         {"", "encode only-in.json", "decode", "decode a b", "convert a b", "encode a b c",
          "--code-page", "--code-page 932", "--code-page 932 decode", "decode a --code-page"}) {
        SCOPED_TRACE(arguments);
        ToolRun run = cfgrecord(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: cfgrecord [--code-page N] encode IN.json OUT.bin"),
                  std::string::npos)
            << run.err;
    }
    for (const char *number : {"x", "0", "65536", "-932", "932x", ""}) {
        SCOPED_TRACE(number);
        ToolRun run = cfgrecord(std::string("--code-page '") + number + "' decode a.bin");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("cfgrecord: --code-page takes a code page number", 0), 0u)
            << run.err;
    }
    ToolRun unknown = cfgrecord("--code-page 4 decode a.bin");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "cfgrecord: code page 4 is not known on this system\n");
}

// Records for a Japanese system: texts in code page 932, where a kana or
// kanji takes two bytes of its field.
TEST(Cfgrecord, CodePageOptionWritesAndReadsJapaneseTexts)
{
    const std::string deviceName = "\u30D7\u30EA\u30F3\u30BF A-1";  // プリンタ A-1
    const fs::path in = workPath("ja.json"), bin = workPath("ja.bin");
    writeFile(in, R"({"deviceName": ")" + deviceName + R"(", "netNameText": "\u7DCF\u52D9\u90E8",
                      "files": [{"name": "\u30ED\u30B4.bmp", "kind": 7}]})");
    ToolRun encoded = cfgrecord("--code-page 932 encode " + quoted(in) + " " + quoted(bin));
    ASSERT_EQ(encoded.status, 0) << encoded.err;
    const std::string bytes = readFile(bin);
    ASSERT_EQ(bytes.size(), kStatusRecordSize);
    EXPECT_EQ(bytes.substr(16, 13), std::string("\x83\x76\x83\x8a\x83\x93\x83\x5e A-1\0", 13));
    EXPECT_EQ(bytes.substr(142, 7), std::string("\x91\x8d\x96\xb1\x95\x94\0", 7));  // 総務部
    EXPECT_EQ(bytes.substr(174, 9), std::string("\x83\x8d\x83\x53.bmp\0", 9));      // ロゴ.bmp

    ToolRun decoded = cfgrecord("--code-page 932 decode " + quoted(bin));
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    const Json json = Json::parse(decoded.out);
    EXPECT_EQ(json["deviceName"], Json::parse("\"" + deviceName + "\""));
    EXPECT_EQ(json["files"][0]["name"], Json::parse(R"("\u30ED\u30B4.bmp")"));

    // Without the option the same JSON has no Windows-1252 codes.
    ToolRun western = encode(in, workPath("western.bin"));
    EXPECT_EQ(western.status, 1);
    EXPECT_EQ(western.err, "cfgrecord: deviceName: character U+30D7 has no Windows-1252 code\n");

    // The field's limit counts bytes: 30 kanji fill 60, one more than the 59.
    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "\\u6F22";
    writeFile(in, R"({"deviceName": ")" + thirty + R"("})");
    ToolRun tooLong = cfgrecord("--code-page 932 encode " + quoted(in) + " " + quoted(bin));
    EXPECT_EQ(tooLong.status, 1);
    EXPECT_EQ(tooLong.err,
              "cfgrecord: deviceName: text of 60 bytes in code page 932 exceeds the field's 59\n");
    writeFile(in, R"({"deviceName": "\u00E9"})");
    ToolRun noCode = cfgrecord("--code-page 932 encode " + quoted(in) + " " + quoted(bin));
    EXPECT_EQ(noCode.status, 1);
    EXPECT_EQ(noCode.err, "cfgrecord: deviceName: character U+00E9 has no code in code page 932\n");
}

}  // namespace
