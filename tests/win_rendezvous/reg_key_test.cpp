/*
 * Exercises RegKey against the real registry, below one test key of the current user. The fixture
 * builds that key and a subkey anew for each test and removes the whole tree afterwards, so tests
 * do not see each other's values. The calls answer 1 for success and 0 for failure, and written
 * values are read back through functions outside RegKey.
 */
#include "rendezvous/reg_key_win.h"

#include <gtest/gtest.h>

#include "../win_common/wine_helpers.h"

namespace {

const char kTestKey[] = "Software\\TQ5CfgRegKeyTest";
const char kOtherKey[] = "Software\\TQ5CfgRegKeyTest\\Other";

class RegKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an interrupted run may have left. The result is ignored because the key is
        // normally absent.
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey);
        ASSERT_EQ(RegKey::createKey(HKEY_CURRENT_USER, kTestKey, nullptr), 1);
        ASSERT_EQ(RegKey::createKey(HKEY_CURRENT_USER, kOtherKey, "class"), 1);
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kTestKey); }
};

TEST_F(RegKeyTest, OpenClosesTheKeyItHolds)
{
    RegKey key;
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, kTestKey), 1);
    HKEY first = key.hkey();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, kOtherKey), 1);
    // The first handle is gone: either its number was given out again or it
    // no longer names a key.
    if (key.hkey() != first) {
        EXPECT_EQ(RegQueryInfoKeyA(first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr),
                  ERROR_INVALID_HANDLE);
    }

    // A failed open leaves no key held, not the earlier one.
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, "Software\\TQ5CfgRegKeyTest\\Missing"), 0);
    EXPECT_EQ(key.hkey(), nullptr);
    EXPECT_EQ(key.close(), 0);
}

TEST_F(RegKeyTest, CloseReportsWhetherAKeyWasHeld)
{
    RegKey key;
    EXPECT_EQ(key.close(), 0);
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, kTestKey), 1);
    EXPECT_EQ(key.close(), 1);
    EXPECT_EQ(key.hkey(), nullptr);
    EXPECT_EQ(key.close(), 0);
}

TEST_F(RegKeyTest, WritesWithoutAKeyTouchNothing)
{
    RegKey key;
    // An arbitrary mark: still finding 77 afterwards proves that setDword without an open key
    // leaves the caller's error variable alone.
    DWORD error = 77;
    DWORD value = 5;
    EXPECT_EQ(key.setDword("HWND", value, &error), 0);
    EXPECT_EQ(error, 77u);
    EXPECT_EQ(key.valueSize, 0u);
    EXPECT_EQ(key.setValue("HWND", &value, REG_DWORD, sizeof value), 0);
    DWORD read = 0;
    EXPECT_FALSE(readDword(HKEY_CURRENT_USER, kTestKey, "HWND", &read));
}

TEST_F(RegKeyTest, SetDwordWritesFourLittleEndianBytes)
{
    RegKey key;
    ASSERT_EQ(key.open(HKEY_CURRENT_USER, kTestKey), 1);
    DWORD error = 77;
    EXPECT_EQ(key.setDword("HWND", 0x12345678, &error), 1);
    EXPECT_EQ(key.valueSize, 4u);
    EXPECT_EQ(error, key.lastError);

    BYTE bytes[8] = {};
    // The buffer is larger than a DWORD, so a value stored too long shows up in size instead of
    // failing the read.
    DWORD type = 0, size = sizeof bytes;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, kTestKey, "HWND", RRF_RT_ANY, &type, bytes, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    ASSERT_EQ(size, 4u);
    // 0x12345678 is stored as 78 56 34 12, so the first and last bytes are enough to settle the
    // order.
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
}

TEST_F(RegKeyTest, DestructorClosesButNeverDeletes)
{
    {
        // The inner block ends the object's life before the value is looked up again.
        RegKey key;
        ASSERT_EQ(key.open(HKEY_CURRENT_USER, kTestKey), 1);
        ASSERT_EQ(key.setDword("HWND", 1), 1);
    }
    DWORD value = 0;
    EXPECT_TRUE(readDword(HKEY_CURRENT_USER, kTestKey, "HWND", &value));
}

TEST_F(RegKeyTest, CreateAndDeleteReportFailures)
{
    EXPECT_EQ(RegKey::createKey(nullptr, "Software\\TQ5CfgRegKeyTest\\X", nullptr), 0);
    EXPECT_EQ(RegKey::deleteKey(HKEY_CURRENT_USER, "Software\\TQ5CfgRegKeyTest\\Missing"), 0);
    // Deleting the subkey must leave its parent in place, which the last two checks confirm.
    EXPECT_EQ(RegKey::deleteKey(HKEY_CURRENT_USER, kOtherKey), 1);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kOtherKey));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kTestKey));
}

}  // namespace
