#include "rendezvous/rendezvous_win.h"

void Rendezvous::publishWindow(HWND window)
{
    RegKey::createKey(HKEY_CURRENT_USER, kRendezvousKeyPath, nullptr);
    key_.open(HKEY_CURRENT_USER, kRendezvousKeyPath);
    // Window handles are 32-bit significant in 64-bit processes too.
    key_.setDword(kRendezvousValueName, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window)));
}

void Rendezvous::withdraw()
{
    key_.close();
    RegKey::deleteKey(HKEY_CURRENT_USER, kRendezvousKeyPath);
}

void withdrawRendezvous(void *rendezvous)
{
    static_cast<Rendezvous *>(rendezvous)->withdraw();
}
