// A registry key held open, the form in which the utility holds the key
// through which the sending process finds its main window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "win32/owner_win.h"

// Holds one open registry key. Operations return 1 for success, 0 for
// failure; on an object that holds no key they do nothing and return 0.
// The key held is released by its owner: closed, never deleted, when the
// object ends.
struct RegKey {
    DWORD lastError = 0;  // thread's last-error code after a failed open or a value write
    DWORD valueSize = 0;  // byte size of the value last written by setDword (4)

    // The key held, or null.
    HKEY hkey() const { return held_ ? held_->get() : nullptr; }

    // Closes any key held, then opens `subkey` of `parent` with full access.
    int32_t open(HKEY parent, const char *subkey);
    // Releases the key; hkey() is null afterwards. Returns whether a key was
    // held.
    int32_t close();
    // Writes a REG_DWORD; stores lastError through `error` when given.
    int32_t setDword(const char *name, DWORD value, DWORD *error = nullptr);
    int32_t setValue(const char *name, const void *data, DWORD type, DWORD size);

    // Creates the key, or opens it when it exists, and closes it again.
    static int32_t createKey(HKEY parent, const char *subkey, const char *className);
    // Deletes the key with its values; the parent stays.
    static int32_t deleteKey(HKEY parent, const char *subkey);

private:
    std::optional<Owner<HKEY, LONG(WINAPI *)(HKEY)>> held_;
};
