// Feeds arbitrary bytes through the page content logic: the first 824 bytes
// (or fewer) are a status record; the rest sets the model variant and carves
// itself into resource strings for the value words and formats, the layout
// rows and their labels. Checks that every text stays inside its buffer.
//
// Input after the record: one byte, the model variant (signed); then entries
// of [string selector][length][length bytes], the selector picking an id from
// kStringIds. The lowest bit of the record's first (reserved) byte selects
// a double-byte code page for every cut, else its second bit UTF-8, and the
// input's last byte the turn of the choices the harness rotates (argument
// counts, buffer sizes). A cut of every string at one of its last four bytes
// is checked against the rule of the code page.
//
// With CFGPAGE_WRITE_SEEDS=<dir> in the environment the program writes a few
// well-formed inputs into <dir> and exits.
//
// One input allocates nothing: the strings are read in place from the input
// (whose buffer ends where the input ends, so a read past a string's end is
// caught), and the blocks that must end exactly at a limit are carved from
// the ends of heap blocks allocated once.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/resource_text.h"
#include "content/status_record.h"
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

enum { kMaxSlots = 256 };

// Slot of each id in kStringIds, by id.
std::vector<int> slotsById()
{
    if (kStringIds.size() > kMaxSlots)
        std::abort();
    unsigned highest = 0;
    for (unsigned id : kStringIds)
        highest = id > highest ? id : highest;
    std::vector<int> slots(highest + 1, -1);
    for (size_t i = 0; i < kStringIds.size(); ++i)
        slots[kStringIds[i]] = static_cast<int>(i);
    return slots;
}

const std::vector<int> kSlotById = slotsById();

// The strings an input defines, each a slice of the input; a later entry for
// the same id replaces an earlier one, as in a resource script.
class InputTexts : public TextSource {
public:
    explicit InputTexts(const CharacterRule &characters) : TextSource(&characters) {}

    void set(size_t slot, const uint8_t *text, size_t length)
    {
        text_[slot] = text;
        length_[slot] = length;
    }
    const uint8_t *text(size_t slot) const { return text_[slot]; }
    size_t length(size_t slot) const { return length_[slot]; }

    int loadString(unsigned id, char *buffer, int limit) const override
    {
        if (buffer == nullptr || limit < 1)
            return 0;
        buffer[0] = '\0';
        const int slot = id < kSlotById.size() ? kSlotById[id] : -1;
        if (slot < 0 || text_[slot] == nullptr)
            return 0;
        size_t count = length_[slot];
        if (count > static_cast<size_t>(limit - 1))
            count = static_cast<size_t>(limit - 1);
        std::memcpy(buffer, text_[slot], count);
        buffer[count] = '\0';
        return static_cast<int>(count);
    }

private:
    const uint8_t *text_[kMaxSlots] = {};
    size_t length_[kMaxSlots] = {};
};

// A heap block of `size` bytes allocated once; tail(n) is its last n bytes,
// so that a write or read past them runs off the block.
class TailBlock {
public:
    explicit TailBlock(size_t size) : size_(size), bytes_(new uint8_t[size]) {}
    uint8_t *tail(size_t n) const { return bytes_ + (size_ - n); }

private:
    size_t size_;
    uint8_t *bytes_;
};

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

// A cut at `limit` ends where the rule allows: at the limit in a single-byte
// code page, at most one byte before it in a double-byte one, and in UTF-8
// at most three, before a sequence's first byte followed by continuation bytes
// only.
void checkCut(const CharacterRule &characters, const char *text, size_t limit)
{
    const size_t at = characters.cut(text, limit);
    check(at <= limit, "cut past the limit");
    if (characters.utf8) {
        check(at + 3 >= limit, "UTF-8 cut too short");
        if (at < limit) {
            const uint8_t first = static_cast<uint8_t>(text[at]);
            check(first >= 0xC2 && first <= 0xF4, "UTF-8 cut before no sequence");
            for (size_t i = at + 1; i < limit; ++i)
                check((static_cast<uint8_t>(text[i]) & 0xC0) == 0x80, "UTF-8 cut in a broken one");
        }
    } else {
        check(at + 1 >= limit, "cut more than one byte short");
    }
}

void runFormatters(const ValueSource &values, size_t turn)
{
    char out[kValueTextSize];
    for (int selector = -1; selector <= 13; ++selector) {
        formatPaperValue(values, selector, out);
        checkValue(out, "paper value");
    }
    for (int selector = -1; selector <= 8; ++selector) {
        formatTrayState(values, selector, out);
        checkValue(out, "tray state");
        formatFlagState(values, selector, out);
        checkValue(out, "flag state");
    }
    formatOptionA(values, out);
    checkValue(out, "option A");
    formatOptionB(values, out);
    checkValue(out, "option B");
    formatNetValue(values, 2, out);
    checkValue(out, "speed");
    formatNetValue(values, 1, out);
    checkValue(out, "network word");
    formatCapacity(values, out);
    checkValue(out, "capacity");
    // Each kind into a buffer of one of three sizes, ending where the block
    // ends; the sizes take turns from input to input.
    static const TailBlock fileBlock(64);
    static const size_t caps[] = {64, 1, 5};
    for (int kind = -1; kind <= 13; ++kind) {
        const size_t cap = caps[(static_cast<size_t>(kind + 1) + turn) % 3];
        char *fileText = reinterpret_cast<char *>(fileBlock.tail(cap));
        formatFileKind(values, kind, fileText, cap);
        check(boundedLength(fileText, cap) < cap, "file kind");
    }
}

