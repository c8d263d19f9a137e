// The page-fit tests, the same for every measurer. Included by a test file
// after it has defined the fixture PageFitTest, whose `measurer` (FreeType
// natively, the system's fonts on Windows) is ready when a test starts.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "page_fit.h"
#include "page_fit_cases.h"

// The check's findings on `module`, a line each.
template <class Measurer>
std::string pageFitFindings(const ModuleContent &module, Measurer &measurer)
{
    std::string lines;
    for (const Finding &finding : checkPageFit(module, measurer))
        lines += findingLine(finding) + "\n";
    return lines;
}

TEST_F(PageFitTest, ProjectModulesFitThePage)
{
    for (const char *script : kProjectModuleScripts) {
        SCOPED_TRACE(script);
        const ModuleContent module = moduleFromScript(script);
        ASSERT_GT(module.strings.size(), 100u);
        EXPECT_EQ(pageFitFindings(module, measurer), "");
    }
}

TEST_F(PageFitTest, TextMadeTooLongIsFoundWithWhatItRunsInto)
{
    for (const auto &c : kPageFitCases) {
        SCOPED_TRACE(c.name);
        ModuleContent module = moduleFromScript("en/cfgpage-en.rc");
        module.strings[c.id] = c.text;
        const std::string found = pageFitFindings(module, measurer);
        EXPECT_NE(found.find(c.finding), std::string::npos) << found;
        std::cout << found;
    }
}
