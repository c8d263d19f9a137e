// A module with code: when its entry point runs, it leaves a registry key as
// a mark. The utility must never run it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TQ5CfgCodeRan", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr) == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    return TRUE;
}
