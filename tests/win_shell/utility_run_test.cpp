// The utility as the sending process sees it: started with a command line,
// found through the rendezvous value, and driven through its window.
#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "rendezvous/rendezvous_win.h"
#include "resource_ids.h"
#include "../win_common/wine_helpers.h"

namespace {

const std::string utility = windowsPath(UTILITY_PROGRAM);
const std::string resourceModulePath = windowsPath(RESOURCE_MODULE);

// The window named by the rendezvous value, when it belongs to `process`.
HWND publishedWindow(DWORD process)
{
    DWORD value = 0;
    if (!readDword(HKEY_CURRENT_USER, kRendezvousKeyPath, kRendezvousValueName, &value))
        return nullptr;
    HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(static_cast<LONG>(value)));
    DWORD owner = 0;
    if (!IsWindow(window) || GetWindowThreadProcessId(window, &owner) == 0 || owner != process)
        return nullptr;
    return window;
}

struct TopWindows {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM data)
{
    TopWindows *windows = reinterpret_cast<TopWindows *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows->process)
        windows->found.push_back(window);
    return TRUE;
}

std::vector<HWND> windowsOf(DWORD process)
{
    TopWindows windows{process, {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

HWND windowWithCaption(DWORD process, const char *caption)
{
    for (HWND window : windowsOf(process)) {
        char text[128] = {};
        GetWindowTextA(window, text, sizeof text);
        if (std::string(text) == caption && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

HWND windowOfClass(DWORD process, const char *className)
{
    for (HWND window : windowsOf(process)) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) == className)
            return window;
    }
    return nullptr;
}

BOOL CALLBACK findText(HWND child, LPARAM data)
{
    char text[128] = {};
    GetWindowTextA(child, text, sizeof text);
    if (std::string(text) == "Load resource error!") {
        *reinterpret_cast<bool *>(data) = true;
        return FALSE;
    }
    return TRUE;
}

// The file names of the modules loaded in `process`, in lower case.
std::vector<std::string> loadedModules(HANDLE process)
{
    HMODULE modules[256];
    DWORD bytes = 0;
    std::vector<std::string> names;
    if (!EnumProcessModules(process, modules, sizeof modules, &bytes))
        return names;
    for (DWORD i = 0; i < bytes / sizeof modules[0] && i < 256; ++i) {
        char name[MAX_PATH] = {};
        if (GetModuleBaseNameA(process, modules[i], name, sizeof name) == 0)
            continue;
        std::string lower = name;
        for (char &c : lower)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        names.push_back(lower);
    }
    return names;
}

std::string moduleCaption()
{
    HMODULE module = LoadLibraryExA(resourceModulePath.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    char caption[128] = {};
    if (module != nullptr) {
        LoadStringA(module, IDS_CAPTION, caption, sizeof caption);
        FreeLibrary(module);
    }
    return caption;
}

bool rectIs(HWND window, const RECT &expected)
{
    RECT rect = {};
    return GetWindowRect(window, &rect) && EqualRect(&rect, &expected);
}

std::string describe(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ") " +
           std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top);
}

// Empty when the screen is 1024 x 768; else what it is, and where that size
// comes from.
std::string notA1024x768Screen()
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width == 1024 && height == 768)
        return "";
    char display[64] = "";
    GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    return "this case needs a 1024 x 768 screen, and the screen of display \"" +
           std::string(display) + "\" is " + std::to_string(width) + " x " +
           std::to_string(height) +
           ". scripts/wine-run.sh starts its headless display at 1024 x 768 when no DISPLAY is "
           "set: run the tests without DISPLAY.";
}

class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override { RegKey::deleteKey(HKEY_CURRENT_USER, kRendezvousKeyPath); }

    // Starts the utility with the English module and waits for its window.
    HWND startWithModule()
    {
        const std::string line = "PDF;" + resourceModulePath + ";0";
        if (!utility_.start(utility, line))
            return nullptr;
        HWND window = nullptr;
        waitUntil([&] {
            window = publishedWindow(utility_.info.dwProcessId);
            return window != nullptr && IsWindowVisible(window);
        });
        return window;
    }

    ChildProcess utility_;
};

// The window's place and sizes follow from the screen; these cases check them
// on a 1024 x 768 screen.
class UtilityOn1024x768Test : public UtilityTest {
protected:
    void SetUp() override
    {
        const std::string screen = notA1024x768Screen();
        ASSERT_TRUE(screen.empty()) << screen;
        UtilityTest::SetUp();
    }
};

