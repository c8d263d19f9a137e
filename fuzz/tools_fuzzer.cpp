// Feeds arbitrary bytes through what integrators hand the tools and the
// utility: a status record in JSON (cfgrecord, cfgsend), a record's raw bytes
// turned into JSON (cfgrecord decode), cfgsend's arguments and the utility's
// own command line. The first byte picks the reader:
//
//   'S'   the rest is cfgsend's argument list, arguments separated by NUL
//   'C'   the rest, up to its first NUL, is the utility's command line
//   'J'   the same in a double-byte code page (the lead bytes of 932)
//   'R'   the rest (824 bytes, zero-padded or cut) is a record's raw bytes
//   'K'   the rest is a JSON record whose texts go to code page 932
//   else  the whole input is a JSON record
//
// Each reader is checked against what its header promises, not only for
// memory faults: a refused JSON record leaves the output untouched and names
// the offending key; an accepted one survives record -> JSON -> record; every
// record's bytes give valid JSON that reads back to the same record when its
// texts fit their limits; the command line splits like the plain reading of
// its rules below.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define JSON_NOEXCEPTION
#include <nlohmann/json.hpp>

#include "content/character_rule.h"
#include "content/status_record.h"
#include "record_json.h"
#include "send_options.h"
#include "shell/command_line.h"

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "tools fuzzer: %s\n", what);
        std::abort();
    }
}

std::vector<uint8_t> encoded(const StatusRecord &record)
{
    std::vector<uint8_t> bytes(kStatusRecordSize);
    encodeStatusRecord(record, bytes.data());
    return bytes;
}

// Entries before the first kind above 12.
int listedFileCountOf(const StatusRecord &record)
{
    int count = 0;
    while (count < static_cast<int>(kFileEntryCount) && record.files[count].kind <= 12)
        ++count;
    return count;
}

// Whether entries stand after the one that ends the list (which the JSON of
// the record leaves out).
bool endsListEarly(const StatusRecord &record)
{
    const int count = listedFileCountOf(record);
    if (count == static_cast<int>(kFileEntryCount))
        return false;
    if (record.files[count].kind != 255 || record.files[count].name[0] != '\0')
        return true;
    for (size_t i = count + 1; i < kFileEntryCount; ++i) {
        if (record.files[i].kind != 0 || record.files[i].name[0] != '\0')
            return true;
    }
    return false;
}

// --- JSON records --------------------------------------------------------

void readJsonRecord(const std::string &text, int codePage)
{
    StatusRecord record;
    std::memset(&record, 0xA5, sizeof record);
    const StatusRecord untouched = record;
    std::string error;
    if (!recordFromJson(text, &record, &error, codePage)) {
        check(std::memcmp(&record, &untouched, sizeof record) == 0, "refused record written");
        check(!error.empty(), "refusal without a message");
        check(error.find('\n') == std::string::npos, "message of more than one line");
        // "not valid JSON: ...", "a record is a JSON object, ..." or a key first.
        const bool general = error.rfind("not valid JSON: ", 0) == 0 ||
                             error.rfind("a record is a JSON object", 0) == 0;
        if (!general && nlohmann::ordered_json::accept(text)) {
            const nlohmann::ordered_json document =
                nlohmann::ordered_json::parse(text, nullptr, false);
            bool namesKey = false;
            for (const auto &item : document.items()) {
                // A key with control characters stands in the message escaped.
                const bool escaped = std::any_of(item.key().begin(), item.key().end(), [](char c) {
                    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                });
                if (escaped || error.rfind(item.key(), 0) == 0)
                    namesKey = true;
            }
            check(namesKey, "message does not begin with a key of the record");
        }
        return;
    }
    // Accepted: texts terminated inside their fields, file list ended.
    check(std::memchr(record.deviceName, 0, 60) != nullptr, "deviceName of 60 characters");
    check(std::memchr(record.netIdText, 0, 18) != nullptr, "netIdText of 18 characters");
    for (const FileEntry &entry : record.files)
        check(std::memchr(entry.name, 0, 64) != nullptr, "file name of 64 characters");

    // record -> JSON -> record -> JSON is a fixed point. (Not the bytes: a
    // kind above 12 may end the list before entries that the JSON leaves out.)
    const std::string json = recordToJson(record, codePage);
    check(nlohmann::ordered_json::accept(json), "written JSON does not parse");
    StatusRecord again;
    check(recordFromJson(json, &again, &error, codePage), "written JSON refused");
    check(recordToJson(again, codePage) == json, "JSON round trip changes the record");
    if (!endsListEarly(record))
        check(encoded(record) == encoded(again), "record -> JSON -> record changes the bytes");
}

// --- Raw record bytes ----------------------------------------------------

