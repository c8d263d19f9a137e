#include "debug_output_win.h"

#include <cstring>
#include <utility>

namespace {

const DWORD kBufferSize = 4096;

// A named event made here: one that exists already is another reader's, or
// planted by another process, and is refused (`*existed`).
HANDLE makeEvent(bool own, const char *name, BOOL manualReset, bool *existed)
{
    if (!own)
        return nullptr;
    HANDLE event = CreateEventA(nullptr, manualReset, FALSE, name);
    if (event != nullptr && name != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(event);
        *existed = true;
        return nullptr;
    }
    return event;
}

}  // namespace

// The mapping is made first and the system's answer kept before anything else
// runs; the view, the events and the thread are made only when the mapping
// is new.
DebugOutputReader::DebugOutputReader(DWORD processId)
    : processId_(processId != 0 ? processId : GetCurrentProcessId()),
      mapping_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize,
                                  "DBWIN_BUFFER"),
               CloseHandle),
      mappingError_(GetLastError()), own_(mapping_ && mappingError_ != ERROR_ALREADY_EXISTS),
      view_(own_ ? MapViewOfFile(mapping_.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0) : nullptr,
            UnmapViewOfFile),
      bufferReady_(makeEvent(own_, "DBWIN_BUFFER_READY", FALSE, &eventExisted_), CloseHandle),
      dataReady_(makeEvent(own_, "DBWIN_DATA_READY", FALSE, &eventExisted_), CloseHandle),
      stop_(makeEvent(own_, nullptr, TRUE, &eventExisted_), CloseHandle),
      catchUp_(makeEvent(own_, nullptr, FALSE, &eventExisted_), CloseHandle),
      caughtUp_(makeEvent(own_, nullptr, FALSE, &eventExisted_), CloseHandle),
      thread_(startReading(), CloseHandle)
{
    if (!mapping_) {
        error_ = "DBWIN_BUFFER cannot be made (error " + std::to_string(mappingError_) + ")";
    } else if (!own_ || eventExisted_) {
        // Nothing of another reader's is kept open, nor read.
        dataReady_.reset();
        bufferReady_.reset();
        view_.reset();
        mapping_.reset();
        taken_ = true;
        error_ = eventExisted_ ? "DBWIN_BUFFER_READY or DBWIN_DATA_READY is taken by another "
                                 "reader of the debug output"
                               : "DBWIN_BUFFER is taken by another reader of the debug output";
    } else if (!thread_) {
        error_ = "DBWIN_BUFFER's view, events or reader thread cannot be made (error " +
                 std::to_string(threadError_) + ")";
    }
}

DebugOutputReader::~DebugOutputReader()
{
    if (thread_) {
        SetEvent(stop_.get());
        WaitForSingleObject(thread_.get(), INFINITE);
    }
}

HANDLE DebugOutputReader::startReading()
{
    if (!own_ || eventExisted_)
        return nullptr;
    HANDLE thread = nullptr;
    if (view_ && bufferReady_ && dataReady_ && stop_ && catchUp_ && caughtUp_)
        thread = CreateThread(nullptr, 0, readerThread, this, 0, nullptr);
    threadError_ = thread == nullptr ? GetLastError() : ERROR_SUCCESS;
    return thread;
}

DWORD WINAPI DebugOutputReader::readerThread(void *self)
{
    static_cast<DebugOutputReader *>(self)->read();
    return 0;
}

// A writer waits for DBWIN_BUFFER_READY, writes, and sets DBWIN_DATA_READY:
// the buffer holds one text at a time, and the buffer is offered again only
// once that text is kept. A call to catch up is answered after the text that
// waits, if any: every write that ended before the call is then kept.
void DebugOutputReader::read()
{
    const HANDLE waits[] = {stop_.get(), catchUp_.get(), dataReady_.get()};
    SetEvent(bufferReady_.get());
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(3, waits, FALSE, INFINITE);
        if (woken == WAIT_OBJECT_0 + 1) {
            if (WaitForSingleObject(dataReady_.get(), 0) == WAIT_OBJECT_0)
                keepText();
            SetEvent(caughtUp_.get());
        } else if (woken == WAIT_OBJECT_0 + 2) {
            keepText();
        } else {
            return;
        }
    }
}

// Keeps the text in the buffer when its writer is the process read, while
// there is room, and offers the buffer again. The writer's id is cleared as
// the text is read, so that a signal without a new write keeps nothing.
void DebugOutputReader::keepText()
{
    char *buffer = static_cast<char *>(view_.get());
    DWORD writer;
    std::memcpy(&writer, buffer, sizeof writer);
    std::memset(buffer, 0, sizeof writer);
    if (writer == processId_ && writer != 0) {
        const char *text = buffer + sizeof writer;
        const size_t length = strnlen(text, kBufferSize - sizeof writer);
        lock_.enter();
        if (texts_.size() < kMaxDebugTexts && keptBytes_ + length <= kMaxDebugBytes) {
            texts_.emplace_back(text, length);
            keptBytes_ += length;
        } else {
            ++dropped_;
        }
        lock_.leave();
    }
    SetEvent(bufferReady_.get());
}

std::vector<std::string> DebugOutputReader::take()
{
    std::vector<std::string> texts;
    if (!ready())
        return texts;
    SetEvent(catchUp_.get());
    WaitForSingleObject(caughtUp_.get(), INFINITE);
    lock_.enter();
    texts.swap(texts_);
    keptBytes_ = 0;
    lock_.leave();
    return texts;
}
