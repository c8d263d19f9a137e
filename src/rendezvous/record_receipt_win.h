// The receipt of a record: how a sending process learns that the utility took
// its record, whatever its send reports. The sender makes a manual-reset event
// named after the utility's process id before it sends; the utility sets it as
// it takes the record. The rendezvous value cannot tell this: every run writes
// it, and either run's answer deletes it.
#pragma once

#include <windows.h>

enum { kRecordReceiptNameSize = 64 };

// The name of the receipt event of the utility that runs as `processId`.
void recordReceiptName(DWORD processId, char (&name)[kRecordReceiptNameSize]);

// Sets this process's receipt event, when its sender made one. Silent.
void signalRecordReceipt();
