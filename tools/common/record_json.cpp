#include "record_json.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Errors are reported through return values; the JSON library must never throw.
#define JSON_NOEXCEPTION
#include <nlohmann/json.hpp>

#include "code_page.h"

namespace {

using Json = nlohmann::ordered_json;

enum class FieldKind { Number32, Byte, Text, Address, PaperCodes, Files };

struct Field {
    const char *key;
    FieldKind kind;
    size_t offset;     // in StatusRecord
    size_t size;       // of the member, for texts
    size_t maxLength;  // characters a text may hold
};

#define NUMBER32(name)                                                                             \
    {                                                                                              \
#name, FieldKind::Number32, offsetof(StatusRecord, name), 0, 0                             \
    }
#define BYTE(name)                                                                                 \
    {                                                                                              \
#name, FieldKind::Byte, offsetof(StatusRecord, name), 0, 0                                 \
    }
#define TEXT(name, limit)                                                                          \
    {                                                                                              \
#name, FieldKind::Text, offsetof(StatusRecord, name), sizeof(StatusRecord::name), limit    \
    }
#define ADDRESS(name)                                                                              \
    {                                                                                              \
#name, FieldKind::Address, offsetof(StatusRecord, name), 0, 0                              \
    }

// The record's fields in the order of their offsets.
const Field kFields[] = {
    NUMBER32(customDimensionB),
    NUMBER32(customDimensionA),
    NUMBER32(capacityBytes),
    TEXT(deviceName, 59),
    TEXT(row37Text, 20),
    BYTE(defaultSource),
    {"trayPaper", FieldKind::PaperCodes, offsetof(StatusRecord, trayPaper), 0, 0},
    BYTE(auxSourcePaper),
    BYTE(trayFlags),
    BYTE(optionByteA),
    BYTE(flags),
    BYTE(optionByteB),
    ADDRESS(address1),
    ADDRESS(address2),
    ADDRESS(address3),
    TEXT(netIdText, 17),
    BYTE(netFlags),
    TEXT(netNameText, 32),
    {"files", FieldKind::Files, offsetof(StatusRecord, files), 0, 0},
};

#undef NUMBER32
#undef BYTE
#undef TEXT
#undef ADDRESS

const size_t kFileNameMaxLength = 63;
const uint8_t kListEnd = 255;

// Fails with "key: message".
bool fail(const std::string &key, const std::string &message, std::string *error)
{
    *error = key + ": " + message;
    return false;
}

// A text from the document as it may stand in the one-line message: control
// characters (a key or an address may hold a line break) are written as
// JSON writes them, \n or \u001F.
std::string printable(const std::string &text)
{
    std::string out;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        }
    }
    return out;
}

const char *typeName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true or false";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "a number";
    }
}

bool readNumber(const Json &value, const std::string &key, uint32_t max, uint32_t *out,
                std::string *error)
{
    const std::string range = "0 to " + std::to_string(max);
    if (!value.is_number())
        return fail(key, "expected a number from " + range + ", got " + typeName(value), error);
    if (value.is_number_float()) {
        // The parser keeps a float for a number written with a fraction or an
        // exponent, and for a whole number beyond 64 bits (one beyond a
        // double's range it refuses as malformed).
        const double number = value.get<double>();
        if (number < 0 || number > max)
            return fail(key, value.dump() + " is out of range " + range, error);
        if (number != std::trunc(number))
            return fail(key, value.dump() + " is not a whole number from " + range, error);
        return fail(key,
                    value.dump() + " is not written as a whole number: write " +
                        std::to_string(static_cast<uint64_t>(number)),
                    error);
    }
    // "-0" arrives as a signed zero.
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() < 0)
        return fail(key, value.dump() + " is out of range " + range, error);
    uint64_t number = value.get<uint64_t>();
    if (number > max)
        return fail(key, value.dump() + " is out of range " + range, error);
    *out = static_cast<uint32_t>(number);
    return true;
}

bool readByte(const Json &value, const std::string &key, uint8_t *out, std::string *error)
{
    uint32_t number;
    if (!readNumber(value, key, 255, &number, error))
        return false;
    *out = static_cast<uint8_t>(number);
    return true;
}

