// Feeds arbitrary bytes through the page content logic: the first 824 bytes
// (or fewer) are a status record; the rest sets the model variant and carves
// itself into resource strings for the value words and formats, the layout
// rows and their labels. Checks that every text stays inside its buffer.
//
// Input after the record: one byte, the model variant (signed); then entries
// of [string selector][length][length bytes], the selector picking an id from
// kStringIds. The lowest bit of the record's first (reserved) byte selects
// a double-byte code page for every cut.
//
// With CFGPAGE_WRITE_SEEDS=<dir> in the environment the program writes a few
// well-formed inputs into <dir> and exits.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/layout_table.h"
#include "content/page_job.h"
#include "content/status_record.h"
#include "content/string_table.h"
#include "content/text_format.h"
#include "content/value_format.h"
#include "resource_ids.h"

namespace {

enum { kLabelBase = 100, kLabelCount = 40 };

std::vector<unsigned> stringIds()
{
    std::vector<unsigned> ids;
    ids.push_back(IDS_PAPER_SPECIAL);
    for (unsigned id = IDS_STATE_SET; id <= IDS_INCH_FORMAT; ++id)
        ids.push_back(id);
    for (unsigned id = IDS_LAYOUT_ROW_FIRST; id <= IDS_LAYOUT_ROW_LAST; ++id)
        ids.push_back(id);
    for (unsigned id = 0; id < kLabelCount; ++id)
        ids.push_back(kLabelBase + id);
    ids.push_back(0);
    return ids;
}

const std::vector<unsigned> kStringIds = stringIds();

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "content fuzzer: %s\n", what);
        std::abort();
    }
}

size_t boundedLength(const char *text, size_t cap)
{
    size_t n = 0;
    while (n < cap && text[n] != '\0')
        ++n;
    return n;
}

void checkValue(const char *out, const char *what)
{
    check(boundedLength(out, kValueTextSize) < kValueTextSize, what);
}

void runFormatters(PageJob &job)
{
    char out[kValueTextSize];
    for (int selector = -1; selector <= 13; ++selector) {
        formatPaperValue(job, selector, out);
        checkValue(out, "paper value");
    }
    for (int selector = -1; selector <= 8; ++selector) {
        formatTrayState(job, selector, out);
        checkValue(out, "tray state");
        formatFlagState(job, selector, out);
        checkValue(out, "flag state");
    }
    formatOptionA(job, out);
    checkValue(out, "option A");
    formatOptionB(job, out);
    checkValue(out, "option B");
    formatNetValue(job, 2, out);
    checkValue(out, "speed");
    formatNetValue(job, 1, out);
    checkValue(out, "network word");
    check(job.networkShown == ((job.statusRecord->netFlags & 0x80) ? 1 : 0), "networkShown");
    formatCapacity(job, out);
    checkValue(out, "capacity");
    for (int kind = -1; kind <= 13; ++kind) {
        for (size_t cap : {size_t{64}, size_t{1}, size_t{5}}) {
            std::vector<char> fileText(cap);
            formatFileKind(job, kind, fileText.data(), cap);
            check(boundedLength(fileText.data(), cap) < cap, "file kind");
        }
    }
}

void runLayout(PageJob &job)
{
    loadLayoutTable(job);
    for (int n = 0; n < kLayoutRowCount; ++n) {
        const LayoutRow &row = job.layoutTable.rows[n];
        check(boundedLength(row.label, kLabelSize) < kLabelSize, "label");
        check(row.value[0] == '\0', "value after loading");
        if (n == 35 || n == 36 || n >= kLoadedRowCount || isRowSkipped(n, job.modelVariant))
            check(row.shown == 0 && row.labelId == 0 && row.label[0] == '\0', "row not loaded");
        check(row.shown != 5, "shown 5");
    }
    for (int n = -1; n <= kLayoutRowCount; ++n) {
        const bool visible = isRowVisible(job, n);
        if (n < 3 || n == 19 || n >= kLayoutRowCount)
            check(!visible, "visibility");
    }
}

void runTextFormat(const StringTable &table, const uint8_t *data, size_t size,
                   const CharacterRule &characters)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < size && i < 8; ++i)
        bits = bits << 8 | data[i];
    const FormatArg args[3] = {numberArg(static_cast<int64_t>(bits)), textArg("text"),
                               numberArg(static_cast<int64_t>(0 - bits))};
    for (const auto &entry : table) {
        const char *format = entry.second.c_str();
        for (size_t count = 0; count <= 3; ++count) {
            char out[kValueTextSize];
            formatText(out, sizeof out, format, args, count, characters);
            checkValue(out, "formatText");
        }
        const char *end = nullptr;
        parseDecimal(format, &end);
        check(end >= format && end <= format + std::strlen(format), "parseDecimal end");
        int32_t numbers[8];
        const int count = parseRowNumbers(format, numbers);
        check(count >= 0 && count <= 8, "row numbers");
    }
}

// --- Seeds -----------------------------------------------------------------

void addString(std::vector<uint8_t> &input, unsigned id, const std::string &text)
{
    for (size_t i = 0; i < kStringIds.size(); ++i) {
        if (kStringIds[i] == id) {
            input.push_back(static_cast<uint8_t>(i));
            input.push_back(static_cast<uint8_t>(text.size()));
            input.insert(input.end(), text.begin(), text.end());
            return;
        }
    }
}