void runLayout(PageJob &job)
{
    loadLayoutTable(job);
    for (int n = 0; n < kLayoutRowCount; ++n) {
        const LayoutRow &row = job.layoutTable.rows[n];
        check(boundedLength(row.label, kLabelSize) < kLabelSize, "label");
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

// The whole page from the loaded layout: every text within its field, the
// rows that are never shown not shown, the network shown as bit 7 says.
void runPage(PageJob &job)
{
    buildPageContent(job, job.page);
    const Page &page = job.page;
    check(page.networkShown == ((job.statusRecord()->netFlags & 0x80) ? 1 : 0), "networkShown");
    check(boundedLength(page.networkNotice, kNoticeLimit) < kNoticeLimit, "notice");
    for (int n = 0; n < kLayoutRowCount; ++n) {
        const PageRow &row = page.rows[n];
        check(boundedLength(row.label, kLabelSize) < kLabelSize, "page label");
        check(boundedLength(row.value, kRowValueSize) < kRowValueSize, "page value");
        check(row.shown == (isRowVisible(job, n) ? 1 : 0), "shown row");
        if (n == 4 || n == 9 || n == 11 || n == 14)
            check(strlen(row.label) >= kHeadingWidth, "heading label");
    }
    check(page.fileCount >= 0 && page.fileCount <= static_cast<int>(kFileEntryCount), "files");
    for (int i = 0; i < page.fileCount; ++i) {
        const PageFile &file = page.files[i];
        check(boundedLength(file.number, sizeof file.number) < sizeof file.number, "file number");
        check(boundedLength(file.name, sizeof file.name) < sizeof file.name, "file name");
        check(boundedLength(file.kind, sizeof file.kind) < sizeof file.kind, "file kind text");
    }
}

// Every string the input defines as a format, with 0 to 3 arguments (the
// count turning with the string and the input), and as row numbers.
void runTextFormat(const InputTexts &texts, const uint8_t *data, size_t size, size_t turn,
                   const CharacterRule &characters)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < size && i < 8; ++i)
        bits = bits << 8 | data[i];
    const FormatArg args[3] = {numberArg(static_cast<int64_t>(bits)), textArg("text"),
                               numberArg(static_cast<int64_t>(0 - bits))};
    for (size_t slot = 0; slot < kStringIds.size(); ++slot) {
        if (texts.text(slot) == nullptr)
            continue;
        char format[256];
        const size_t length = texts.length(slot);
        std::memcpy(format, texts.text(slot), length);
        format[length] = '\0';
        const size_t back = (slot + turn) % 4;  // where the cut falls turns too
        checkCut(characters, format, back <= length ? length - back : 0);
        char out[kValueTextSize];
        formatText(out, sizeof out, format, args, (slot + turn) % 4, characters);
        checkValue(out, "formatText");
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
    // The record, at the end of a block of exactly its own size, so that any
    // read past it is caught.
    static const TailBlock recordBlock(kStatusRecordSize);
    const size_t recordSize = size < kStatusRecordSize ? size : kStatusRecordSize;
    uint8_t *recordBytes = recordBlock.tail(recordSize);
    if (recordSize > 0)
        std::memcpy(recordBytes, data, recordSize);
    StatusRecord record;
    const bool decoded =
        decodeStatusRecord(recordSize == 0 ? nullptr : recordBytes, recordSize, &record);
    check(decoded == (recordSize == kStatusRecordSize), "short record accepted");
    if (!decoded) {
        uint8_t padded[kStatusRecordSize] = {};
        if (recordSize > 0)
            std::memcpy(padded, data, recordSize);
        check(decodeStatusRecord(padded, sizeof padded, &record), "padded record refused");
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

    // The record's first byte is reserved and never decoded: its lowest bit
    // picks a double-byte code page (the lead bytes of code page 932), else
    // its second bit UTF-8.
    static const CharacterRule singleByte;
    static const CharacterRule doubleByte = [] {
        CharacterRule rule;
        for (int b = 0x81; b <= 0xFC; ++b)
            rule.leadByte[b] = b <= 0x9F || b >= 0xE0;
        return rule;
    }();
    static const CharacterRule utf8 = [] {
        CharacterRule rule;
        rule.utf8 = true;
        return rule;
    }();
    const uint8_t choice = size > 0 ? data[0] : 0;
    const CharacterRule &characters = (choice & 1) != 0   ? doubleByte
                                      : (choice & 2) != 0 ? utf8
                                                          : singleByte;

    // The rest: model variant and strings, read in place.
    const uint8_t *rest = data + recordSize;
    const size_t restSize = size - recordSize;
    InputTexts texts(characters);
    for (size_t at = 1; at + 2 <= restSize;) {
        const size_t slot = rest[at] % kStringIds.size();
        size_t length = rest[at + 1];
        at += 2;
        if (length > restSize - at)
            length = restSize - at;
        texts.set(slot, rest + at, length);
        at += length;
    }

    PageJob job;
    job.modelVariant = restSize > 0 ? static_cast<int8_t>(rest[0]) : 0;
    job.characters = characters;
    job.texts = &texts;
    job.record = record;
    // Which of the choices the harness rotates (argument counts, buffer
    // sizes) this input gets.
    const size_t turn = restSize > 0 ? rest[restSize - 1] : 0;
    runFormatters(ValueSource{job.texts, job.characters, job.statusRecord()}, turn);
    runLayout(job);
    runPage(job);
    runTextFormat(texts, rest, restSize, turn, characters);
    return 0;
}
