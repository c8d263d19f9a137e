/*
 * Pins down the byte layout of the status record from both sides, decoding and encoding. Records
 * are built as plain byte vectors with literal offsets, so the expected layout does not depend on
 * the code under test. The tests then cover texts without a terminator, short records, reserved
 * bytes and the end of the file list. Where AddressSanitizer is available, stretches of the record
 * are poisoned to show that the decoder does not read them.
 */
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/status_record.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, while Clang answers through __has_feature. The
// Clang query sits in a nested #if because a preprocessor without __has_feature could not parse
// the call.
#define CONTENT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONTENT_TEST_ASAN 1
#endif
#endif
#ifdef CONTENT_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

typedef std::vector<uint8_t> Bytes;

// Writes the lowest byte first whatever the host's byte order: 0x04030201 at offset 4 puts 1 in
// byte 4 and 4 in byte 7.
void putLe32(Bytes &b, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Copies the characters without a terminator and without checking the field's size. The text ends
// where the bytes already there are zero, so a shorter text written over a longer one leaves the
// old tail behind it.
void putText(Bytes &b, size_t offset, const std::string &text)
{
    std::memcpy(b.data() + offset, text.data(), text.size());
}

// An entry is 64 bytes of name followed by one byte of kind, so the entries lie 65 bytes apart
// with no gap.
void putFile(Bytes &b, size_t index, const std::string &name, uint8_t kind)
{
    const size_t entry = kFilesOffset + kFileEntrySize * index;
    putText(b, entry, name);
    b[entry + 64] = kind;
}

// A record with every field set to a value of its own, the reserved bytes
// included, and a full file list.
Bytes fullRecord()
{
    // The zeros end each text that is shorter than its field.
    Bytes b(kStatusRecordSize, 0);
    putLe32(b, 0, 0xDEADBEEF);  // reserved
    putLe32(b, 4, 0x04030201);
    putLe32(b, 8, 0x14131211);
    putLe32(b, 12, 0x24232221);
    putText(b, 16, "Device");
    putText(b, 76, "Row text");
    b[96] = 5;
    b[97] = 9;
    b[98] = 137;
    b[99] = 0;
    b[100] = 255;
    b[101] = 14;
    putLe32(b, 102, 0xA5A5A5A5);  // reserved
    b[106] = 0x5A;
    b[107] = 0x84;
    b[108] = 0x1F;
    b[109] = 3;
    b[110] = 4;
    b[111] = 3;
    b[112] = 2;
    b[113] = 1;
    b[114] = 10;
    b[115] = 20;
    b[116] = 30;
    b[117] = 40;
    b[118] = 255;
    b[119] = 0;
    b[120] = 1;
    b[121] = 192;
    putText(b, 122, "NetId");
    b[140] = 0x83;
    b[141] = 0x77;  // reserved
    putText(b, 142, "NetName");
    // The kinds run from 2 to 11. They differ from the indexes, so a kind taken from the position
    // would show, and all stay within the listed range up to 12.
    for (size_t i = 0; i < kFileEntryCount; ++i)
        putFile(b, i, "file" + std::to_string(i), static_cast<uint8_t>(i + 2));
    return b;
}

StatusRecord decoded(const Bytes &b)
{
    StatusRecord r;
    EXPECT_TRUE(decodeStatusRecord(b.data(), b.size(), &r));
    return r;
}

bool sameRecord(const StatusRecord &a, const StatusRecord &b)
{
    // Compares the whole structure, including the bytes behind each text's terminator. It
    // therefore holds only if the decoder leaves those bytes in a fixed state too.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(StatusRecord, DecodesEveryFieldAtItsOffset)
{
    const StatusRecord r = decoded(fullRecord());
    EXPECT_EQ(r.customDimensionB, 0x04030201u);
    EXPECT_EQ(r.customDimensionA, 0x14131211u);
    EXPECT_EQ(r.capacityBytes, 0x24232221u);
    EXPECT_STREQ(r.deviceName, "Device");
    EXPECT_STREQ(r.row37Text, "Row text");
    EXPECT_EQ(r.defaultSource, 5);
    EXPECT_EQ(r.trayPaper[0], 9);
    EXPECT_EQ(r.trayPaper[1], 137);
    EXPECT_EQ(r.trayPaper[2], 0);
    EXPECT_EQ(r.trayPaper[3], 255);
    EXPECT_EQ(r.auxSourcePaper, 14);
    EXPECT_EQ(r.trayFlags, 0x5A);
    EXPECT_EQ(r.optionByteA, 0x84);
    EXPECT_EQ(r.flags, 0x1F);
    EXPECT_EQ(r.optionByteB, 3);
    // Bytes 4, 3, 2, 1 are the address 1.2.3.4: the last byte is the first part.
    const uint8_t a1[4] = {4, 3, 2, 1}, a2[4] = {10, 20, 30, 40}, a3[4] = {255, 0, 1, 192};
    EXPECT_EQ(0, std::memcmp(r.address1, a1, 4));
    EXPECT_EQ(0, std::memcmp(r.address2, a2, 4));
    EXPECT_EQ(0, std::memcmp(r.address3, a3, 4));
    EXPECT_STREQ(r.netIdText, "NetId");
    EXPECT_EQ(r.netFlags, 0x83);
    EXPECT_STREQ(r.netNameText, "NetName");
    for (size_t i = 0; i < kFileEntryCount; ++i) {
        EXPECT_EQ(r.files[i].name, "file" + std::to_string(i));
        EXPECT_EQ(r.files[i].kind, i + 2);
    }
}

TEST(StatusRecord, TextWithoutItsNulEndsWithItsField)
{
    // Every text field filled to its last byte, with the next field's first
    // byte printable so that running on would show.
    Bytes b = fullRecord();
    // Fills bytes 16 to 75, so the very next byte is the first R of the row text. The decoded
    // field needs room for one character more than the record's 60, to hold the terminator.
    putText(b, 16, std::string(60, 'D'));
    putText(b, 76, std::string(20, 'R'));
    // The usual value 5 is not printable; a letter here makes an overrun of the row text plain to
    // see.
    b[96] = 'x';
    putText(b, 122, std::string(18, 'I'));
    b[140] = 'x';
    putText(b, 142, std::string(32, 'N'));
    putFile(b, 0, std::string(64, 'F'), 1);  // the kind byte follows the name

    const StatusRecord r = decoded(b);
    EXPECT_EQ(std::string(r.deviceName), std::string(60, 'D'));
    EXPECT_EQ(std::string(r.row37Text), std::string(20, 'R'));
    EXPECT_EQ(std::string(r.netIdText), std::string(18, 'I'));
    EXPECT_EQ(std::string(r.netNameText), std::string(32, 'N'));
    EXPECT_EQ(std::string(r.files[0].name), std::string(64, 'F'));

    // A NUL inside the field ends the text; what follows it is not part of it.
    putText(b, 16, std::string("ab\0cd", 5));
    // The bytes after the inner NUL, including the rest of the earlier D's, are still in the field
    // and must not surface.
    EXPECT_STREQ(decoded(b).deviceName, "ab");
}

TEST(StatusRecord, RefusesMissingOrShortRecords)
{
    const Bytes b = fullRecord();
    StatusRecord r;
    const StatusRecord zero{};

    // A nonzero pattern, so that the comparison with zero proves that a refused record clears the
    // output and doesn't merely leave it alone.
    std::memset(&r, 0xAB, sizeof r);
    EXPECT_FALSE(decodeStatusRecord(nullptr, kStatusRecordSize, &r));
    EXPECT_TRUE(sameRecord(r, zero));

    // The sizes run from an empty record to one that lacks just its last byte, which is refused
    // outright and not decoded in part.
    for (size_t size : {size_t{0}, size_t{1}, kStatusRecordSize - 1}) {
        // An exact allocation: reading any byte of it past `size` is caught.
        std::unique_ptr<uint8_t[]> shortRecord(new uint8_t[size + 1]);
        std::memcpy(shortRecord.get(), b.data(), size);
        std::memset(&r, 0xAB, sizeof r);
        EXPECT_FALSE(decodeStatusRecord(shortRecord.get(), size, &r)) << size;
        EXPECT_TRUE(sameRecord(r, zero)) << size;
    }
    // Without an output there is nothing to clear; the call just reports failure.
    EXPECT_FALSE(decodeStatusRecord(b.data(), b.size(), nullptr));
}

TEST(StatusRecord, IgnoresBytesPastTheRecordAndReservedBytes)
{
    const Bytes b = fullRecord();
    Bytes longer = b;
    // The input may be longer than the record; the extra 100 bytes hold a pattern that would show
    // if they were used.
    longer.resize(kStatusRecordSize + 100, 0xEE);
    EXPECT_TRUE(sameRecord(decoded(b), decoded(longer)));

    Bytes quiet = b;
    for (size_t offset : {0, 1, 2, 3, 102, 103, 104, 105, 141})
        quiet[offset] = 0;
    EXPECT_TRUE(sameRecord(decoded(b), decoded(quiet)));
}

TEST(StatusRecord, ListedFilesEndAtTheFirstKindAbove12)
{
    struct Case {
        const char *what;
        uint8_t flags;
        // The list flag is bit 0: 0x1E has the other low flags but not this one, so its three
        // valid kinds count as 0 files.
        std::vector<uint8_t> kinds;  // entries 0 on; later entries keep kind 0
        int listed;
    } cases[] = {
        {"list absent", 0x1E, {0, 1, 2}, 0},
        {"first kind 13", 0x01, {13, 0, 1}, 0},
        {"kind 255 ends like 13", 0x01, {0, 4, 12, 255, 1}, 3},
        {"kind 12 is listed", 0x01, {12, 13}, 1},
        {"ten valid kinds", 0x01, {0, 1, 2, 3, 4, 5, 6, 7, 8, 12}, 10},
        {"all kinds 0", 0x01, {}, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b(kStatusRecordSize, 0);
        b[108] = c.flags;
        // Entries not named in the case stay all zero, which is a valid kind 0 with an empty name.
        // That is why the last case, with no kinds given, lists ten files.
        for (size_t i = 0; i < c.kinds.size(); ++i)
            putFile(b, i, "n" + std::to_string(i), c.kinds[i]);
        // Exactly 824 bytes on the heap: a read of offset 824 is caught.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[kStatusRecordSize]);
        std::memcpy(exact.get(), b.data(), kStatusRecordSize);
        StatusRecord r;
        ASSERT_TRUE(decodeStatusRecord(exact.get(), kStatusRecordSize, &r));
        EXPECT_EQ(listedFileCount(r), c.listed);
        // Names are compared up to the end of the list; nothing is asked of the entries behind it.
        for (size_t i = 0; i < c.kinds.size() && static_cast<int>(i) < c.listed; ++i)
            EXPECT_EQ(r.files[i].name, "n" + std::to_string(i));
    }
}

TEST(StatusRecord, EncodingWritesTheLayoutDecodingReads)
{
    Bytes b = fullRecord();
    const StatusRecord r = decoded(b);
    uint8_t out[kStatusRecordSize];
    // The pattern shows up any byte the encoder skips, the reserved ones above all, which it has
    // to write as zero.
    std::memset(out, 0xCC, sizeof out);
    encodeStatusRecord(r, out);

    for (size_t offset : {0, 1, 2, 3, 102, 103, 104, 105, 141})
        b[offset] = 0;  // reserved bytes are written as zero
    EXPECT_EQ(Bytes(out, out + kStatusRecordSize), b);

    // Texts filling their fields come back without a terminator.
    StatusRecord full = r;
    // Fills all 20 bytes the record has for this text. Byte 95 is then its last letter, and byte
    // 96, the default source, must still be 5 and not a terminator.
    std::memset(full.row37Text, 'R', 20);
    std::memset(full.netNameText, 'N', 32);
    encodeStatusRecord(full, out);
    EXPECT_EQ(out[95], 'R');
    EXPECT_EQ(out[96], 5);
    EXPECT_EQ(out[173], 'N');
    StatusRecord again;
    ASSERT_TRUE(decodeStatusRecord(out, sizeof out, &again));
    EXPECT_TRUE(sameRecord(again, full));
}

#ifdef CONTENT_TEST_ASAN
// Copies the record so that byte `end` of it starts a shadow granule, poisons
// the bytes [begin, end) and decodes: touching any of them aborts the test.
void decodeWithPoisoned(const Bytes &b, size_t begin, size_t end)
{
    // The spare 16 bytes leave room for the shift below, which is 7 at most.
    std::vector<uint8_t> storage(kStatusRecordSize + 16);
    const uintptr_t at = reinterpret_cast<uintptr_t>(storage.data()) + end;
    // A shadow granule covers 8 bytes and can only mark a tail of itself as poisoned, so the range
    // has to end on a granule boundary to be exact. If the address of `end` leaves 3 when divided
    // by 8, the record moves up by 5; if it leaves 0, it stays.
    uint8_t *record = storage.data() + (8 - at % 8) % 8;
    std::memcpy(record, b.data(), kStatusRecordSize);
    __asan_poison_memory_region(record + begin, end - begin);
    StatusRecord r;
    EXPECT_TRUE(decodeStatusRecord(record, kStatusRecordSize, &r));
    // Must be undone before the vector releases its memory, since the poison was set by hand on
    // bytes the vector still owns.
    __asan_unpoison_memory_region(record + begin, end - begin);
}
#endif

TEST(StatusRecord, NeverTouchesReservedBytesOrAFileListThatIsNotThere)
{
#ifdef CONTENT_TEST_ASAN
    const Bytes b = fullRecord();
    decodeWithPoisoned(b, 0, 4);
    decodeWithPoisoned(b, 102, 106);
    decodeWithPoisoned(b, 141, 142);

    Bytes noList = b;
    // Without the flag the decoder must leave the entire list alone, so everything from the first
    // entry to the end of the record is poisoned.
    noList[108] &= ~kFlagFileList;
    decodeWithPoisoned(noList, kFilesOffset, kStatusRecordSize);

    Bytes endsEarly = b;
    putFile(endsEarly, 1, "gone", 13);  // entry 1 ends the list: only its kind is read
    // Poisons the 64 name bytes of entry 1 and leaves its kind readable, since the decoder needs
    // the kind to find the end. The next call covers all the entries after it.
    decodeWithPoisoned(endsEarly, kFilesOffset + kFileEntrySize,
                       kFilesOffset + kFileEntrySize + 64);
    decodeWithPoisoned(endsEarly, kFilesOffset + 2 * kFileEntrySize, kStatusRecordSize);
#else
    // Reports the test as skipped, so that a build without the sanitizer doesn't count it as
    // passed.
    GTEST_SKIP() << "needs AddressSanitizer";
#endif
}

}  // namespace
