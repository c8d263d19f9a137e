// cfgrecord: turns a status record described in JSON into its 824 bytes, and
// back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "code_page.h"
#include "content/status_record.h"
#include "record_json.h"
#include "tool_options.h"

namespace {

const char kUsage[] =
    "usage: cfgrecord [--code-page N] encode IN.json OUT.bin\n"
    "                                  write the record described in IN.json\n"
    "       cfgrecord [--code-page N] decode IN.bin\n"
    "                                  print the record in IN.bin as JSON\n"
    "       cfgrecord --help | --version\n"
    "IN.json and IN.bin may be - for the standard input.\n"
    "\n"
    "The JSON is one object whose keys are the record's fields; a key left out\n"
    "means zeros:\n"
    "  customDimensionB, customDimensionA   micrometres, 0 to 4294967295\n"
    "  capacityBytes                        0 to 4294967295\n"
    "  deviceName                           text, at most 59 characters\n"
    "  row37Text                            text, at most 20 characters\n"
    "  defaultSource, auxSourcePaper, trayFlags, optionByteA, flags,\n"
    "  optionByteB, netFlags                0 to 255\n"
    "  trayPaper                            four paper codes, 0 to 255\n"
    "  address1, address2, address3         \"a.b.c.d\"; a is stored in the\n"
    "                                       field's last byte, d in its first\n"
    "  netIdText                            text, at most 17 characters\n"
    "  netNameText                          text, at most 32 characters: the\n"
    "                                       field's full width, though the page\n"
    "                                       shows only the first 31\n"
    "  files                                at most ten {\"name\": text of at most\n"
    "                                       63 characters, \"kind\": 0 to 255}\n"
    "Texts are stored in the Windows code page N, the ANSI code page of the\n"
    "system the record is meant for: 1252 for Western European languages, 932\n"
    "for Japanese, 65001 for a system whose code page is UTF-8. Without\n"
    "--code-page they are stored in this system's ANSI code page (on Windows;\n"
    "1252 elsewhere).\n"
    "The limits above count bytes, which in 1252 are characters; in 932 a kana\n"
    "or kanji takes two, in 65001 a character one to four. Bytes that are no\n"
    "character of the code page decode as U+FFFD.\n"
    "\n"
    "Fewer than ten files: the entry after the last one gets kind 255, which\n"
    "ends the list, and the rest are zero. decode prints the entries before the\n"
    "first kind above 12 (all ten when there is none), whatever flags bit 0\n"
    "says, and every text up to its NUL (a text without one fills its field).\n"
    "\n"
    "Exit status: 0 done, 1 bad input or a file error, 2 bad arguments.\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int failure(const std::string &message)
{
    std::fprintf(stderr, "cfgrecord: %s\n", message.c_str());
    return 1;
}

int encode(const char *inPath, const char *outPath, int codePage)
{
    std::string text, error;
    if (!readWholeFile(inPath, &text, &error))
        return failure(error);
    StatusRecord record;
    if (!recordFromJson(text, &record, &error, codePage))
        return failure(error);
    uint8_t bytes[kStatusRecordSize];
    encodeStatusRecord(record, bytes);

    FILE *out = std::fopen(outPath, "wb");
    if (!out)
        return failure(std::string(outPath) + ": cannot be created (" + std::strerror(errno) + ")");
    bool written = std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(outPath);
        return failure(std::string(outPath) + ": cannot be written");
    }
    return 0;
}

int decode(const char *inPath, int codePage)
{
    std::string bytes, error;
    if (!readWholeFile(inPath, &bytes, &error))
        return failure(error);
    if (bytes.size() != kStatusRecordSize) {
        const std::string name = std::strcmp(inPath, "-") == 0 ? "standard input" : inPath;
        return failure(name + ": holds " + std::to_string(bytes.size()) +
                       " bytes, a record has 824");
    }
    StatusRecord record;
    decodeRecordBytes(reinterpret_cast<const uint8_t *>(bytes.data()), &record);
    std::fputs(recordToJson(record, codePage).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : failure("standard output cannot be written");
}

}  // namespace

int main(int argc, char **argv)
{
    ToolArguments args;
    std::string error;
    if (!readToolArguments(argc, argv, {{"--code-page", true}}, &args, &error)) {
        std::fprintf(stderr, "cfgrecord: %s\n", error.c_str());
        return usage();
    }
    if (args.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.version) {
        std::fputs(versionText("cfgrecord").c_str(), stdout);
        return 0;
    }
    int codePage = systemCodePage();
    if (const std::string *value = args.value("--code-page")) {
        if (!parseCodePageOption(*value, &codePage, &error)) {
            std::fprintf(stderr, "cfgrecord: %s\n", error.c_str());
            return usage();
        }
        if (!isKnownCodePage(codePage)) {
            std::fprintf(stderr, "cfgrecord: code page %d is not known on this system\n", codePage);
            return 2;
        }
    }
    const std::vector<std::string> &operands = args.operands;
    if (operands.size() == 3 && operands[0] == "encode")
        return encode(operands[1].c_str(), operands[2].c_str(), codePage);
    if (operands.size() == 2 && operands[0] == "decode")
        return decode(operands[1].c_str(), codePage);
    return usage();
}
