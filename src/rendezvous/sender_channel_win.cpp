/*
 * Carries a run's progress from the utility back to its sender through a small block of shared
 * memory. The sender's side makes the block, marks it, binds it to the utility's process id and
 * passes the handle's number in an environment variable. The utility's side reads that number,
 * checks the block and then sets flags and an outcome, which the sender reads. Without a block,
 * reports do nothing and queries answer false or none.
 */
#include "rendezvous/sender_channel_win.h"

#include <cstdlib>
#include <cstring>

namespace {

// The returned pointer is good only while `view` holds the mapping. On failure `view` is left as
// it was.
SenderChannelBlock *mapBlock(HANDLE mapping,
                             std::optional<Owner<void *, BOOL(WINAPI *)(LPCVOID)>> *view)
{
    void *mapped =
        MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(SenderChannelBlock));
    if (mapped == nullptr)
        return nullptr;
    view->emplace(mapped, UnmapViewOfFile);
    return static_cast<SenderChannelBlock *>(mapped);
}

// A mapping made without inheritance: it is inheritable only while the
// utility is started (ChannelToUtility::inheritable).
HANDLE makeMapping(DWORD *error)
{
    // Unnamed memory backed by the paging file, reached by handle alone. It starts zeroed, so the
    // flags and the outcome begin as not set.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(SenderChannelBlock), nullptr);
    *error = mapping == nullptr ? GetLastError() : ERROR_SUCCESS;
    return mapping;
}

}  // namespace

void SenderChannel::openFromEnvironment()
{
    char value[32] = "";
    const DWORD length = GetEnvironmentVariableA(kSenderChannelVariable, value, sizeof value);
    if (length == 0)
        return;
    // Removed once read, so that processes started from here do not inherit it.
    SetEnvironmentVariableA(kSenderChannelVariable, nullptr);
    // A length this large means that the value did not fit and the buffer cannot be used.
    if (length >= sizeof value)
        return;
    char *end = nullptr;
    const unsigned long long number = std::strtoull(value, &end, 10);
    // Accepts a whole decimal number from 1 to 0xffffffff; "12x", "0" and an empty text are
    // refused.
    if (end == value || *end != '\0' || number == 0 || number > 0xffffffffULL)
        return;
    // Handle values carry 32 significant bits in either program.
    open(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(number)));
}

bool SenderChannel::open(HANDLE mapping)
{
    SenderChannelBlock *block = mapBlock(mapping, &view_);
    // The number may name some other mapping, or a block bound to another process. In either case
    // the view is dropped.
    if (block == nullptr || block->magic != kSenderChannelMagic ||
        block->utilityProcessId != GetCurrentProcessId()) {
        view_.reset();
        return false;
    }
    block_ = block;
    return true;
}

void SenderChannel::recordTaken()
{
    if (block_ != nullptr)
        InterlockedExchange(&block_->recordTaken, 1);
}

void SenderChannel::answered()
{
    if (block_ != nullptr)
        InterlockedExchange(&block_->answered, 1);
}

// The first outcome stands and later ones are ignored. Words are cut to leave room for the
// terminator, and null counts as empty.
void SenderChannel::tell(JobOutcome outcome, const char *words)
{
    if (block_ == nullptr || InterlockedCompareExchange(&block_->outcome, 0, 0) != 0)
        return;
    const size_t length = strnlen(words != nullptr ? words : "", kOutcomeWordsSize - 1);
    std::memcpy(block_->words, words != nullptr ? words : "", length);
    block_->words[length] = '\0';
    // The words are there before the outcome that points to them.
    InterlockedExchange(&block_->outcome, static_cast<LONG>(outcome));
}

ChannelToUtility::ChannelToUtility() : mapping_(makeMapping(&error_), CloseHandle)
{
    if (!mapping_)
        return;
    block_ = mapBlock(mapping_.get(), &view_);
    if (block_ == nullptr) {
        error_ = GetLastError();
        return;
    }
    block_->magic = kSenderChannelMagic;
}

// Builds NAME=number in decimal, the form openFromEnvironment parses: handle 0x1A4 is written as
// 420.
std::string ChannelToUtility::environmentEntry() const
{
    return std::string(kSenderChannelVariable) + "=" +
           std::to_string(static_cast<unsigned long long>(
               reinterpret_cast<ULONG_PTR>(mapping_.get()) & 0xffffffffULL));
}

bool ChannelToUtility::inheritable(bool inherit)
{
    return SetHandleInformation(mapping_.get(), HANDLE_FLAG_INHERIT,
                                inherit ? HANDLE_FLAG_INHERIT : 0) != 0;
}

// Must run before the utility opens the channel, since open refuses a block that carries another
// process id.
void ChannelToUtility::bindTo(DWORD processId)
{
    if (block_ != nullptr)
        block_->utilityProcessId = processId;
}

bool ChannelToUtility::recordTaken() const
{
    return block_ != nullptr && InterlockedCompareExchange(&block_->recordTaken, 0, 0) != 0;
}

bool ChannelToUtility::answered() const
{
    return block_ != nullptr && InterlockedCompareExchange(&block_->answered, 0, 0) != 0;
}

JobOutcome ChannelToUtility::outcome(std::string *words) const
{
    if (block_ == nullptr)
        return JobOutcome::none;
    // Comparing with 0 and storing 0 changes nothing, so this is an atomic read. The words are
    // read only after a nonzero outcome, which tell stores last.
    const LONG told = InterlockedCompareExchange(&block_->outcome, 0, 0);
    if (told == 0)
        return JobOutcome::none;
    if (words != nullptr)
        *words = std::string(block_->words, strnlen(block_->words, kOutcomeWordsSize));
    return static_cast<JobOutcome>(told);
}
