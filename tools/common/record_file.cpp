#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "record_json.h"

namespace {

bool looksLikeJson(const std::string &bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return false;
    // A UTF-8 byte order mark, as some Windows editors write, may come first.
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    size_t first = bytes.find_first_not_of(" \t\r\n", start);
    return first != std::string::npos && bytes[first] == '{';
}

// Reads `file` to its end, at most 1 MiB; `name` begins the messages.
bool readStream(std::FILE *file, const std::string &name, std::string *bytes, std::string *error)
{
    std::string data;
    char buffer[4096];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        data.append(buffer, got);
        if (data.size() > kMaxRecordTextSize) {
            tooLarge = true;
            break;
        }
    }
    if (tooLarge) {
        *error = name + ": larger than 1 MiB, not a record";
        return false;
    }
    if (std::ferror(file) != 0) {
        *error = name + ": cannot be read";
        return false;
    }
    *bytes = std::move(data);
    return true;
}

}  // namespace

bool readWholeFile(const std::string &path, std::string *bytes, std::string *error)
{
    if (path == "-") {
#ifdef _WIN32
        // The C runtime would turn CR LF into LF and stop at a Ctrl+Z.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        return readStream(stdin, "standard input", bytes, error);
    }
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        *error = path + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    const bool read = readStream(file, path, bytes, error);
    std::fclose(file);
    return read;
}

bool recordFromFileBytes(const std::string &bytes, const std::string &name,
                         uint8_t out[kStatusRecordSize], std::string *error, int codePage)
{
    if (bytes.size() == kStatusRecordSize && !looksLikeJson(bytes)) {
        std::memcpy(out, bytes.data(), kStatusRecordSize);
        return true;
    }
    if (!looksLikeJson(bytes)) {
        *error = name + ": holds " + std::to_string(bytes.size()) +
                 " bytes; a record file holds the record's 824 bytes or a JSON object";
        return false;
    }
    StatusRecord record;
    if (!recordFromJson(bytes, &record, error, codePage))
        return false;
    encodeStatusRecord(record, out);
    return true;
}

bool readRecordFile(const std::string &path, uint8_t out[kStatusRecordSize], std::string *error,
                    int codePage)
{
    std::string bytes;
    if (!readWholeFile(path, &bytes, error))
        return false;
    return recordFromFileBytes(bytes, path == "-" ? "standard input" : path, out, error, codePage);
}
