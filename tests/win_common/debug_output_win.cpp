/*
 * Collects the text that one process passes to OutputDebugString, by playing the reader's side of
 * a shared buffer and its events. The constructor claims the buffer and starts a thread, which
 * files each matching text under a lock until the stop event is set. take() sends a numbered mark
 * through the same channel and empties the list once the thread has met that mark, or when the
 * wait runs out.
 */
#include "debug_output_win.h"

#include <cstring>

namespace {
const DWORD kBufferSize = 4096;
const DWORD kMarkWaitMilliseconds = 30000;
}  // namespace

DebugOutputReader::DebugOutputReader(DWORD processId)
    : processId_(processId != 0 ? processId : GetCurrentProcessId())
{
    // Comes before the early returns below, because the destructor deletes the lock even after a
    // refusal.
    InitializeCriticalSection(&lock_);
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize,
                                  "DBWIN_BUFFER");
    // An existing mapping still yields a valid handle, so only the last error tells that the name
    // was taken.
    if (mapping_ == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        error_ = "DBWIN_BUFFER: another debug output reader runs, or no mapping (error " +
                 std::to_string(GetLastError()) + ")";
        return;
    }
    view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
    bufferReady_ = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY");
    dataReady_ = CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY");
    // Manual reset, unlike the other events: once set, it stays set.
    stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    markSeen_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (view_ == nullptr || bufferReady_ == nullptr || dataReady_ == nullptr || stop_ == nullptr ||
        markSeen_ == nullptr) {
        error_ = "DBWIN_BUFFER's view or events cannot be made (error " +
                 std::to_string(GetLastError()) + ")";
        return;
    }
    thread_ = CreateThread(nullptr, 0, readerThread, this, 0, nullptr);
    if (thread_ == nullptr)
        error_ = "no reader thread (error " + std::to_string(GetLastError()) + ")";
}

DebugOutputReader::~DebugOutputReader()
{
    // The thread uses the view and the events, so it must have ended before they go.
    if (thread_ != nullptr) {
        SetEvent(stop_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    for (HANDLE handle : {bufferReady_, dataReady_, stop_, markSeen_})
        if (handle != nullptr)
            CloseHandle(handle);
    if (view_ != nullptr)
        UnmapViewOfFile(view_);
    if (mapping_ != nullptr)
        CloseHandle(mapping_);
    DeleteCriticalSection(&lock_);
}

DWORD WINAPI DebugOutputReader::readerThread(void *self)
{
    static_cast<DebugOutputReader *>(self)->read();
    return 0;
}

void DebugOutputReader::read()
{
    const HANDLE waits[] = {stop_, dataReady_};
    for (;;) {
        // Each pass hands the buffer back first, also after a text that was skipped; without it no
        // writer could put down the next one.
        SetEvent(bufferReady_);
        // With both events set the lower index wins, so a stop goes before a waiting text.
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return;
        // The writer's process id, then its text, ending within the buffer.
        const char *buffer = static_cast<const char *>(view_);
        DWORD writer;
        std::memcpy(&writer, buffer, sizeof writer);
        const char *text = buffer + sizeof writer;
        // At most 4096 - 4 = 4092 bytes are text, and the bound holds even if no terminator is
        // there.
        const std::string written(text, strnlen(text, kBufferSize - sizeof writer));
        // This process passes even when another one is watched, since its marks must get through.
        if (writer != processId_ && writer != GetCurrentProcessId())
            continue;
        EnterCriticalSection(&lock_);
        if (writer == GetCurrentProcessId() && !mark_.empty() && written == mark_)
            SetEvent(markSeen_);
        else if (writer == processId_)
            texts_.push_back(written);
        LeaveCriticalSection(&lock_);
    }
}

std::vector<std::string> DebugOutputReader::take()
{
    std::vector<std::string> texts;
    if (!ready())
        return texts;
    EnterCriticalSection(&lock_);
    // The count makes each mark differ from the last, so a late one cannot be taken for this
    // call's.
    mark_ = "debug output reader's mark " + std::to_string(++marks_);
    LeaveCriticalSection(&lock_);
    OutputDebugStringA(mark_.c_str());
    const bool seen = WaitForSingleObject(markSeen_, kMarkWaitMilliseconds) == WAIT_OBJECT_0;
    EnterCriticalSection(&lock_);
    texts.swap(texts_);
    mark_.clear();
    LeaveCriticalSection(&lock_);
    // Returned as a text, so that a caller comparing the list sees the timeout.
    if (!seen)
        texts.push_back("(the reader's own mark never came back)");
    return texts;
}
