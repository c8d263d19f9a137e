// What the main window keeps for itself, shared by its handler and the job
// sequence that runs in it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "print/print_api_win.h"
#include "render/page_renderer.h"
#include "rendezvous/reg_key_win.h"

struct PageJob;

// Geometry values are 16-bit signed, as the system reports them cut to 16
// bits; window sizes are outer sizes, frame included.
struct MainWindowState {
    PageJob *job = nullptr;    // the run's job: its paper choice is set on creation
    HMODULE module = nullptr;  // the resource module: icon, dialogs
    HWND window = nullptr;
    // The rendezvous of the run: published on creation, withdrawn by the print
    // question.
    Rendezvous rendezvous;
    // The calls the run's print job prints through.
    PrintApi printApi = systemPrintApi;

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
