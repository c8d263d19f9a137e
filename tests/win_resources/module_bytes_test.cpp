// The modules' texts reach the program as bytes of the system's ANSI code
// page, which is what the page's lengths, limits and fonts count on: the
// German module's umlauts as Windows-1252 bytes, one byte each; the Japanese
// module's kana and kanji as code page 932 bytes, two for each. The Japanese
// module is tested under a Japanese locale, where the ANSI code page is 932.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "module_paths.h"
#include "resource_ids.h"

namespace {

struct TextBytes {
    unsigned id;
    const char *bytes;
};

bool isUnderTest(const char *name)
{
    const std::vector<std::string> &names = moduleNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Reads each string of `name` as the program does and compares its bytes.
template <size_t N>
void expectTextBytes(const char *name, const TextBytes (&cases)[N])
{
    const std::string path = modulePath(name);
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << path;
    for (const TextBytes &c : cases) {
        char buffer[128] = "";
        LoadStringA(module, c.id, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.bytes) << "string " << c.id;
    }
    FreeLibrary(module);
}

TEST(GermanModule, UmlautsArriveAsWindows1252Bytes)
{
    if (!isUnderTest("cfgpage-de.dll"))
        GTEST_SKIP() << "cfgpage-de.dll is not under test";
    if (GetACP() != 1252)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";
    const TextBytes cases[] = {
        {IDS_ROW_LABEL_FIRST + 13, "L\xE4nge"},
        {IDS_SECTION1, "Papierquellen und -gr\xF6\xDF"
                       "en"},
        {IDS_FILE_KIND_4 + 1, "Formular\xFC"
                              "berlagerung"},
        {IDS_PAPER_FIRST + 11, "10 \xD7 14 Zoll "},
    };
    expectTextBytes("cfgpage-de.dll", cases);
}

TEST(JapaneseModule, KanaAndKanjiArriveAsCodePage932Bytes)
{
    if (!isUnderTest("cfgpage-ja.dll"))
        GTEST_SKIP() << "cfgpage-ja.dll is not under test";
    ASSERT_EQ(GetACP(), 932u) << "the ANSI code page is " << GetACP()
                              << ": the Japanese module is tested under LC_ALL=ja_JP.UTF-8, "
                                 "a locale that scripts/setup.sh generates";
    const TextBytes cases[] = {
        {IDS_TITLE, "\x8d\x5c\x90\xac\x83\x79\x81\x5b\x83\x57"},  // 構成ページ
        {IDS_INFO4, "\x92\xca\x90\x4d\x90\xdd\x92\xe8"},          // 通信設定
        {IDS_ROW_LABEL_FIRST + 5, "\x83\x67\x83\x8c\x83\x43"
                                  "1"},  // トレイ1
        {IDS_PAPER_FIRST + 11, "10\x81\x7e"
                               "14 \x83\x43\x83\x93\x83\x60 "},  // 10×14 インチ
    };
    expectTextBytes("cfgpage-ja.dll", cases);
}

}  // namespace
