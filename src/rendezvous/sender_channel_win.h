// The private channel between a sender and the utility it started: how the
// sender learns that the utility took its record, that the print question
// was answered, and how the job ended.
//
// The sender makes an unnamed file mapping that the utility alone inherits
// and hands its handle value to it in the environment variable
// CFGPAGE_SENDER_CHANNEL (decimal). No other process can name it. The
// mapping holds one SenderChannelBlock, the same bytes in the 32-bit and the
// 64-bit programs; the sender writes the utility's process id into it before
// the utility runs, so that a variable left in an environment from another
// run names nothing the utility takes for its channel. Without the variable
// (a sender that finds the window through the registry value alone) the
// utility runs exactly as it would without a channel.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "win32/owner_win.h"

constexpr char kSenderChannelVariable[] = "CFGPAGE_SENDER_CHANNEL";

// How the utility's job ended, as it tells its sender.
enum class JobOutcome : LONG {
    none = 0,         // not yet told
    printed = 1,      // the document was ended
    declined = 2,     // the person answered the question no
    notPrinted = 3,   // a step failed: its words are the debug line's
    startFailed = 4,  // the start-up failed: its words are the box's, which is up
};

enum : uint32_t { kSenderChannelMagic = 0x43504331, kOutcomeWordsSize = 512 };

struct SenderChannelBlock {
    uint32_t magic;             // kSenderChannelMagic
    uint32_t utilityProcessId;  // written by the sender before the utility runs
    volatile LONG recordTaken;  // 1 once the utility took the record
    volatile LONG answered;     // 1 once the print question was answered
    volatile LONG outcome;      // a JobOutcome, set after its words
    char words[kOutcomeWordsSize];
};

// The utility's end. Empty (every call does nothing) unless open() found the
// channel its sender made for it.
class SenderChannel {
public:
    SenderChannel() = default;
    SenderChannel(const SenderChannel &) = delete;
    SenderChannel &operator=(const SenderChannel &) = delete;

    // Takes the channel that the environment variable names, when it is a
    // mapping of a channel made for this process, and removes the variable.
    void openFromEnvironment();
    // Takes `mapping` as the channel when it is one made for this process.
    bool open(HANDLE mapping);
    bool isOpen() const { return block_ != nullptr; }

    void recordTaken();
    void answered();
    // Tells the outcome once; later outcomes are not told. `words` is cut to
    // the block's room.
    void tell(JobOutcome outcome, const char *words = "");

private:
    std::optional<Owner<void *, BOOL(WINAPI *)(LPCVOID)>> view_;
    SenderChannelBlock *block_ = nullptr;
};

// The sender's end: the mapping (inheritable only while the utility starts),
// and what the utility told through it.
class ChannelToUtility {
public:
    ChannelToUtility();
    ChannelToUtility(const ChannelToUtility &) = delete;
    ChannelToUtility &operator=(const ChannelToUtility &) = delete;

    // Whether the mapping was made; otherwise the system's error.
    bool ready() const { return block_ != nullptr; }
    DWORD error() const { return error_; }
    HANDLE handle() const { return mapping_.get(); }
    // Makes the handle inheritable, or not: only while the utility is
    // started (with the handle alone in its list), so that no other process
    // the caller starts meanwhile with inheritance can inherit it.
    bool inheritable(bool inherit);
    // "CFGPAGE_SENDER_CHANNEL=<handle>", for the utility's environment.
    std::string environmentEntry() const;
    // Binds the channel to the started utility, before it runs.
    void bindTo(DWORD processId);

    bool recordTaken() const;
    bool answered() const;
    // The outcome told, with its words.
    JobOutcome outcome(std::string *words = nullptr) const;

private:
    Owner<HANDLE, BOOL(WINAPI *)(HANDLE)> mapping_;
    DWORD error_ = ERROR_SUCCESS;
    std::optional<Owner<void *, BOOL(WINAPI *)(LPCVOID)>> view_;
    SenderChannelBlock *block_ = nullptr;
};
