#include "rendezvous/reg_key_win.h"

RegKey::RegKey() : hkey(nullptr), lastError(0), valueSize(0) {}

RegKey::~RegKey()
{
    close();
}

int32_t RegKey::open(HKEY parent, const char *subkey)
{
    close();
    if (RegOpenKeyExA(parent, subkey, 0, KEY_ALL_ACCESS, &hkey) != ERROR_SUCCESS) {
        hkey = nullptr;
        lastError = GetLastError();
        return 0;
    }
    return 1;
}

int32_t RegKey::close()
{
    if (hkey == nullptr)
        return 0;
    const LONG status = RegCloseKey(hkey);
    hkey = nullptr;
    return status == ERROR_SUCCESS ? 1 : 0;
}

int32_t RegKey::setDword(const char *name, DWORD value, DWORD *error)
{
    if (hkey == nullptr)
        return 0;
    valueSize = sizeof value;
    const int32_t written = setValue(name, &value, REG_DWORD, valueSize);
    if (error != nullptr)
        *error = lastError;
    return written;
}

int32_t RegKey::setValue(const char *name, const void *data, DWORD type, DWORD size)
{
    if (hkey == nullptr)
        return 0;
    const LONG status = RegSetValueExA(hkey, name, 0, type, static_cast<const BYTE *>(data), size);
    lastError = GetLastError();
    return status == ERROR_SUCCESS ? 1 : 0;
}

int32_t RegKey::createKey(HKEY parent, const char *subkey, const char *className)
{
    HKEY created = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(parent, subkey, 0, const_cast<char *>(className), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &created, &disposition) != ERROR_SUCCESS)
        return 0;
    RegCloseKey(created);
    return 1;
}

int32_t RegKey::deleteKey(HKEY parent, const char *subkey)
{
    return RegDeleteKeyA(parent, subkey) == ERROR_SUCCESS ? 1 : 0;
}

void Rendezvous::publish(HWND window)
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
