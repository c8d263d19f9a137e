// The test program carries the same version resource and manifest as the
// utility (cmake/version_resource.cmake with MANIFEST), so the system's
// reading of them can be checked from inside.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(ProgramManifest, AsksForCommonControls6AndNoDpiAwareness)
{
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr) << "no manifest resource 1";
    const char *data = static_cast<const char *>(LockResource(LoadResource(nullptr, found)));
    const std::string manifest(data, SizeofResource(nullptr, found));
    EXPECT_NE(manifest.find("Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_EQ(manifest.find("dpiAware"), std::string::npos);

    // The system follows it: the common controls come from the side-by-side
    // store of version 6, not from the system folder's version 5. (Wine
    // reports 5.81 from DllGetVersion for both, so the file is what tells.)
    HMODULE controls = LoadLibraryA("comctl32.dll");
    ASSERT_NE(controls, nullptr);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(controls, path, MAX_PATH);
    FreeLibrary(controls);
    std::string lower = path;
    for (char &c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower.find("common-controls"), std::string::npos) << path;
}

TEST(ProgramManifest, ProgramVersionResourceReadsBack)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, &block[0]));
    VS_FIXEDFILEINFO *fixedInfo = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(&block[0], "\\", reinterpret_cast<void **>(&fixedInfo), &length));
    EXPECT_EQ(fixedInfo->dwFileType, static_cast<DWORD>(VFT_APP));
    char *name = nullptr;
    ASSERT_TRUE(VerQueryValueA(&block[0], "\\StringFileInfo\\040904b0\\OriginalFilename",
                               reinterpret_cast<void **>(&name), &length));
    EXPECT_STREQ(name, "win_resources_test.exe");
}

}  // namespace
