// The resource module is mapped as data only; its strings, dialogs and icon
// must still serve the window and the dialogs.
#include <gtest/gtest.h>

#include "rendezvous/reg_key.h"
#include "resource_ids.h"
#include "shell/main_window.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "wine_helpers.h"

namespace {

INT_PTR CALLBACK quietDialogProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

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
    resourceModule = module;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    ASSERT_NE(registerMainWindowClass(instance), 0);
    WNDCLASSA windowClass = {};
    ASSERT_TRUE(GetClassInfoA(instance, kMainWindowClass, &windowClass));
    EXPECT_NE(windowClass.hIcon, nullptr);
    EXPECT_EQ(windowClass.style, 0u);
    EXPECT_EQ(windowClass.hbrBackground, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(windowClass.lpfnWndProc, mainWindowProc);

    // Creation publishes the handle and decides the paper region.
    metricPaper = -1;
    ASSERT_EQ(createMainWindow(instance, SW_HIDE), 1);
    HWND window = static_cast<HWND>(mainWindow);
    EXPECT_EQ(metricPaper, isMetricLocale());
    DWORD published = 0;
    EXPECT_TRUE(readDword(HKEY_CURRENT_USER, kRendezvousKeyPath, kRendezvousValueName, &published));
    EXPECT_EQ(published, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window)));

    // Minimising leaves the sizes alone; restoring reads them again.
    const int16_t width = windowWidth, height = windowHeight;
    EXPECT_EQ(width, initialWindowWidth);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(windowWidth, width);
    EXPECT_EQ(windowHeight, height);
    SetWindowPos(window, nullptr, 0, 0, 500, 600, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    ShowWindow(window, SW_RESTORE);
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(windowWidth, rect.right - rect.left);
    EXPECT_EQ(windowHeight, rect.bottom - rect.top);

    // Destroying it ends the message loop with code 0.
    DestroyWindow(window);
    MSG message = {};
    EXPECT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);

    regKey.close();
    RegKey::deleteKey(HKEY_CURRENT_USER, kRendezvousKeyPath);
    UnregisterClassA(kMainWindowClass, instance);
    resourceModule = nullptr;
    mainWindow = nullptr;
}

TEST(ResourceModuleLoadTest, MissingModulesDoNotLoad)
{
    for (const char *path : {"", "PDF", "Z:\\nowhere\\none.dll"})
        EXPECT_EQ(loadResourceModule(path), nullptr) << '"' << path << '"';
}

}  // namespace