void readRecordBytes(const uint8_t *data, size_t size)
{
    uint8_t bytes[kStatusRecordSize] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    StatusRecord record;
    decodeRecordBytes(bytes, &record);
    const std::string json = recordToJson(record);
    check(nlohmann::ordered_json::accept(json), "JSON of a record does not parse");

    // Texts within their limits read back; longer ones are refused by name.
    const bool fits =
        std::strlen(record.deviceName) <= 59 && std::strlen(record.netIdText) <= 17 && [&] {
            for (const FileEntry &entry : record.files) {
                if (entry.kind > 12)
                    return true;
                if (std::strlen(entry.name) > 63)
                    return false;
            }
            return true;
        }();
    StatusRecord again;
    std::string error;
    const bool accepted = recordFromJson(json, &again, &error);
    check(accepted == fits,
          fits ? "JSON of a record with fitting texts refused" : "overlong text accepted");
    if (accepted)
        check(recordToJson(again) == json, "record -> JSON -> record -> JSON differs");
}

// --- cfgsend's arguments -------------------------------------------------

void readSendArguments(const uint8_t *data, size_t size)
{
    std::vector<std::string> args{"cfgsend"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty())
        args.push_back(current);
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    SendOptions options;
    options.utility = "untouched";
    std::string error;
    if (!parseSendOptions(static_cast<int>(args.size()), argv.data(), &options, &error)) {
        check(!error.empty(), "refusal without a message");
        check(options.utility == "untouched", "refused options written");
        return;
    }
    check(error.empty(), "message on success");
    check(options.timeoutSeconds >= 1 && options.timeoutSeconds <= 86400, "timeout out of range");
    check(options.codePage >= 0 && options.codePage <= 65535, "code page out of range");
    if (!options.help && !options.version) {
        // Both positional arguments are among the arguments given.
        bool command = false, record = false;
        for (size_t i = 1; i < args.size(); ++i) {
            command = command || args[i] == options.commandLine;
            record = record || args[i] == options.recordPath;
        }
        check(command && record, "positional argument not from the list");
    }
}

// --- The utility's command line ------------------------------------------

// The rules read plainly: the line cut to the buffer, split on ";" with empty
// pieces dropped.
void splitCommandLineChecked(const uint8_t *data, size_t size, bool doubleByte)
{
    CharacterRule characters;
    for (int b = 0; doubleByte && b < 256; ++b)
        characters.leadByte[b] = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    std::string line(reinterpret_cast<const char *>(data), size);
    line = line.substr(0, line.find('\0'));
    // Cut to the buffer, never between the two bytes of a character.
    size_t keep = line.size();
    if (keep > kCommandBufferSize - 1) {
        keep = 0;
        while (keep < kCommandBufferSize - 1) {
            const size_t step = characters.isLeadByte(line[keep]) ? 2 : 1;
            if (keep + step > kCommandBufferSize - 1)
                break;
            keep += step;
        }
    }
    const std::string cut = line.substr(0, keep);
    std::vector<std::string> tokens;
    size_t token1End = 0;
    for (size_t at = 0; at < cut.size();) {
        size_t end = cut.find(';', at);
        if (end == std::string::npos)
            end = cut.size();
        if (end > at) {
            tokens.push_back(cut.substr(at, end - at));
            if (tokens.size() == 1)
                token1End = end;
        }
        at = end + 1;
    }

    char buffer[kCommandBufferSize];
    char printer[kCommandBufferSize];
    std::memset(buffer, 'b', sizeof buffer);
    std::strcpy(printer, "untouched");
    int32_t variant = -77;
    splitCommandLine(line.c_str(), buffer, printer, &variant, characters);

    check(std::memchr(buffer, 0, sizeof buffer) != nullptr, "buffer not terminated");
    check(std::memchr(printer, 0, sizeof printer) != nullptr, "printer not terminated");
    check(printer == (tokens.empty() ? std::string("untouched") : tokens[0]), "printer name");
    const std::string module = tokens.size() >= 2 ? tokens[1]
                               : tokens.empty()   ? cut
                                                  : cut.substr(0, token1End);
    check(buffer == module, "module path");
    if (tokens.size() >= 3) {
        const long long wide = std::strtoll(tokens[2].c_str(), nullptr, 10);
        const int32_t expected = wide > INT32_MAX   ? INT32_MAX
                                 : wide < INT32_MIN ? INT32_MIN
                                                    : static_cast<int32_t>(wide);
        check(variant == expected, "model variant");
    } else {
        check(variant == -77, "model variant without a third token");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0]) {
    case 'S': readSendArguments(data + 1, size - 1); break;
    case 'C': splitCommandLineChecked(data + 1, size - 1, false); break;
    case 'J': splitCommandLineChecked(data + 1, size - 1, true); break;
    case 'R': readRecordBytes(data + 1, size - 1); break;
    case 'K':
        readJsonRecord(std::string(reinterpret_cast<const char *>(data + 1), size - 1), 932);
        break;
    default:
        readJsonRecord(std::string(reinterpret_cast<const char *>(data), size), kDefaultCodePage);
        break;
    }
    return 0;
}
