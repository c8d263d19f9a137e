// How a sending process finds the utility's main window: the registry value
// HKEY_CURRENT_USER\Software\TQ5Cfg\HWND (REG_DWORD, the window handle as a
// 32-bit number) names a window of class "CPVWClass". Shared by the utility
// and the tools that talk to it.
#pragma once

constexpr char kRendezvousKeyPath[] = "Software\\TQ5Cfg";
constexpr char kRendezvousValueName[] = "HWND";
constexpr char kMainWindowClass[] = "CPVWClass";
