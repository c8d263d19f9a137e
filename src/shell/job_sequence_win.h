// The job run for a received status record, and the preview painting once the
// page is ready. Both are branches of the main window's handler.
#pragma once

#include <windows.h>

struct MainWindowState;

// The copy-data branch: `copyData` is the message's second parameter. Takes
// the record into the window's job and runs the whole job (wait dialog,
// layout, content, first preview, print job), then destroys the window. A
// message without a complete record (null structure, null data or fewer than
// 824 bytes), and a record that arrives while a job runs, are ignored: the
// utility keeps its state. Returns 0.
LRESULT handleStatusRecord(MainWindowState &state, LPARAM copyData);

// Draws the page preview on a device context of the main window.
void paintPreview(const MainWindowState &state, HDC dc);
