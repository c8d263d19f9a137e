// The Japanese module's kana and kanji reach the program as code page 932
// bytes, two for each, which is what the limits in bytes count on. The module
// is tested under a Japanese locale, where the ANSI code page is 932.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "module_paths.h"
#include "resource_ids.h"

namespace {

TEST(JapaneseModule, KanaAndKanjiArriveAsCodePage932Bytes)
{
    const std::vector<std::string> &names = moduleNames();
    if (std::find(names.begin(), names.end(), "cfgpage-ja.dll") == names.end())
        GTEST_SKIP() << "cfgpage-ja.dll is not under test";
    ASSERT_EQ(GetACP(), 932u) << "the ANSI code page is " << GetACP()
                              << ": the Japanese module is tested under LC_ALL=ja_JP.UTF-8, "
                                 "a locale that scripts/setup.sh generates";

    const std::string path = modulePath("cfgpage-ja.dll");
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << path;
    const struct {
        unsigned id;
        const char *bytes;
    } cases[] = {
        {IDS_TITLE, "\x8d\x5c\x90\xac\x83\x79\x81\x5b\x83\x57"},  // 構成ページ
        {IDS_INFO4, "\x92\xca\x90\x4d\x90\xdd\x92\xe8"},          // 通信設定
        {IDS_ROW_LABEL_FIRST + 5, "\x83\x67\x83\x8c\x83\x43"
                                  "1"},  // トレイ1
        {IDS_PAPER_FIRST + 11, "10\x81\x7e"
                               "14 \x83\x43\x83\x93\x83\x60 "},  // 10×14 インチ
    };
    for (const auto &c : cases) {
        char buffer[128] = "";
        LoadStringA(module, c.id, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.bytes) << "string " << c.id;
    }
    FreeLibrary(module);
}

}  // namespace
