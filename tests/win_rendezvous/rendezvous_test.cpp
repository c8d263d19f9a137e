#include "rendezvous/rendezvous_win.h"

#include <gtest/gtest.h>

#include "../win_common/wine_helpers.h"

namespace {

// The rendezvous itself, on the real key.
TEST(RendezvousTest, PublishingReusesTheKeyAndOverwritesTheHandle)
{
    RegKey::deleteKey(HKEY_CURRENT_USER, kRendezvousKeyPath);

    Rendezvous rendezvous;
    rendezvous.publishWindow(reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234)));
    EXPECT_NE(rendezvous.key().hkey(), nullptr);
    DWORD value = 0;
    ASSERT_TRUE(readDword(HKEY_CURRENT_USER, kRendezvousKeyPath, kRendezvousValueName, &value));
    EXPECT_EQ(value, 0x1234u);

    // A key left over from an earlier run is reused. A 64-bit handle keeps its
    // low 32 bits, which are all that a window handle carries.
    const UINT_PTR handle =
        sizeof(UINT_PTR) == 8 ? static_cast<UINT_PTR>(~0xFFFFFFFFull) | 0x80005678u : 0x80005678u;
    rendezvous.publishWindow(reinterpret_cast<HWND>(handle));
    ASSERT_TRUE(readDword(HKEY_CURRENT_USER, kRendezvousKeyPath, kRendezvousValueName, &value));
    EXPECT_EQ(value, 0x80005678u);

    // What the print question has the job do once it is answered.
    rendezvous.withdraw();
    EXPECT_EQ(rendezvous.key().hkey(), nullptr);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kRendezvousKeyPath));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, "Software"));
}

}  // namespace