std::vector<uint8_t> seed(int8_t variant, uint8_t netFlags, bool layout)
{
    StatusRecord record{};
    record.customDimensionA = 210000;
    record.customDimensionB = 297000;
    record.capacityBytes = 64u << 20;
    std::strcpy(record.deviceName, "Device");
    std::strcpy(record.row37Text, "Row 37");
    record.defaultSource = 2;
    record.trayPaper[0] = 9;
    record.trayPaper[1] = 137;
    record.trayPaper[3] = 255;
    record.auxSourcePaper = 14;
    record.trayFlags = 0x5A;
    record.optionByteA = 0x82;
    record.flags = 0x0F;
    record.optionByteB = 2;
    record.address1[3] = 192;
    record.netFlags = netFlags;
    std::strcpy(record.netIdText, "id");
    std::strcpy(record.netNameText, "name");
    for (int i = 0; i < 4; ++i) {
        std::snprintf(record.files[i].name, sizeof record.files[i].name, "file%d", i);
        record.files[i].kind = static_cast<uint8_t>(i * 4);
    }
    record.files[4].kind = 13;

    std::vector<uint8_t> input(kStatusRecordSize);
    encodeStatusRecord(record, input.data());
    input.push_back(static_cast<uint8_t>(variant));
    for (unsigned id = IDS_STATE_SET; id <= IDS_INCH_FORMAT; ++id)
        addString(input, id, "w" + std::to_string(id));
    addString(input, IDS_PAPER_SPECIAL, "special");
    addString(input, IDS_SPEED_FORMAT, "%d Mbps");
    addString(input, IDS_FILE_KIND_FORMAT_A, "kind %d");
    addString(input, IDS_FILE_KIND_FORMAT_B, "kind %d");
    addString(input, IDS_CAPACITY_FORMAT, "%u MB");
    addString(input, IDS_OPTION_B_FORMAT, "%d min");
    addString(input, IDS_OPTION_A_FORMAT, "%d s");
    addString(input, IDS_MM_FORMAT, "%d.%d mm");
    addString(input, IDS_INCH_FORMAT, "%d.%02d in");
    if (layout) {
        for (int n = 0; n < kLoadedRowCount; ++n) {
            addString(input, IDS_LAYOUT_ROW_FIRST + n,
                      "1, " + std::to_string(kLabelBase + n % kLabelCount) + ", 0, 80, " +
                          std::to_string(10 * n) + ", " + std::to_string(n % 3) + ", 0, 0");
        }
        for (int n = 0; n < kLabelCount; ++n)
            addString(input, kLabelBase + n, "Label " + std::to_string(n));
    }
    return input;
}

void writeSeeds(const char *dir)
{
    const std::vector<uint8_t> seeds[] = {seed(0, 0x81, true), seed(4, 0x02, true),
                                          seed(3, 0x83, false)};
    int index = 0;
    for (const std::vector<uint8_t> &input : seeds) {
        const std::string path = std::string(dir) + "/seed-" + std::to_string(index++);
        FILE *file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        std::fwrite(input.data(), 1, input.size(), file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (const char *dir = std::getenv("CFGPAGE_WRITE_SEEDS")) {
        writeSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The record, in a block of exactly its own size so that any read past it
    // is caught.
    const size_t recordSize = size < kStatusRecordSize ? size : kStatusRecordSize;
    std::vector<uint8_t> block(data, data + recordSize);
    StatusRecord record;
    const bool decoded =
        decodeStatusRecord(block.empty() ? nullptr : block.data(), block.size(), &record);
    check(decoded == (recordSize == kStatusRecordSize), "short record accepted");
    if (!decoded) {
        block.resize(kStatusRecordSize, 0);
        check(decodeStatusRecord(block.data(), block.size(), &record), "padded record refused");
    }
    check(boundedLength(record.deviceName, sizeof record.deviceName) < sizeof record.deviceName,
          "deviceName");
    check(boundedLength(record.netNameText, sizeof record.netNameText) < sizeof record.netNameText,
          "netNameText");
    const int listed = listedFileCount(record);
    check(listed >= 0 && listed <= static_cast<int>(kFileEntryCount), "file count");

    uint8_t encoded[kStatusRecordSize];
    encodeStatusRecord(record, encoded);
    StatusRecord again;
    check(decodeStatusRecord(encoded, sizeof encoded, &again), "encoded record refused");
    check(std::memcmp(&record, &again, sizeof record) == 0, "encoding does not round-trip");

    // The rest: model variant and strings.
    const uint8_t *rest = data + recordSize;
    size_t restSize = size - recordSize;
    PageJob job;
    job.modelVariant = restSize > 0 ? static_cast<int8_t>(rest[0]) : 0;
    StringTable table;
    for (size_t at = 1; at + 2 <= restSize;) {
        const unsigned id = kStringIds[rest[at] % kStringIds.size()];
        size_t length = rest[at + 1];
        at += 2;
        if (length > restSize - at)
            length = restSize - at;
        table[id] = std::string(reinterpret_cast<const char *>(rest + at), length);
        at += length;
    }

    // The record's first byte is reserved and never decoded: its lowest bit
    // picks a double-byte code page (the lead bytes of code page 932).
    if (size > 0 && (data[0] & 1) != 0) {
        for (int b = 0x81; b <= 0xFC; ++b)
            job.characters.leadByte[b] = b <= 0x9F || b >= 0xE0;
    }
    const TableTexts texts(table, job.characters);
    job.texts = &texts;
    job.statusRecord = &record;
    runFormatters(job);
    runLayout(job);
    runTextFormat(table, rest, restSize, job.characters);
    return 0;
}
