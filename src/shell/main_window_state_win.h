// What the main window keeps for itself, shared by its handler and the job
// sequence that runs in it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "print/print_job_win.h"
#include "render/page_renderer.h"

struct PageJob;

// The window, its resource module (icon, dialogs), the screen size, the print
// calls and the rendezvous are the JobWindow that the print job reads.
// Geometry values are 16-bit signed, as the system reports them cut to 16
// bits; window sizes are outer sizes, frame included.
struct MainWindowState : JobWindow {
    PageJob *job = nullptr;  // the run's job: its paper choice is set on creation

    int16_t windowWidth = 0, windowHeight = 0;
    int16_t initialWindowWidth = 0, initialWindowHeight = 0;
    int16_t minWindowWidth = 0, minWindowHeight = 0;

    int32_t pageReady = 0;   // 1 once the preview can be painted
    int32_t jobStarted = 0;  // 1 from the moment a record is accepted

    // The preview's view of the window.
    PreviewWindow preview() const
    {
        RECT client = {0, 0, 0, 0};
        GetClientRect(window, &client);
        return PreviewWindow{screen.width,       windowWidth,  windowHeight,
                             initialWindowWidth, client.right, client.bottom};
    }
};
