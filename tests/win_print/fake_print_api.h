// Stand-ins for the spooler and print-document calls: they play a printer
// whose answers each test sets, and note every call and its arguments.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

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

    enum { kDriverExtra = 24 };
};

extern FakePrinter fakePrinter;

struct PrintSession;

// The session whose printing dialog and owner the stand-ins look at while the
// page prints.
void watchPrintSession(const PrintSession *session);

// Resets fakePrinter and points printApi at the stand-ins.
void useFakePrinter();
