// The main window: its class, its creation and its handler.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr char kMainWindowClass[] = "CPVWClass";

// Registers the main window class for `instance`, with the icon of the
// resource module. Returns the class atom, or 0.
ATOM registerMainWindowClass(HINSTANCE instance);

// Fills the window geometry from the screen size, creates the main window
// centred on the screen, stores mainWindow, shows and updates it. 1, or 0 when
// creation fails.
int32_t createMainWindow(HINSTANCE instance, int showCommand);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the user's country takes A4 paper, 0 for Letter or when the country
// cannot be read.
int32_t isMetricLocale();
