// The main window: its class, its creation, its handler and its own state.
#pragma once

#include <windows.h>

#include <cstdint>

#include "rendezvous/rendezvous_names.h"
#include "render/page_renderer.h"

struct PageJob;

// What the main window keeps for itself. Geometry values are 16-bit signed,
// as the system reports them cut to 16 bits; window sizes are outer sizes,
// frame included.
struct MainWindowState {
    PageJob *job = nullptr;    // the run's job: its paper choice is set on creation
    HMODULE module = nullptr;  // the resource module: icon, dialogs
    HWND window = nullptr;

    int16_t screenWidth = 0, screenHeight = 0;
    int16_t windowWidth = 0, windowHeight = 0;
    int16_t initialWindowWidth = 0, initialWindowHeight = 0;
    int16_t minWindowWidth = 0, minWindowHeight = 0;

    int32_t pageReady = 0;   // 1 once the preview can be painted
    int32_t jobStarted = 0;  // 1 from the moment a record is accepted

    // The preview's view of the window.
    PreviewWindow preview() const
    {
        return PreviewWindow{window, screenWidth, windowWidth, windowHeight, initialWindowWidth};
    }
};

// Registers the main window class for `instance`, with the icon of the
// resource module. Returns the class atom, or 0.
ATOM registerMainWindowClass(HINSTANCE instance, HMODULE resourceModule);

// Fills the window geometry of `state` from the screen size, creates the main
// window centred on the screen with `state` as its own, shows and updates it.
// 1, or 0 when creation fails. `state` must outlive the window.
int32_t createMainWindow(HINSTANCE instance, int showCommand, MainWindowState &state);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the user's country takes A4 paper, 0 for Letter or when the country
// cannot be read.
int32_t isMetricLocale();
