#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "record_json.h"

namespace {

const size_t kMaxFileSize = 1 << 20;

bool looksLikeJson(const std::string &bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return false;
    // A UTF-8 byte order mark, as some Windows editors write, may come first.
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t first = bytes.find_first_not_of(" \t\r\n", start);
    return first != std::string::npos && bytes[first] == '{';
}

}  // namespace

bool readWholeFile(const std::string &path, std::string *bytes, std::string *error)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = path + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    std::string data;
    char buffer[4096];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.append(buffer, got);
        if (data.size() > kMaxFileSize) {
            tooLarge = true;
            break;
        }
    }
    bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge) {
        *error = path + ": larger than 1 MiB, not a record";
        return false;
    }
    if (readError) {
        *error = path + ": cannot be read";
        return false;
    }
    *bytes = std::move(data);
    return true;
}

bool readRecordFile(const std::string &path, uint8_t out[kStatusRecordSize], std::string *error)
{
    std::string bytes;
    if (!readWholeFile(path, &bytes, error))
        return false;
    if (bytes.size() == kStatusRecordSize && !looksLikeJson(bytes)) {
        std::memcpy(out, bytes.data(), kStatusRecordSize);
        return true;
    }
    if (!looksLikeJson(bytes)) {
        *error = path + ": holds " + std::to_string(bytes.size()) +
                 " bytes; a record file holds the record's 824 bytes or a JSON object";
        return false;
    }
    StatusRecord record;
    if (!recordFromJson(bytes, &record, error))
        return false;
    encodeStatusRecord(record, out);
    return true;
}
