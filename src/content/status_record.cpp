#include "content/status_record.h"

#include <cstring>

namespace {

// Field offsets inside the 824-byte block. Offsets 0-3, 102-105 and 141 are
// reserved and never touched.
enum : size_t {
    kOffCustomDimensionB = 4,
    kOffCustomDimensionA = 8,
    kOffCapacityBytes = 12,
    kOffDeviceName = 16,
    kOffRow37Text = 76,
    kOffDefaultSource = 96,
    kOffTrayPaper = 97,
    kOffAuxSourcePaper = 101,
    kOffTrayFlags = 106,
    kOffOptionByteA = 107,
    kOffFlags = 108,
    kOffOptionByteB = 109,
    kOffAddress1 = 110,
    kOffAddress2 = 114,
    kOffAddress3 = 118,
    kOffNetIdText = 122,
    kOffNetFlags = 140,
    kOffNetNameText = 142,
    kFileNameSize = 64,
    kFileKindOffset = 64,
};

uint32_t readLe32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void writeLe32(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Copies a text field up to its NUL; without one the text ends with the field.
// `dst` holds fieldSize + 1 bytes.
void readText(char *dst, const uint8_t *src, size_t fieldSize)
{
    size_t n = 0;
    while (n < fieldSize && src[n] != 0) {
        dst[n] = static_cast<char>(src[n]);
        ++n;
    }
    dst[n] = '\0';
}

// Writes a text into its field, padded with NULs; a text as long as the field
// fills it without a terminator.
void writeText(uint8_t *dst, const char *src, size_t fieldSize, size_t bufferSize)
{
    size_t n = 0;
    while (n < fieldSize && n < bufferSize && src[n] != '\0') {
        dst[n] = static_cast<uint8_t>(src[n]);
        ++n;
    }
    std::memset(dst + n, 0, fieldSize - n);
}

}  // namespace

bool decodeStatusRecord(const void *data, size_t size, StatusRecord *out)
{
    if (out == nullptr)
        return false;
    std::memset(out, 0, sizeof *out);
    if (data == nullptr || size < kStatusRecordSize)
        return false;

    const uint8_t *b = static_cast<const uint8_t *>(data);
    out->customDimensionB = readLe32(b + kOffCustomDimensionB);
    out->customDimensionA = readLe32(b + kOffCustomDimensionA);
    out->capacityBytes = readLe32(b + kOffCapacityBytes);
    readText(out->deviceName, b + kOffDeviceName, sizeof out->deviceName - 1);
    readText(out->row37Text, b + kOffRow37Text, sizeof out->row37Text - 1);
    out->defaultSource = b[kOffDefaultSource];
    std::memcpy(out->trayPaper, b + kOffTrayPaper, sizeof out->trayPaper);
    out->auxSourcePaper = b[kOffAuxSourcePaper];
    out->trayFlags = b[kOffTrayFlags];
    out->optionByteA = b[kOffOptionByteA];
    out->flags = b[kOffFlags];
    out->optionByteB = b[kOffOptionByteB];
    std::memcpy(out->address1, b + kOffAddress1, sizeof out->address1);
    std::memcpy(out->address2, b + kOffAddress2, sizeof out->address2);
    std::memcpy(out->address3, b + kOffAddress3, sizeof out->address3);
    readText(out->netIdText, b + kOffNetIdText, sizeof out->netIdText - 1);
    out->netFlags = b[kOffNetFlags];
    readText(out->netNameText, b + kOffNetNameText, sizeof out->netNameText - 1);

    // The file list is read only when present, and only up to its end: the
    // entry whose kind ends the list keeps that kind and nothing else.
    if (out->flags & kFlagFileList) {
        for (size_t i = 0; i < kFileEntryCount; ++i) {
            const uint8_t *entry = b + kFilesOffset + kFileEntrySize * i;
            FileEntry &file = out->files[i];
            file.kind = entry[kFileKindOffset];
            if (endsFileList(file.kind))
                break;
            readText(file.name, entry, kFileNameSize);
        }
    }
    return true;
}

void encodeStatusRecord(const StatusRecord &record, uint8_t out[kStatusRecordSize])
{
    std::memset(out, 0, kStatusRecordSize);
    writeLe32(out + kOffCustomDimensionB, record.customDimensionB);
    writeLe32(out + kOffCustomDimensionA, record.customDimensionA);
    writeLe32(out + kOffCapacityBytes, record.capacityBytes);
    writeText(out + kOffDeviceName, record.deviceName, 60, sizeof record.deviceName);
    writeText(out + kOffRow37Text, record.row37Text, 20, sizeof record.row37Text);
    out[kOffDefaultSource] = record.defaultSource;
    std::memcpy(out + kOffTrayPaper, record.trayPaper, sizeof record.trayPaper);
    out[kOffAuxSourcePaper] = record.auxSourcePaper;
    out[kOffTrayFlags] = record.trayFlags;
    out[kOffOptionByteA] = record.optionByteA;
    out[kOffFlags] = record.flags;
    out[kOffOptionByteB] = record.optionByteB;
    std::memcpy(out + kOffAddress1, record.address1, sizeof record.address1);
    std::memcpy(out + kOffAddress2, record.address2, sizeof record.address2);
    std::memcpy(out + kOffAddress3, record.address3, sizeof record.address3);
    writeText(out + kOffNetIdText, record.netIdText, 18, sizeof record.netIdText);
    out[kOffNetFlags] = record.netFlags;
    writeText(out + kOffNetNameText, record.netNameText, 32, sizeof record.netNameText);
    for (size_t i = 0; i < kFileEntryCount; ++i) {
        uint8_t *entry = out + kFilesOffset + kFileEntrySize * i;
        writeText(entry, record.files[i].name, kFileNameSize, sizeof record.files[i].name);
        entry[kFileKindOffset] = record.files[i].kind;
    }
}

int listedFileCount(const StatusRecord &record)
{
    if (!(record.flags & kFlagFileList))
        return 0;
    int count = 0;
    while (count < static_cast<int>(kFileEntryCount) && !endsFileList(record.files[count].kind))
        ++count;
    return count;
}
