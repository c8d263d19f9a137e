// The German module's umlauts reach the program as Windows-1252 bytes, one
// byte each, which is what the page's lengths and fonts count on.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "module_paths.h"
#include "resource_ids.h"

namespace {

TEST(GermanModule, UmlautsArriveAsWindows1252Bytes)
{
    const std::vector<std::string> &names = moduleNames();
    if (std::find(names.begin(), names.end(), "cfgpage-de.dll") == names.end())
        GTEST_SKIP() << "cfgpage-de.dll is not under test";
    if (GetACP() != 1252)
        GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 1252";

    const std::string path = modulePath("cfgpage-de.dll");
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << path;
    const struct {
        unsigned id;
        const char *bytes;
    } cases[] = {
        {IDS_ROW_LABEL_FIRST + 13, "L\xE4nge"},
        {IDS_SECTION1, "Papierquellen und -gr\xF6\xDF"
                       "en"},
        {IDS_FILE_KIND_4 + 1, "Formular\xFC"
                              "berlagerung"},
        {IDS_PAPER_FIRST + 11, "10 \xD7 14 Zoll "},
    };
    for (const auto &c : cases) {
        char buffer[128] = "";
        LoadStringA(module, c.id, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer), c.bytes) << "string " << c.id;
    }
    FreeLibrary(module);
}

}  // namespace