// Writes the text into `field` (at least maxLength + 1 bytes, already zero).
bool readText(const Json &value, const std::string &key, size_t maxLength, char *field,
              int codePage, std::string *error)
{
    if (!value.is_string())
        return fail(key, std::string("expected a text, got ") + typeName(value), error);
    std::string bytes, problem;
    if (!utf8ToCodePage(value.get_ref<const std::string &>(), &bytes, &problem, codePage))
        return fail(key, problem, error);
    if (bytes.find('\0') != std::string::npos)
        return fail(key, "a text must not hold a NUL character", error);
    if (bytes.size() > maxLength) {
        // One byte is one character in Windows-1252; elsewhere the bytes count.
        const std::string unit = codePage == kDefaultCodePage
                                     ? " characters"
                                     : " bytes in code page " + std::to_string(codePage);
        return fail(key,
                    "text of " + std::to_string(bytes.size()) + unit + " exceeds the field's " +
                        std::to_string(maxLength),
                    error);
    }
    std::memcpy(field, bytes.data(), bytes.size());
    return true;
}

// "a.b.c.d": a goes to byte 3, d to byte 0.
bool readAddress(const Json &value, const std::string &key, uint8_t out[4], std::string *error)
{
    if (!value.is_string())
        return fail(key, std::string("expected an address \"a.b.c.d\", got ") + typeName(value),
                    error);
    const std::string &text = value.get_ref<const std::string &>();
    const std::string bad =
        "\"" + printable(text) + "\" is not an address of four dotted parts 0 to 255";
    uint8_t parts[4];
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return fail(key, bad, error);
            ++pos;
        }
        size_t digits = 0;
        unsigned number = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            number = number * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos, ++digits;
        }
        if (digits == 0 || digits > 3 || number > 255)
            return fail(key, bad, error);
        parts[part] = static_cast<uint8_t>(number);
    }
    if (pos != text.size())
        return fail(key, bad, error);
    for (int i = 0; i < 4; ++i)
        out[i] = parts[3 - i];
    return true;
}

bool readPaperCodes(const Json &value, const std::string &key, uint8_t out[4], std::string *error)
{
    if (!value.is_array() || value.size() != 4)
        return fail(key, "expected an array of four paper codes", error);
    for (size_t i = 0; i < 4; ++i) {
        if (!readByte(value[i], key + "[" + std::to_string(i) + "]", &out[i], error))
            return false;
    }
    return true;
}

bool readFiles(const Json &value, const std::string &key, FileEntry files[kFileEntryCount],
               int codePage, std::string *error)
{
    if (!value.is_array())
        return fail(key, std::string("expected an array of files, got ") + typeName(value), error);
    if (value.size() > kFileEntryCount) {
        return fail(key,
                    std::to_string(value.size()) + " entries exceed the list's " +
                        std::to_string(kFileEntryCount),
                    error);
    }
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string entryKey = key + "[" + std::to_string(i) + "]";
        const Json &entry = value[i];
        if (!entry.is_object()) {
            return fail(entryKey,
                        std::string("expected an object with name and kind, got ") +
                            typeName(entry),
                        error);
        }
        for (const auto &item : entry.items()) {
            const std::string itemKey = entryKey + "." + printable(item.key());
            bool ok;
            if (item.key() == "name")
                ok = readText(item.value(), itemKey, kFileNameMaxLength, files[i].name, codePage,
                              error);
            else if (item.key() == "kind")
                ok = readByte(item.value(), itemKey, &files[i].kind, error);
            else
                ok = fail(itemKey, "unknown key", error);
            if (!ok)
                return false;
        }
    }
    if (value.size() < kFileEntryCount)
        files[value.size()].kind = kListEnd;
    return true;
}

bool readField(const Field &field, const Json &value, StatusRecord *record, int codePage,
               std::string *error)
{
    char *at = reinterpret_cast<char *>(record) + field.offset;
    switch (field.kind) {
    case FieldKind::Number32: {
        uint32_t number;
        if (!readNumber(value, field.key, 0xFFFFFFFFu, &number, error))
            return false;
        std::memcpy(at, &number, sizeof number);
        return true;
    }
    case FieldKind::Byte: return readByte(value, field.key, reinterpret_cast<uint8_t *>(at), error);
    case FieldKind::Text: return readText(value, field.key, field.maxLength, at, codePage, error);
    case FieldKind::Address:
        return readAddress(value, field.key, reinterpret_cast<uint8_t *>(at), error);
    case FieldKind::PaperCodes:
        return readPaperCodes(value, field.key, reinterpret_cast<uint8_t *>(at), error);
    case FieldKind::Files: return readFiles(value, field.key, record->files, codePage, error);
    }
    return false;
}

