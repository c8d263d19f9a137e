// The main window: its class, its creation and its handler.
#pragma once

#include <windows.h>

#include <cstdint>

#include "rendezvous/rendezvous_names.h"
#include "shell/main_window_state_win.h"

// Registers the main window class for `instance`, with the icon of the
// resource module. Returns the class atom, or 0.
ATOM registerMainWindowClass(HINSTANCE instance, HMODULE resourceModule);

// Fills the window geometry of `state` from the screen size, creates the main
// window centred on the screen with `state` as its own, shows and updates it.
// 1, or 0 when creation fails. `state` must outlive the window.
int32_t createMainWindow(HINSTANCE instance, int showCommand, MainWindowState &state);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
