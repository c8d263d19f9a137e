// The wait dialog as the real resource module builds it, and record messages
// that must leave the utility waiting.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "debug_output_win.h"
#include "content/page_job.h"
#include "content/status_record.h"
#include "dialogs/dialogs_win.h"
#include "rendezvous/sender_channel_win.h"
#include "resource_ids.h"
#include "shell/job_sequence_win.h"
#include "shell/main_window_win.h"
#include "shell/module_texts_win.h"

namespace {

// "/a/b.dll" -> "Z:\a\b.dll"
std::string windowsPath(const char *unixPath)
{
    // The prefix goes on unconditionally, so the argument must be an absolute Unix path: "a/b.dll"
    // would become the drive-relative "Z:a\b.dll".
    std::string path = std::string("Z:") + unixPath;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

HMODULE resourceModule = nullptr;

std::string moduleString(UINT id)
{
    // An id the module lacks leaves this empty text, so two failed lookups would compare equal;
    // the dialog test therefore also checks that the wait text is not empty.
    char text[256] = "";
    LoadStringA(resourceModule, id, text, sizeof text);
    return text;
}

std::string textOf(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

BOOL CALLBACK countWindow(HWND, LPARAM count)
{
    // The enumeration hands its LPARAM through unchanged, here the address of the caller's
    // counter; returning TRUE keeps it going to the last window.
    ++*reinterpret_cast<int *>(count);
    return TRUE;
}

int threadWindowCount()
{
    int count = 0;
    // Lists the thread's top-level windows, hidden ones too, but not child controls, so a dialog
    // left open adds one however many controls it has.
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

class JobSequenceTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is constructed, so the handle is already set when the
    // member `texts` is initialised from it.
    static void SetUpTestSuite()
    {
        // Mapped as data, the module runs no code of its own, yet its strings and dialog templates
        // can still be loaded through the handle.
        resourceModule = LoadLibraryExA(windowsPath(RESOURCE_MODULE).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }

    void SetUp() override
    {
        // A failed load is reported here, before each test, and the fatal assertion keeps the test
        // body from running.
        ASSERT_NE(resourceModule, nullptr);
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
        job.texts = &texts;
        state.job = &job;
        state.module = resourceModule;
        state.window = owner_;
    }

    void TearDown() override { DestroyWindow(owner_); }

    HWND owner_ = nullptr;
    const ModuleTexts texts{resourceModule};
    // The state points to the job and the job to `texts`; declared in this order, they are
    // destroyed in reverse, so no pointer outlives its target.
    PageJob job;
    MainWindowState state;
};

TEST_F(JobSequenceTest, WaitDialogIsCentredWithItsTexts)
{
    // An ordinary screen, one with odd sizes for the rounding, and a very small one. A dialog 300
    // wide would stand at left 362, 250 and -50: the position is not clamped to the screen.
    const ScreenSize screens[] = {{1024, 768}, {801, 601}, {200, 100}};
    for (const ScreenSize &screen : screens) {
        const DialogSetup setup = {DialogSetup::centred, screen, &texts, IDS_WAIT_TEXT, 144};
        HWND dialog = CreateDialogParamA(resourceModule, MAKEINTRESOURCEA(IDD_WAIT), owner_,
                                         waitDialogProc, reinterpret_cast<LPARAM>(&setup));
        ASSERT_NE(dialog, nullptr);
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));

        RECT frame = {};
        GetWindowRect(dialog, &frame);
        const int width = frame.right - frame.left, height = frame.bottom - frame.top;
        EXPECT_EQ(frame.left, (screen.width - width) / 2);
        EXPECT_EQ(frame.top, (screen.height - height) / 2);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the template's visible style shows it";
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner_);
        EXPECT_EQ(textOf(dialog), moduleString(IDS_CAPTION));
        EXPECT_EQ(textOf(GetDlgItem(dialog, IDC_MESSAGE)), moduleString(IDS_WAIT_TEXT));
        EXPECT_FALSE(moduleString(IDS_WAIT_TEXT).empty());
        DestroyWindow(dialog);
    }
}

// Without a complete record nothing happens: no dialog, the window stays
// enabled and alive, the page is not ready, and no record is taken (its
// receipt stays unset); the sender is told the first line's words as the
// job's outcome.
TEST_F(JobSequenceTest, IncompleteRecordsStartNoJob)
{
    // The channel of this process, as a sender makes it before it starts one.
    ChannelToUtility sender;
    ASSERT_TRUE(sender.ready()) << sender.error();
    sender.bindTo(GetCurrentProcessId());
    SenderChannel channel;
    ASSERT_TRUE(channel.open(sender.handle()));
    state.sender = &channel;
    static uint8_t bytes[kStatusRecordSize] = {};
    // Announces a full record but has no pointer, so a check of the size alone would let it
    // through; its debug line must say 0 bytes.
    COPYDATASTRUCT noData = {0, kStatusRecordSize, nullptr};
    COPYDATASTRUCT short100 = {0, 100, bytes};
    // One byte under the full size, the nearest length that must still be refused.
    COPYDATASTRUCT oneShort = {0, kStatusRecordSize - 1, bytes};
    const struct {
        const char *what;
        LPARAM copyData;
        unsigned bytes;  // what its debug line says it held
    } cases[] = {
        {"no copy-data structure", 0, 0},
        {"no data", reinterpret_cast<LPARAM>(&noData), 0},
        {"100 bytes", reinterpret_cast<LPARAM>(&short100), 100},
        {"823 bytes", reinterpret_cast<LPARAM>(&oneShort), 823},
    };
    DebugOutputReader debugOutput;
    ASSERT_TRUE(debugOutput.ready()) << debugOutput.error();
    strcpy(job.printerName, "Office 2");
    // Counted once the owner window exists, so any extra window later comes from the handler.
    const int windowsBefore = threadWindowCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(handleStatusRecord(state, c.copyData), 0);
        EXPECT_EQ(state.pageReady, 0);
        EXPECT_EQ(job.statusRecord(), nullptr);
        EXPECT_TRUE(IsWindow(owner_));
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(threadWindowCount(), windowsBefore);
        EXPECT_FALSE(sender.recordTaken());
        // Taking the texts also forgets them, so each case sees just its own line.
        const std::vector<std::string> lines = debugOutput.take();
        // Fatal, because the next check reads the first element.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "cfgpage: no page: no whole record in the message; printer \"Office "
                            "2\"; " +
                                std::to_string(c.bytes) + " bytes\n");
    }
    std::string words;
    EXPECT_EQ(sender.outcome(&words), JobOutcome::notPrinted);
    // All four cases reported through the same channel, yet the words are those of the first, with
    // 0 bytes rather than the last one's 823, and without the debug line's newline.
    EXPECT_EQ(words, "cfgpage: no page: no whole record in the message; printer \"Office 2\"; 0 "
                     "bytes");
    // The channel is local to this test while the state belongs to the fixture and lives longer.
    state.sender = nullptr;
}

}  // namespace
