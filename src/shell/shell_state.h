// Process-wide values filled by start-up and the main window, read by the
// layout table, the page renderer and the print job. Window-free: handles are
// held as plain pointers.
#pragma once

#include <cstdint>

enum { kCommandBufferSize = 144 };

extern char printerName[kCommandBufferSize];  // first command-line token
extern int32_t modelVariant;                  // third token as a decimal number
extern void *resourceModule;                  // HMODULE of the resource module
extern void *mainWindow;                      // HWND of the main window

// Geometry: 16-bit signed, as the system reports it cut to 16 bits.
extern int16_t screenWidth, screenHeight;
extern int16_t windowWidth, windowHeight;               // outer size, frame included
extern int16_t initialWindowWidth, initialWindowHeight;
extern int16_t minWindowWidth, minWindowHeight;

extern int32_t metricPaper;  // 1: the user's country takes A4; 0: Letter
extern int32_t pageReady;    // 1 once the preview can be painted
