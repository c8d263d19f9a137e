// The resource module is mapped as data only; its strings, dialogs and icon
// must still serve the window and the dialogs.
#include <gtest/gtest.h>

#include "content/page_job.h"
#include "rendezvous/rendezvous_win.h"
#include "resource_ids.h"
#include "print/paper_locale_win.h"
#include "shell/main_window_win.h"
#include "shell/startup_win.h"
#include "../win_common/wine_helpers.h"

namespace {

INT_PTR CALLBACK quietDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

class ResourceModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = loadResourceModule(windowsPath(RESOURCE_MODULE).c_str());
        ASSERT_NE(module, nullptr) << RESOURCE_MODULE;
    }
    void TearDown() override
    {
        if (module != nullptr)
            FreeLibrary(module);
    }
    HMODULE module = nullptr;
};

TEST_F(ResourceModuleTest, StringsDialogsAndIconComeFromTheDataFile)
{
    char caption[128] = {};
    EXPECT_GT(LoadStringA(module, IDS_CAPTION, caption, sizeof caption), 0);

    HICON icon = LoadIconA(module, MAKEINTRESOURCEA(IDI_APP));
    EXPECT_NE(icon, nullptr);

    for (int id : {IDD_WAIT, IDD_CONFIRM, IDD_PRINTING}) {
        HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(id), nullptr, quietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << "dialog " << id;
        EXPECT_NE(GetDlgItem(dialog, IDC_MESSAGE), nullptr) << "dialog " << id;
        DestroyWindow(dialog);
    }
}

TEST_F(ResourceModuleTest, MainWindowComesUpWithTheModuleIcon)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_NE(registerMainWindowClass(instance, module), 0);
    WNDCLASSA windowClass = {};
    ASSERT_TRUE(GetClassInfoA(instance, kMainWindowClass, &windowClass));
    EXPECT_NE(windowClass.hIcon, nullptr);
    EXPECT_EQ(windowClass.style, 0u);
    EXPECT_EQ(windowClass.hbrBackground, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(windowClass.lpfnWndProc, mainWindowProc);

    // Creation publishes the handle and decides the paper region.
    PageJob job;
    job.metricPaper = -1;
    MainWindowState state;
    state.job = &job;
    state.module = module;
    ASSERT_EQ(createMainWindow(instance, SW_HIDE, state), 1);
    HWND window = state.window;
    EXPECT_EQ(job.metricPaper, isMetricLocale());
    DWORD published = 0;
    EXPECT_TRUE(readDword(HKEY_CURRENT_USER, kRendezvousKeyPath, kRendezvousValueName, &published));
    EXPECT_EQ(published, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window)));

    // Minimising leaves the sizes alone; restoring reads them again.
    const int16_t width = state.windowWidth, height = state.windowHeight;
    EXPECT_EQ(width, state.initialWindowWidth);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(state.windowWidth, width);
    EXPECT_EQ(state.windowHeight, height);
    SetWindowPos(window, nullptr, 0, 0, 500, 600, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    ShowWindow(window, SW_RESTORE);
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(state.windowWidth, rect.right - rect.left);
    EXPECT_EQ(state.windowHeight, rect.bottom - rect.top);

    // Destroying it ends the message loop with code 0.
    DestroyWindow(window);
    MSG message = {};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);

    state.rendezvous.withdraw();
    UnregisterClassA(kMainWindowClass, instance);
}

TEST(ResourceModuleLoadTest, MissingModulesDoNotLoad)
{
    for (const char *path : {"", "PDF", "Z:\\nowhere\\none.dll"})
        EXPECT_EQ(loadResourceModule(path), nullptr) << '"' << path << '"';
}

}  // namespace
