// The status record: the 824-byte block the sending process hands over in a
// copy-data message. Decoding reads each field at its offset, little-endian,
// and never past the block or past a field.
#pragma once

#include <cstddef>
#include <cstdint>

enum : size_t {
    kStatusRecordSize = 824,
    kFileEntryCount = 10,
    kFileEntrySize = 65,
    kFilesOffset = 174,
};

struct FileEntry {
    char name[65];  // the 64-byte field up to its NUL, cut at the field's end
    uint8_t kind;   // 0 to 12; anything above ends the list
};

// Decoded record. Every text is terminated; a text whose NUL is missing is cut
// at the end of its field (one spare byte per buffer holds the terminator).
struct StatusRecord {
    uint32_t customDimensionB;  // offset 4, micrometres
    uint32_t customDimensionA;  // offset 8, micrometres
    uint32_t capacityBytes;     // offset 12
    char deviceName[61];        // offset 16, 60 bytes
    char row37Text[21];         // offset 76, 20 bytes (20 characters need no NUL)
    uint8_t defaultSource;      // offset 96
    uint8_t trayPaper[4];       // offsets 97 to 100, trays 1 to 4
    uint8_t auxSourcePaper;     // offset 101
    uint8_t trayFlags;          // offset 106
    uint8_t optionByteA;        // offset 107
    uint8_t flags;              // offset 108
    uint8_t optionByteB;        // offset 109
    uint8_t address1[4];        // offsets 110 to 113, as they stand: [3] is the first dotted part
    uint8_t address2[4];        // offsets 114 to 117
    uint8_t address3[4];        // offsets 118 to 121
    char netIdText[19];         // offset 122, 18 bytes
    uint8_t netFlags;           // offset 140
    char netNameText[33];       // offset 142, 32 bytes
    FileEntry files[kFileEntryCount];  // offset 174, 65 bytes each
};

// Bits of `flags`.
enum : uint8_t {
    kFlagFileList = 0x01,
    kFlagTrayStates = 0x02,
    kFlagSettingRow26 = 0x04,
    kFlagSettingRow25 = 0x08,
    kFlagInches = 0x10,
};

// Decodes `size` bytes at `data`. A null pointer or fewer than 824 bytes is
// refused: returns false and leaves `out` all zero. Bytes past 824 are ignored.
bool decodeStatusRecord(const void *data, size_t size, StatusRecord *out);

// Writes the record's 824 bytes; reserved bytes are zero and texts are padded
// with NULs to the end of their fields.
void encodeStatusRecord(const StatusRecord &record, uint8_t out[kStatusRecordSize]);

// Kinds 0 to 12 name a file's contents; any higher kind ends the file list.
enum : uint8_t { kLastFileKind = 12 };
inline bool endsFileList(uint8_t kind)
{
    return kind > kLastFileKind;
}

// Entries of the file list: 0 when `flags` bit 0 is clear, else the entries
// before the first whose kind ends the list, at most ten.
int listedFileCount(const StatusRecord &record);