std::string textOf(const char *field, size_t size, int codePage)
{
    return codePageToUtf8(field, strnlen(field, size), codePage);
}

Json fieldToJson(const Field &field, const StatusRecord &record, int codePage)
{
    const char *at = reinterpret_cast<const char *>(&record) + field.offset;
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(at);
    switch (field.kind) {
    case FieldKind::Number32: {
        uint32_t number;
        std::memcpy(&number, at, sizeof number);
        return number;
    }
    case FieldKind::Byte: return bytes[0];
    case FieldKind::Text: return textOf(at, field.size, codePage);
    case FieldKind::Address:
        return std::to_string(bytes[3]) + "." + std::to_string(bytes[2]) + "." +
               std::to_string(bytes[1]) + "." + std::to_string(bytes[0]);
    case FieldKind::PaperCodes: return Json::array({bytes[0], bytes[1], bytes[2], bytes[3]});
    case FieldKind::Files: {
        Json files = Json::array();
        for (const FileEntry &entry : record.files) {
            if (endsFileList(entry.kind))
                break;
            files.push_back(
                {{"name", textOf(entry.name, sizeof entry.name, codePage)}, {"kind", entry.kind}});
        }
        return files;
    }
    }
    return nullptr;
}

// Takes the parser's message for malformed JSON; nothing else is kept.
struct ErrorCatcher : nlohmann::json_sax<Json> {
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t &) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string &,
                     const nlohmann::detail::exception &ex) override
    {
        message = ex.what();
        size_t close = message.find("] ");
        if (close != std::string::npos)
            message.erase(0, close + 2);
        return false;
    }
};

}  // namespace

bool recordFromJson(const std::string &text, StatusRecord *out, std::string *error, int codePage)
{
    ErrorCatcher catcher;
    if (!Json::sax_parse(text, &catcher)) {
        *error = "not valid JSON: " + catcher.message;
        return false;
    }
    const Json document = Json::parse(text, nullptr, false);
    if (!document.is_object()) {
        *error = std::string("a record is a JSON object, this is ") + typeName(document);
        return false;
    }
    StatusRecord record;
    std::memset(&record, 0, sizeof record);
    for (const auto &item : document.items()) {
        const Field *field = nullptr;
        for (const Field &candidate : kFields) {
            if (item.key() == candidate.key)
                field = &candidate;
        }
        if (!field)
            return fail(printable(item.key()), "unknown key", error);
        if (!readField(*field, item.value(), &record, codePage, error))
            return false;
    }
    *out = record;
    return true;
}

void decodeRecordBytes(const uint8_t bytes[kStatusRecordSize], StatusRecord *out)
{
    // The decoder skips the file list when flags bit 0 is clear, so decode a
    // copy with that bit set. The flags byte is found through the encoder,
    // which keeps the layout in one place.
    StatusRecord probe;
    std::memset(&probe, 0, sizeof probe);
    probe.flags = kFlagFileList;
    uint8_t probeBytes[kStatusRecordSize];
    encodeStatusRecord(probe, probeBytes);
    uint8_t copy[kStatusRecordSize];
    std::memcpy(copy, bytes, kStatusRecordSize);
    for (size_t i = 0; i < kStatusRecordSize; ++i)
        copy[i] |= probeBytes[i];
    StatusRecord withFiles;
    decodeStatusRecord(copy, kStatusRecordSize, &withFiles);
    decodeStatusRecord(bytes, kStatusRecordSize, out);
    std::memcpy(out->files, withFiles.files, sizeof out->files);
}

std::string recordToJson(const StatusRecord &record, int codePage)
{
    Json document = Json::object();
    for (const Field &field : kFields)
        document[field.key] = fieldToJson(field, record, codePage);
    return document.dump(2) + "\n";
}
