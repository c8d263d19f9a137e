// The rendezvous of one run: the registry value through which the sending
// process finds the main window, published on the window's creation and
// withdrawn once the print question is answered or the run ends.
#pragma once

#include <windows.h>

#include "rendezvous/reg_key_win.h"
#include "rendezvous/rendezvous_names.h"

// Holds the rendezvous key from the main window's creation until the print
// question is answered or the run ends.
class Rendezvous {
public:
    // Writes `window` as the rendezvous value, leaving the key open. Failures
    // are silent.
    void publishWindow(HWND window);
    // Ends the rendezvous: closes the key and deletes it with its value.
    void withdraw();
    // The key held while the rendezvous stands.
    const RegKey &key() const { return key_; }

private:
    RegKey key_;
};

// Withdraws the Rendezvous at `rendezvous`: the form a dialog's answer calls.
void withdrawRendezvous(void *rendezvous);
