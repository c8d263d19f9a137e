#include "content/value_format.h"

#include <cstdint>
#include <cstring>

#include "content/resource_text.h"
#include "content/status_record.h"
#include "content/text_format.h"
#include "resource_ids.h"

int networkShown = 1;

namespace {

enum {
    kWordLimit = 30,       // words and formats: at most 29 characters
    kDimensionLimit = 15,  // the two dimension formats: at most 14
};

// Copies `text` into a value, cut to what the value holds.
void copyValue(char *out, size_t cap, const char *text)
{
    size_t n = 0;
    while (n + 1 < cap && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

void putWord(unsigned id, char *out, size_t cap = kValueTextSize)
{
    char word[kWordLimit];
    loadResourceString(id, word, kWordLimit);
    copyValue(out, cap, word);
}

void putFormat(unsigned id, int64_t number, char *out, size_t cap = kValueTextSize,
               int limit = kWordLimit)
{
    char format[kWordLimit];
    loadResourceString(id, format, limit);
    const FormatArg arg = numberArg(number);
    formatText(out, cap, format, &arg, 1);
}

void putDimension(unsigned id, uint32_t whole, uint32_t fraction, char *out)
{
    char format[kDimensionLimit];
    loadResourceString(id, format, kDimensionLimit);
    const FormatArg args[2] = {numberArg(whole & 0xFFFFu), numberArg(fraction & 0xFFFFu)};
    formatText(out, kValueTextSize, format, args, 2);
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

void putPaperCode(uint8_t code, char *out)
{
    if (code == 0) {
        putWord(IDS_NONE, out);
        return;
    }
    if (code == 255) {
        putWord(IDS_PAPER_SPECIAL, out);
        return;
    }
    char text[kWordLimit + 4] = "";
    const uint8_t number = code & 0x7F;
    for (const PaperWord &paper : kPaperWords) {
        if (paper.number == number) {
            loadResourceString(paper.word, text, kWordLimit);
            break;
        }
    }
    std::strcat(text, (code & 0x80) ? "(LE)" : "(SE)");
    copyValue(out, kValueTextSize, text);
}

void putCustomDimension(uint32_t micrometres, char *out)
{
    if (statusRecord->flags & kFlagInches) {
        const uint64_t thousandths = static_cast<uint64_t>(micrometres) * 1000u / 25400u;
        putDimension(IDS_INCH_FORMAT, static_cast<uint32_t>(thousandths / 1000u),
                     static_cast<uint32_t>(thousandths % 1000u / 10u), out);
    } else {
        putDimension(IDS_MM_FORMAT, micrometres / 1000u, micrometres % 1000u / 100u, out);
    }
}

}  // namespace

void formatPaperValue(int selector, char *out)
{
    out[0] = '\0';
    if (statusRecord == nullptr)
        return;
    if (selector >= 1 && selector <= 4)
        putPaperCode(statusRecord->trayPaper[selector - 1], out);
    else if (selector == 5)
        putPaperCode(statusRecord->auxSourcePaper, out);
    else if (selector == 11)
        putCustomDimension(statusRecord->customDimensionA, out);
    else if (selector == 12)
        putCustomDimension(statusRecord->customDimensionB, out);
}

void formatTrayState(int selector, char *out)
{
    out[0] = '\0';
    if (statusRecord == nullptr || selector < 0 || selector > 7)
        return;
    const int tray = selector < 4 ? selector : selector - 4;  // 0 to 3
    if (statusRecord->trayPaper[tray] == 0) {
        putWord(IDS_NONE, out);
        return;
    }
    const uint8_t trayFlags = statusRecord->trayFlags;
    if (selector < 4) {
        // Rows 15 to 18: a set bit gives the "clear" word.
        putWord((trayFlags >> tray) & 1 ? IDS_STATE_CLEAR : IDS_STATE_SET, out);
    } else if (!(statusRecord->flags & kFlagTrayStates)) {
        putWord(IDS_STATE_CLEAR, out);
    } else {
        // Rows 20 to 23: a set bit gives the "set" word.
        putWord((trayFlags >> (tray + 4)) & 1 ? IDS_STATE_SET : IDS_STATE_CLEAR, out);
    }
}

void formatFlagState(int bit, char *out)
{
    out[0] = '\0';
    if (statusRecord == nullptr || bit < 0 || bit > 7)
        return;
    putWord((statusRecord->flags >> bit) & 1 ? IDS_STATE_SET : IDS_STATE_CLEAR, out);
}

void formatOptionA(char *out)
{
    out[0] = '\0';
    if (statusRecord == nullptr)
        return;
    const uint8_t option = statusRecord->optionByteA;
    if (!(option & 0x80)) {
        putWord(IDS_STATE_CLEAR, out);
        return;
    }
    static const int kNumbers[] = {0, 1, 5, 10, 15};
    const unsigned code = option & 0x7Fu;
    putFormat(IDS_OPTION_A_FORMAT, code < 5 ? kNumbers[code] : 0, out);
}

void formatOptionB(char *out)
{
    out[0] = '\0';
    if (statusRecord == nullptr)
        return;
    static const int kNumbers[] = {10, 15, 20, 25, 60};
    const unsigned code = statusRecord->optionByteB;
    putFormat(IDS_OPTION_B_FORMAT, code < 5 ? kNumbers[code] : 0, out);
}

void formatNetValue(int selector, char *out)
{
    out[0] = '\0';
    if (statusRecord == nullptr)
        return;
    const uint8_t netFlags = statusRecord->netFlags;
    if (selector == 1) {
        networkShown = (netFlags & 0x80) ? 1 : 0;
        putWord(networkShown ? IDS_NETWORK_ON : IDS_NETWORK_OFF, out);
    } else if (selector == 2) {
        switch (netFlags & 0x03) {
        case 0: putWord(IDS_SPEED_AUTO, out); break;
        case 1: putFormat(IDS_SPEED_FORMAT, 100, out); break;
        case 2: putFormat(IDS_SPEED_FORMAT, 10, out); break;
        default: break;  // code 3: empty
        }
    }
}

void formatCapacity(char *out)
{
    out[0] = '\0';
    if (statusRecord == nullptr)
        return;
    const uint32_t bytes = statusRecord->capacityBytes;
    if (bytes == 0)
        putWord(IDS_NONE, out);
    else
        putFormat(IDS_CAPACITY_FORMAT, bytes >> 20, out);
}

void formatFileKind(int kind, char *out, size_t cap)
{
    if (out == nullptr || cap == 0)
        return;
    out[0] = '\0';
    if (cap > kValueTextSize)
        cap = kValueTextSize;
    switch (kind) {
    case 0: putFormat(IDS_FILE_KIND_FORMAT_A, 84, out, cap); break;
    case 1: putFormat(IDS_FILE_KIND_FORMAT_A, 85, out, cap); break;
    case 2: putFormat(IDS_FILE_KIND_FORMAT_B, 91, out, cap); break;
    case 3: putFormat(IDS_FILE_KIND_FORMAT_B, 92, out, cap); break;
    default:
        if (kind >= 4 && kind <= 12)
            putWord(static_cast<unsigned>(IDS_FILE_KIND_4 + kind - 4), out, cap);
        break;
    }
}
