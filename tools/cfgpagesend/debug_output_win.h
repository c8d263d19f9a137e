// Reads the system's debug output (OutputDebugString) as a debug viewer does:
// it owns the shared buffer DBWIN_BUFFER (4096 bytes) and its two auto-reset
// events, DBWIN_BUFFER_READY (the buffer may be written) and DBWIN_DATA_READY
// (a writer has put its process id, a DWORD, and one text there), and keeps
// the texts of one process. The system lets one reader at a time have the
// buffer: when it or one of the two events already exists (a debug viewer or
// a debugger reads the output, another sender, or a process that planted
// them), this reader reads nothing and says so, never shares them. It keeps
// at most kMaxDebugTexts texts and kMaxDebugBytes bytes until they are taken,
// and counts the texts it dropped. Any process of the session may write in
// the name of the process read: the texts are for people to read, never for
// a program to decide by. A process under a debugger hands its texts to the debugger
// instead.
//
// The sending library reads the started utility's lines with it; the print
// and job tests read their own process's (they hold the resource lock
// rendezvous_key, as the sending tests do, so that no two of them read at
// once).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/owner_win.h"

enum : size_t { kMaxDebugTexts = 64, kMaxDebugBytes = 16384 };

class DebugOutputReader {
public:
    // Reads the texts that process `processId` writes; 0 for this process.
    explicit DebugOutputReader(DWORD processId = 0);
    ~DebugOutputReader();
    DebugOutputReader(const DebugOutputReader &) = delete;
    DebugOutputReader &operator=(const DebugOutputReader &) = delete;

    // Whether the buffer and its events are this reader's; otherwise why not,
    // and whether another reader has them.
    bool ready() const { return error_.empty(); }
    bool taken() const { return taken_; }
    const std::string &error() const { return error_; }

    // The texts read so far, each as written, and forgets them. Every text
    // that the process finished writing before the call is among them, while
    // there was room.
    std::vector<std::string> take();
    // How many texts found no room (so far; never reset).
    unsigned long dropped() const { return dropped_; }

private:
    using HandleOwner = Owner<HANDLE, BOOL(WINAPI *)(HANDLE)>;

    // The lock over the texts, made and given back with the reader.
    class Lock {
    public:
        Lock() { InitializeCriticalSection(&section_); }
        ~Lock() { DeleteCriticalSection(&section_); }
        Lock(const Lock &) = delete;
        Lock &operator=(const Lock &) = delete;
        void enter() { EnterCriticalSection(&section_); }
        void leave() { LeaveCriticalSection(&section_); }

    private:
        CRITICAL_SECTION section_;
    };

    HANDLE startReading();
    static DWORD WINAPI readerThread(void *self);
    void read();
    void keepText();

    // In the order they are made: the thread last, once all it uses is there.
    DWORD processId_;
    HandleOwner mapping_;
    DWORD mappingError_;         // the system's answer as the mapping was made
    bool own_;                   // the mapping was made here, not found
    bool eventExisted_ = false;  // an event was found, not made: refused
    Owner<void *, BOOL(WINAPI *)(LPCVOID)> view_;
    HandleOwner bufferReady_, dataReady_;
    // Asks the reader thread to stop; to read what is written (take); says
    // that it has.
    HandleOwner stop_, catchUp_, caughtUp_;
    Lock lock_;
    std::vector<std::string> texts_;
    size_t keptBytes_ = 0;
    unsigned long dropped_ = 0;
    DWORD threadError_ = ERROR_SUCCESS;
    HandleOwner thread_;
    bool taken_ = false;
    std::string error_;
};
