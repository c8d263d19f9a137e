#include "content/value_format.h"

#include <cstdint>
#include <cstring>

#include "content/page_words.h"
#include "content/resource_text.h"
#include "content/status_record.h"
#include "content/text_format.h"
#include "resource_ids.h"

namespace {

void putWord(const ValueSource &source, unsigned id, char *out, size_t cap = kValueTextSize)
{
    char word[kWordLimit];
    loadResourceString(source.texts, id, word);
    copyText(out, cap, word, sizeof word, source.characters);
}

void putFormat(const ValueSource &source, unsigned id, int64_t number, char *out,
               size_t cap = kValueTextSize)
{
    char format[kWordLimit];
    loadResourceString(source.texts, id, format);
    const FormatArg arg = numberArg(number);
    formatText(out, cap, format, &arg, 1, source.characters);
}

void putDimension(const ValueSource &source, unsigned id, uint32_t whole, uint32_t fraction,
                  char *out)
{
    char format[kDimensionFormatLimit];
    loadResourceString(source.texts, id, format);
    const FormatArg args[2] = {numberArg(whole & 0xFFFFu), numberArg(fraction & 0xFFFFu)};
    formatText(out, kValueTextSize, format, args, 2, source.characters);
}

struct PaperWord {
    uint8_t number;
    uint16_t word;
};

const PaperWord kPaperWords[] = {
    {1, 6534},  {5, 6535},  {6, 6536},  {7, 6537},  {8, 6538},  {9, 6539},  {11, 6540},
    {12, 6541}, {13, 6542}, {14, 6561}, {15, 6543}, {16, 6545}, {17, 6546}, {18, 6547},
    {20, 6548}, {27, 6549}, {28, 6550}, {31, 6551}, {37, 6552}, {43, 6553}, {69, 6554},
    {70, 6555}, {88, 6556}, {92, 6557}, {93, 6558},
};

}  // namespace

unsigned paperWordFor(int number)
{
    for (const PaperWord &paper : kPaperWords)
        if (paper.number == number)
            return paper.word;
    return 0;
}

namespace {

void putPaperCode(const ValueSource &source, uint8_t code, char *out)
{
    if (code == 0) {
        putWord(source, IDS_NONE, out);
        return;
    }
    if (code == 255) {
        putWord(source, IDS_PAPER_SPECIAL, out);
        return;
    }
    // The word and its suffix, each read with the words' limit, then cut to
    // the value together.
    char text[2 * kWordLimit] = "";
    const unsigned word = paperWordFor(code & 0x7F);
    if (word != 0)
        loadResourceString(source.texts, word, text, kWordLimit);
    char suffix[kWordLimit];
    loadPageWord(source.texts, (code & 0x80) ? IDS_PAPER_SUFFIX_LE : IDS_PAPER_SUFFIX_SE, suffix);
    std::strcat(text, suffix);
    copyText(out, kValueTextSize, text, sizeof text, source.characters);
}

void putCustomDimension(const ValueSource &source, uint32_t micrometres, char *out)
{
    if (source.record->flags & kFlagInches) {
        const uint64_t thousandths = static_cast<uint64_t>(micrometres) * 1000u / 25400u;
        putDimension(source, IDS_INCH_FORMAT, static_cast<uint32_t>(thousandths / 1000u),
                     static_cast<uint32_t>(thousandths % 1000u / 10u), out);
    } else {
        putDimension(source, IDS_MM_FORMAT, micrometres / 1000u, micrometres % 1000u / 100u, out);
    }
}

}  // namespace

void formatPaperValue(const ValueSource &source, int selector, char *out)
{
    out[0] = '\0';
    const StatusRecord *record = source.record;
    if (record == nullptr)
        return;
    if (selector >= 1 && selector <= 4)
        putPaperCode(source, record->trayPaper[selector - 1], out);
    else if (selector == 5)
        putPaperCode(source, record->auxSourcePaper, out);
    else if (selector == 11)
        putCustomDimension(source, record->customDimensionA, out);
    else if (selector == 12)
        putCustomDimension(source, record->customDimensionB, out);
}

