// The paper region follows the country that Wine reports for the user. Wine
// honours the user's override "iCountry" under Control Panel\International,
// read once per process, so each country is tried in a fresh process.
#include <gtest/gtest.h>

#include <string>

#include "print/paper_locale_win.h"
#include "../win_common/wine_helpers.h"

namespace {

const char kInternational[] = "Control Panel\\International";

bool readCountry(std::string *text)
{
    char buffer[64] = {};
    DWORD type = 0, size = sizeof buffer - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, kInternational, "iCountry", RRF_RT_REG_SZ, &type, buffer,
                     &size) != ERROR_SUCCESS)
        return false;
    *text = buffer;
    return true;
}

void writeCountry(const std::string &text)
{
    RegSetKeyValueA(HKEY_CURRENT_USER, kInternational, "iCountry", REG_SZ, text.c_str(),
                    static_cast<DWORD>(text.size() + 1));
}

// Runs this program again in its reporting mode; -1 when it does not end.
long paperRegionInFreshProcess(const std::string &country)
{
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    ChildProcess child;
    if (!child.start(self, "--paper-region " + country))
        return -1;
    return child.waitForExit();
}

TEST(PaperRegionTest, FollowsTheUsersCountry)
{
    std::string saved;
    ASSERT_TRUE(readCountry(&saved));
    const struct {
        const char *country;
        long metric;
    } cases[] = {{"1", 0}, {"2", 0}, {"52", 0}, {"49", 1}, {"44", 1}, {"600", 1}};
    for (const auto &c : cases) {
        writeCountry(c.country);
        // 2: the child saw another country than the one written.
        EXPECT_EQ(paperRegionInFreshProcess(c.country), 100 + c.metric) << c.country;
    }
    writeCountry(saved);
}

}  // namespace

// Reporting mode: exits with 100 + isMetricLocale(), or 2 when the system
// reports another country than `expected`.
int reportPaperRegion(const char *expected)
{
    WCHAR country[16] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, country, 16);
    char narrow[16] = {};
    WideCharToMultiByte(CP_ACP, 0, country, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
    if (std::string(narrow) != expected)
        return 2;
    return 100 + isMetricLocale();
}
