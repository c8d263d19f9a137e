#include "rendezvous/record_receipt_win.h"

#include <cstdio>

#include "win32/owner_win.h"

void recordReceiptName(DWORD processId, char (&name)[kRecordReceiptNameSize])
{
    std::snprintf(name, sizeof name, "Local\\CfgPageRecordTaken-%lu",
                  static_cast<unsigned long>(processId));
}

void signalRecordReceipt()
{
    char name[kRecordReceiptNameSize];
    recordReceiptName(GetCurrentProcessId(), name);
    Owner event(OpenEventA(EVENT_MODIFY_STATE, FALSE, name), CloseHandle);
    if (event)
        SetEvent(event.get());
}
