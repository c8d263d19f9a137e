// The registry key through which the sending process finds the main window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "rendezvous/rendezvous_names.h"

// Holds one open registry key. Operations return 1 for success, 0 for
// failure; on an object that holds no key they do nothing and return 0.
struct RegKey {
    HKEY hkey;        // the key held, or null
    DWORD lastError;  // thread's last-error code after a failed open or a value write
    DWORD valueSize;  // byte size of the value last written by setDword (4)

    RegKey();
    ~RegKey();  // closes a key still held; never deletes it
    RegKey(const RegKey &) = delete;
    RegKey &operator=(const RegKey &) = delete;

    // Closes any key held, then opens `subkey` of `parent` with full access.
    int32_t open(HKEY parent, const char *subkey);
    // Releases the key; hkey is null afterwards whatever the outcome.
    int32_t close();
    // Writes a REG_DWORD; stores lastError through `error` when given.
    int32_t setDword(const char *name, DWORD value, DWORD *error = nullptr);
    int32_t setValue(const char *name, const void *data, DWORD type, DWORD size);

    // Creates the key, or opens it when it exists, and closes it again.
    static int32_t createKey(HKEY parent, const char *subkey, const char *className);
    // Deletes the key with its values; the parent stays.
    static int32_t deleteKey(HKEY parent, const char *subkey);
};

// The rendezvous of one run: it holds the rendezvous key from the main
// window's creation until the print question is answered or the run ends.
class Rendezvous {
public:
    // Writes `window` as the rendezvous value, leaving the key open. Failures
    // are silent.
    void publish(HWND window);
    // Ends the rendezvous: closes the key and deletes it with its value.
    void withdraw();
    // The key held while the rendezvous stands.
    const RegKey &key() const { return key_; }

private:
    RegKey key_;
};

// Withdraws the Rendezvous at `rendezvous`: the form a dialog's answer calls.
void withdrawRendezvous(void *rendezvous);
