// The page-fit tests, the same for every measurer. Included by a test file
// after it has defined the fixture PageFitTest, whose `measurer` (FreeType
// natively, the system's fonts on Windows) is ready when a test starts.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "content/layout_table.h"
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

// A row's label is measured where the page draws it: whenever the layout
// loader reads the row as shown, whatever number shows it.
TEST_F(PageFitTest, RowLabelIsMeasuredWhenTheLoaderShowsTheRow)
{
    const std::string tooWide = "string 7012 (label of row 12): \"Width of the paper sheet\" runs "
                                "into its value's column at x 180 by ";
    const struct {
        const char *shownBy;
        const char16_t *row;
        bool measured;
    } cases[] = {
        {"1", u"1, 7012, 0, 125, 196, 1, 0, 0", true},
        {"2", u"2, 7012, 0, 125, 196, 1, 0, 0", true},
        {"-1", u"-1, 7012, 0, 125, 196, 1, 0, 0", true},
        {"0", u"0, 7012, 0, 125, 196, 1, 0, 0", false},
        {"5", u"5, 7012, 0, 125, 196, 1, 0, 0", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("first number ") + c.shownBy);
        ModuleContent module = moduleFromScript("en/cfgpage-en.rc");
        module.strings[kFirstRowString + 12] = c.row;
        module.strings[IDS_ROW_LABEL_FIRST + 12] = u"Width of the paper sheet";
        const std::string found = pageFitFindings(module, measurer);
        EXPECT_EQ(found.find(tooWide) != std::string::npos, c.measured) << found;
    }
}
