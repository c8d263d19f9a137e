// Stand-ins for the spooler and print-document calls: they play a printer
// whose answers each test sets, and note every call and its arguments.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <functional>
#include <string>
#include <vector>

#include "print/print_api_win.h"

struct PrintSession;

struct ShownBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT flags;
};

struct FakePrinter {
    // What the printer answers.
    BOOL openResult = TRUE;
    LONG sizeResult = sizeof(DEVMODEA) + kDriverExtra;
    bool allocFails = false;
    bool lockFails = false;
    LONG readResult = IDOK;
    std::string deviceName = "ABCDEF";
    bool createFails = false;
    int startDocResult = 17;
    // The last error that each failing call leaves, as the system's would.
    DWORD failureError = 0;

    // What the job did: call names in order, separated by spaces; a release
    // of something that was not handed out is noted with a "?".
    std::string calls;
    std::string openName;
    bool openDefaultsGiven = false;
    PRINTER_DEFAULTSA openDefaults = {};
    std::string propertiesDeviceName;
    HWND propertiesWindow = reinterpret_cast<HWND>(1);
    UINT allocFlags = 0;
    SIZE_T allocBytes = 0;
    std::vector<unsigned char> settingsAsRead;    // the settings the printer handed out
    std::vector<unsigned char> settingsAtCreate;  // the settings given to the device context
    std::string createDriver, createDevice;
    bool createOutputNull = false;
    int escapeCode = 0, escapeInputSize = 0;
    std::string escapeInput;
    bool escapeOutputNull = false;
    DOCINFOA document = {};
    std::string documentName;
    int drawForPrinter = -1;
    std::vector<ShownBox> boxes;

    // What was seen while the page printed.
    HWND printingDialogAtPage = nullptr;
    bool focusInPrintingDialog = false;  // the dialog or one of its controls
    UINT closeStateAtPage = 0;

    // The session whose printing dialog and owner the stand-ins look at while
    // the page prints.
    const PrintSession *session = nullptr;
    // Called first as the page starts, is drawn and ends, when set.
    std::function<void()> atStartPage, atDraw, atEndPage;

    // What the printer has handed out and not yet taken back.
    HGLOBAL allocated = nullptr;
    void *locked = nullptr;

    enum { kDriverExtra = 24 };
};

// The stand-ins' table, playing `printer`, which must outlive its use.
PrintApi fakePrintApi(FakePrinter &printer);
