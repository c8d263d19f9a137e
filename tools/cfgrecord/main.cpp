// cfgrecord: turns a status record described in JSON into its 824 bytes, and
// back.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <memory>

#include "code_page.h"
#include "content/status_record.h"
#include "language_code_page.h"
#include "module_check.h"
#include "module_content.h"
#include "page_fit.h"
#include "record_fit.h"
#include "record_json.h"
#include "tool_options.h"

namespace {

const char kUsage[] =
    "usage: cfgrecord [--code-page N] encode IN.json OUT.bin\n"
    "                                  write the record described in IN.json\n"
    "       cfgrecord [--code-page N] decode IN.bin\n"
    "                                  print the record in IN.bin as JSON\n"
    "       cfgrecord [--code-page N] check RECORD [--module M.dll]\n"
    "                                  measure the texts of RECORD (JSON or\n"
    "                                  824 bytes) on the page\n"
    "       cfgrecord --help | --version\n"
    "IN.json, IN.bin and RECORD may be - for the standard input.\n"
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
    "check builds the page of RECORD with the texts and layout of resource\n"
    "module M.dll (cfgpage-en.dll beside this program when none is named), as\n"
    "the utility builds it, and measures each of the record's texts at its place\n"
    "with the page's fonts (A4, 300 dpi; on Windows the system's, elsewhere\n"
    "Liberation Sans through FreeType): the device name in the model text, the\n"
    "network id and name, the row 37 text and the files' names. A text that runs\n"
    "into its neighbour or past the page's frame, or that its place on the page\n"
    "cuts, is named with its room, one line each. Without --code-page, texts are\n"
    "read in the code page of the module's language.\n"
    "\n"
    "Exit status: 0 done (check: every text fits), 1 bad input or a file error\n"
    "(check: a text does not fit), 2 bad arguments (check: also a module that\n"
    "cannot be read).\n";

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

// The module beside this program, named by the program's path.
std::string moduleBeside(const char *program)
{
    const std::string path = program != nullptr ? program : "";
    const size_t slash = path.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
           "cfgpage-en.dll";
}

int check(const std::string &recordPath, const std::string &modulePath, const int *givenCodePage)
{
    std::string bytes, error;
    if (!readWholeFile(recordPath.c_str(), &bytes, &error))
        return failure(error);
    std::string moduleBytes;
    if (!readWholeFile(modulePath.c_str(), &moduleBytes, &error)) {
        std::fprintf(stderr, "cfgrecord: %s (name a resource module with --module)\n",
                     error.c_str());
        return 2;
    }
    ModuleContent module;
    if (!readModuleContent(reinterpret_cast<const uint8_t *>(moduleBytes.data()),
                           moduleBytes.size(), checkedDialogIds(), checkedIconIds(), &module,
                           &error)) {
        std::fprintf(stderr, "cfgrecord: %s: unreadable: %s\n", modulePath.c_str(), error.c_str());
        return 2;
    }
    int codePage = givenCodePage != nullptr ? *givenCodePage : languageCodePage(module.language);
    if (codePage == 0)
        codePage = kDefaultCodePage;
    CharacterRule characters;
    if (!characterRuleFor(codePage, &characters)) {
        std::fprintf(stderr, "cfgrecord: code page %d is unknown here\n", codePage);
        return 2;
    }
    // 824 bytes are a record as sent; anything else is read as JSON.
    StatusRecord record;
    if (bytes.size() == kStatusRecordSize && bytes[0] != '{')
        decodeRecordBytes(reinterpret_cast<const uint8_t *>(bytes.data()), &record);
    else if (!recordFromJson(bytes, &record, &error, codePage))
        return failure(error);

    std::string measuredWith;
    const std::unique_ptr<TextMeasurer> measurer = platformMeasurer(&measuredWith);
    if (!measurer)
        return failure("the page's texts cannot be measured: " + measuredWith);
    const RecordFit fit = checkRecordFit(record, module, codePage, characters, *measurer);
    std::printf("texts measured on the page with %s, in code page %d\n", measuredWith.c_str(),
                codePage);
    for (const Finding &f : fit.findings)
        std::printf("%s: %s\n", f.what.c_str(), f.message.c_str());
    const std::string name = recordPath == "-" ? "standard input" : recordPath;
    if (fit.findings.empty())
        std::printf("%s: every text fits its place on the page\n", name.c_str());
    else
        std::printf("%s: %zu text%s that do%s not fit\n", name.c_str(), fit.findings.size(),
                    fit.findings.size() == 1 ? "" : "s", fit.findings.size() == 1 ? "es" : "");
    return std::fflush(stdout) != 0 ? failure("standard output cannot be written")
           : fit.findings.empty()   ? 0
                                    : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    ToolArguments args;
    std::string error;
    if (!readToolArguments(argc, argv, {{"--code-page", true}, {"--module", true}}, &args,
                           &error)) {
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
    const std::string *givenCodePage = args.value("--code-page");
    if (const std::string *value = givenCodePage) {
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
    if (operands.size() == 2 && operands[0] == "check") {
        const std::string *module = args.value("--module");
        return check(operands[1], module != nullptr ? *module : moduleBeside(argv[0]),
                     givenCodePage != nullptr ? &codePage : nullptr);
    }
    return usage();
}