TEST_F(UtilityOn1024x768Test, PublishesItsCentredWindow)
{
    HWND window = startWithModule();
    ASSERT_NE(window, nullptr) << "no visible window named by the rendezvous value";

    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    EXPECT_STREQ(name, "CPVWClass");
    char caption[128] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_EQ(caption, moduleCaption());
    EXPECT_NE(caption[0], '\0');
    const RECT centred = {62, 59, 962, 709};
    EXPECT_TRUE(rectIs(window, centred)) << describe(window);
}

TEST_F(UtilityOn1024x768Test, ComesBackToItsMinimumSize)
{
    HWND window = startWithModule();
    ASSERT_NE(window, nullptr);
    const struct {
        const char *what;
        RECT to;        // left, top, right, bottom asked for
        RECT expected;  // after the size rule
    } cases[] = {
        {"dragged to 100 x 100", {62, 59, 162, 159}, {62, 59, 432, 541}},
        {"narrow near the right edge", {900, 59, 1000, 659}, {654, 59, 1024, 659}},
        {"too low but wide enough", {800, 59, 1200, 159}, {654, 59, 1054, 541}},
        {"large enough", {10, 20, 510, 620}, {10, 20, 510, 620}},
    };
    for (const auto &c : cases) {
        SetWindowPos(window, nullptr, c.to.left, c.to.top, c.to.right - c.to.left,
                     c.to.bottom - c.to.top, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_TRUE(waitUntil([&] { return rectIs(window, c.expected); }, 3000))
            << c.what << ": " << describe(window);
    }
}

TEST_F(UtilityTest, ClosingBeforeARecordLeavesTheKey)
{
    HWND window = startWithModule();
    ASSERT_NE(window, nullptr);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(utility_.waitForExit(), 0);
    DWORD value = 0;
    ASSERT_TRUE(readDword(HKEY_CURRENT_USER, kRendezvousKeyPath, kRendezvousValueName, &value));
    EXPECT_EQ(value, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window)));
}

// The spooler is loaded only once the page is to be printed: waiting for the
// record, and a run that ends at the question, go without it.
TEST_F(UtilityTest, LoadsNoSpoolerWhileWaitingForTheRecord)
{
    HWND window = startWithModule();
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> modules = loadedModules(utility_.info.hProcess);
    auto loaded = [&](const char *name) {
        return std::find(modules.begin(), modules.end(), name) != modules.end();
    };
    ASSERT_TRUE(loaded("user32.dll")) << "the utility's modules could not be listed";
    EXPECT_FALSE(loaded("winspool.drv"));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(utility_.waitForExit(), 0);
}

// A module that cannot be loaded shows the start-up box and nothing else.
TEST_F(UtilityTest, MissingModuleShowsTheStartUpBox)
{
    for (const char *line : {"PDF;Z:\\nowhere\\none.dll;0", "PDF", ""}) {
        SCOPED_TRACE(std::string("command line \"") + line + "\"");
        ChildProcess child;
        ASSERT_TRUE(child.start(utility, line));
        // Waits for the box, or for the utility to end without it (a failed
        // start, say), which then says how it ended.
        HWND box = nullptr;
        waitUntil(
            [&] {
                box = windowWithCaption(child.info.dwProcessId, "Configuration Page Error");
                return box != nullptr || child.waitForExit(0) != -1;
            },
            kHangLimitMs);
        ASSERT_NE(box, nullptr) << "no start-up box; the utility's exit code: "
                                << child.waitForExit(0) << " (-1: still running)";
        bool textFound = false;
        EnumChildWindows(box, findText, reinterpret_cast<LPARAM>(&textFound));
        EXPECT_TRUE(textFound);
        EXPECT_EQ(windowOfClass(child.info.dwProcessId, "CPVWClass"), nullptr);

        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(child.waitForExit(kHangLimitMs), 0);
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kRendezvousKeyPath));
    }
}

}  // namespace

namespace {

// The module named on the command line is only ever read as data.
TEST_F(UtilityTest, NeverRunsCodeOfTheModule)
{
    const char mark[] = "Software\\TQ5CfgCodeRan";
    RegDeleteKeyA(HKEY_CURRENT_USER, mark);
    ASSERT_TRUE(utility_.start(utility, "PDF;" + windowsPath(CODE_MODULE) + ";0"));
    HWND window = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        window = publishedWindow(utility_.info.dwProcessId);
        return window != nullptr && IsWindowVisible(window);
    }));
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, mark));
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(utility_.waitForExit(), 0);

    // The mark works: an ordinary load runs the entry point.
    HMODULE loaded = LoadLibraryA(windowsPath(CODE_MODULE).c_str());
    ASSERT_NE(loaded, nullptr);
    FreeLibrary(loaded);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, mark));
    RegDeleteKeyA(HKEY_CURRENT_USER, mark);
}

}  // namespace
