// The page-fit check on Windows, with the system's fonts: the same cases as
// the native test (tests/cfgmodule/page_fit_test.cpp), the same findings; the
// distances are printed beside the native ones in the notes.
#include "page_fit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "gdi_measurer_win.h"
#include "page_fit_cases.h"
#include "resource_ids.h"

namespace {

class PageFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(measurer.ready()) << "no memory device context";
        std::cout << "measured with " << measurer.fontName() << "\n";
    }
    std::string findings(const ModuleContent &module)
    {
        std::string lines;
        for (const Finding &finding : checkPageFit(module, measurer))
            lines += findingLine(finding) + "\n";
        return lines;
    }
    GdiMeasurer measurer;
};

TEST_F(PageFitTest, ProjectModulesFitThePage)
{
    for (const char *script : kProjectModuleScripts) {
        SCOPED_TRACE(script);
        const ModuleContent module = moduleFromScript(script);
        ASSERT_GT(module.strings.size(), 100u);
        EXPECT_EQ(findings(module), "");
    }
}

TEST_F(PageFitTest, TextMadeTooLongIsFoundWithWhatItRunsInto)
{
    for (const auto &c : kPageFitCases) {
        SCOPED_TRACE(c.name);
        ModuleContent module = moduleFromScript("en/cfgpage-en.rc");
        module.strings[c.id] = c.text;
        const std::string found = findings(module);
        EXPECT_NE(found.find(c.finding), std::string::npos) << found;
        std::cout << found;
    }
}

}  // namespace