void formatTrayState(const ValueSource &source, int selector, char *out)
{
    out[0] = '\0';
    const StatusRecord *record = source.record;
    if (record == nullptr || selector < 0 || selector > 7)
        return;
    const int tray = selector < 4 ? selector : selector - 4;  // 0 to 3
    if (record->trayPaper[tray] == 0) {
        putWord(source, IDS_NONE, out);
        return;
    }
    const uint8_t trayFlags = record->trayFlags;
    if (selector < 4) {
        // Rows 15 to 18: a set bit gives the "clear" word.
        putWord(source, (trayFlags >> tray) & 1 ? IDS_STATE_CLEAR : IDS_STATE_SET, out);
    } else if (!(record->flags & kFlagTrayStates)) {
        putWord(source, IDS_STATE_CLEAR, out);
    } else {
        // Rows 20 to 23: a set bit gives the "set" word.
        putWord(source, (trayFlags >> (tray + 4)) & 1 ? IDS_STATE_SET : IDS_STATE_CLEAR, out);
    }
}

void formatFlagState(const ValueSource &source, int bit, char *out)
{
    out[0] = '\0';
    if (source.record == nullptr || bit < 0 || bit > 7)
        return;
    putWord(source, (source.record->flags >> bit) & 1 ? IDS_STATE_SET : IDS_STATE_CLEAR, out);
}

void formatOptionA(const ValueSource &source, char *out)
{
    out[0] = '\0';
    if (source.record == nullptr)
        return;
    const uint8_t option = source.record->optionByteA;
    if (!(option & 0x80)) {
        putWord(source, IDS_STATE_CLEAR, out);
        return;
    }
    static const int kNumbers[] = {0, 1, 5, 10, 15};
    const unsigned code = option & 0x7Fu;
    putFormat(source, IDS_OPTION_A_FORMAT, code < 5 ? kNumbers[code] : 0, out);
}

void formatOptionB(const ValueSource &source, char *out)
{
    out[0] = '\0';
    if (source.record == nullptr)
        return;
    static const int kNumbers[] = {10, 15, 20, 25, 60};
    const unsigned code = source.record->optionByteB;
    putFormat(source, IDS_OPTION_B_FORMAT, code < 5 ? kNumbers[code] : 0, out);
}

void formatNetValue(const ValueSource &source, int selector, char *out)
{
    out[0] = '\0';
    if (source.record == nullptr)
        return;
    const uint8_t netFlags = source.record->netFlags;
    if (selector == 1) {
        putWord(source, (netFlags & 0x80) ? IDS_NETWORK_ON : IDS_NETWORK_OFF, out);
    } else if (selector == 2) {
        switch (netFlags & 0x03) {
        case 0: putWord(source, IDS_SPEED_AUTO, out); break;
        case 1: putFormat(source, IDS_SPEED_FORMAT, 100, out); break;
        case 2: putFormat(source, IDS_SPEED_FORMAT, 10, out); break;
        default: break;  // code 3: empty
        }
    }
}

void formatCapacity(const ValueSource &source, char *out)
{
    out[0] = '\0';
    if (source.record == nullptr)
        return;
    const uint32_t bytes = source.record->capacityBytes;
    if (bytes == 0)
        putWord(source, IDS_NONE, out);
    else
        putFormat(source, IDS_CAPACITY_FORMAT, bytes >> 20, out);
}

void formatFileKind(const ValueSource &source, int kind, char *out, size_t cap)
{
    if (out == nullptr || cap == 0)
        return;
    out[0] = '\0';
    if (cap > kValueTextSize)
        cap = kValueTextSize;
    switch (kind) {
    case 0: putFormat(source, IDS_FILE_KIND_FORMAT_A, 84, out, cap); break;
    case 1: putFormat(source, IDS_FILE_KIND_FORMAT_A, 85, out, cap); break;
    case 2: putFormat(source, IDS_FILE_KIND_FORMAT_B, 91, out, cap); break;
    case 3: putFormat(source, IDS_FILE_KIND_FORMAT_B, 92, out, cap); break;
    default:
        if (kind >= 4 && kind <= 12)
            putWord(source, static_cast<unsigned>(IDS_FILE_KIND_4 + kind - 4), out, cap);
        break;
    }
}
