// Reads the system's debug output (OutputDebugString) as a debug viewer does:
// it owns the shared buffer DBWIN_BUFFER and its two events, DBWIN_BUFFER_READY
// (the buffer may be written) and DBWIN_DATA_READY (a writer has put its
// process id and one text there), and keeps the texts of one process. One
// reader at a time in a session: the test programs that read it
// (win_print_tests, win_job_tests) hold the resource lock rendezvous_key
// anyway; a second reader is refused with the reason, never shares the buffer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class DebugOutputReader {
public:
    // Reads the texts that process `processId` writes; 0 for this process.
    explicit DebugOutputReader(DWORD processId = 0);
    ~DebugOutputReader();
    DebugOutputReader(const DebugOutputReader &) = delete;
    DebugOutputReader &operator=(const DebugOutputReader &) = delete;

    // Whether the buffer and its events are this reader's (no other reader
    // was running); the reason otherwise.
    bool ready() const { return error_.empty(); }
    const std::string &error() const { return error_; }

    // The texts read so far, each as written, and forgets them. For this
    // process, every text written before the call is among them: the call
    // writes a mark of its own and waits until the reader has seen it.
    std::vector<std::string> take();

private:
    static DWORD WINAPI readerThread(void *self);
    void read();

    DWORD processId_;
    std::string error_;
    HANDLE mapping_ = nullptr;
    void *view_ = nullptr;
    HANDLE bufferReady_ = nullptr, dataReady_ = nullptr, stop_ = nullptr, markSeen_ = nullptr;
    HANDLE thread_ = nullptr;
    CRITICAL_SECTION lock_;
    std::vector<std::string> texts_;
    std::string mark_;
    int marks_ = 0;
};
