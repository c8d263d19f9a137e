#include "rendezvous/reg_key_win.h"

int32_t RegKey::open(HKEY parent, const char *subkey)
{
    close();
    HKEY opened = nullptr;
    if (RegOpenKeyExA(parent, subkey, 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) {
        lastError = GetLastError();
        return 0;
    }
    held_.emplace(opened, RegCloseKey);
    return 1;
}

int32_t RegKey::close()
{
    if (!held_)
        return 0;
    held_.reset();
    return 1;
}

int32_t RegKey::setDword(const char *name, DWORD value, DWORD *error)
{
    if (!held_)
        return 0;
    valueSize = sizeof value;
    const int32_t written = setValue(name, &value, REG_DWORD, valueSize);
    if (error != nullptr)
        *error = lastError;
    return written;
}

int32_t RegKey::setValue(const char *name, const void *data, DWORD type, DWORD size)
{
    if (!held_)
        return 0;
    const LONG status =
        RegSetValueExA(hkey(), name, 0, type, static_cast<const BYTE *>(data), size);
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
    const Owner key(created, RegCloseKey);
    return 1;
}

int32_t RegKey::deleteKey(HKEY parent, const char *subkey)
{
    return RegDeleteKeyA(parent, subkey) == ERROR_SUCCESS ? 1 : 0;
}
