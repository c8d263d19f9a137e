// The page-fit tests, the same for every measurer. Included by a test file
// after it has defined the fixture PageFitTest, whose `measurer` (FreeType
// natively, the system's fonts on Windows) is ready when a test starts.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "code_page.h"
#include "content/module_rules.h"

#include "content/layout_table.h"
#include "page_fit.h"
#include "page_fit_cases.h"
#include "record_fit.h"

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

// A body text is as wide as Arial prints it on Windows: a stand-in for Arial
// that counts its average width over other glyphs (Liberation Sans under
// Wine) must not make the check measure the page's texts narrower than they
// print.
TEST_F(PageFitTest, TextsAreAsWideAsArialPrintsThem)
{
    for (const auto &c : kPageWidthCases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        const int width = measurer.width(c.font, c.text);
        std::cout << utf16ToUtf8(c.text) << ": " << width << " dots\n";
        EXPECT_NEAR(width, c.dots, c.dots * 3 / 100);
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

// A record's texts on the page of the English module: the typical record
// fits; each text made too long is named by its field with what it runs
// into or how it is cut, and its room; a text that fits its room is not.
TEST_F(PageFitTest, RecordTextsAreMeasuredInTheirPlacesWithTheirRoom)
{
    const ModuleContent module = moduleFromScript("en/cfgpage-en.rc");
    CharacterRule characters;
    ASSERT_TRUE(characterRuleFor(1252, &characters));
    const auto findings = [&](const StatusRecord &record) {
        std::string lines;
        for (const Finding &f : checkRecordFit(record, module, 1252, characters, measurer).findings)
            lines += f.what + ": " + f.message + "\n";
        return lines;
    };
    const auto set = [](char *field, size_t size, const std::string &text) {
        std::snprintf(field, size, "%s", text.c_str());
    };
    StatusRecord typical = {};
    set(typical.deviceName, sizeof typical.deviceName, kTypicalDeviceName);
    typical.netFlags = 0x80;  // the network is on: its rows are shown
    typical.flags = kFlagFileList;
    set(typical.netNameText, sizeof typical.netNameText, "office-printer");
    set(typical.files[0].name, sizeof typical.files[0].name, "letterhead.pcl");
    typical.files[0].kind = 1;
    typical.files[1].kind = 255;
    EXPECT_EQ(findings(typical), "");
    const RecordFit fit = checkRecordFit(typical, module, 1252, characters, measurer);
    std::string fields;
    for (const RecordTextFit &text : fit.texts)
        fields += text.field + " to " + text.neighbour + "; ";
    EXPECT_EQ(fields, "deviceName to the title; netIdText to the page's right frame; netNameText "
                      "to the page's right frame; row37Text to the label of row 38; files[0].name "
                      "to files[0]'s kind; ");
    ASSERT_FALSE(fit.texts.empty());
    EXPECT_GT(fit.texts.back().roomCharacters, 30);

    const struct {
        const char *name;
        std::function<void(StatusRecord &)> change;
        std::vector<std::string> starts;
    } cases[] = {
        {"a device name of 59 characters",
         [&](StatusRecord &r) {
             set(r.deviceName, sizeof r.deviceName,
                 "Workgroup Laser 40N: a device name of fifty-nine characters");
         },
         {"deviceName: \"Workgroup Laser 40N: a device n\" runs into the title \"Configuration "
          "Page\" by ",
          "deviceName: \"Workgroup Laser 40N: a device name of fifty-nine characters\" is cut to "
          "its first 31 of 59 bytes on the page: its room is "}},
        {"a network name of 32 characters",
         [&](StatusRecord &r) {
             set(r.netNameText, sizeof r.netNameText, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
         },
         {"netNameText: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\" is cut to its first 31 of 32 bytes "
          "on the page: its room is "}},
        // (It runs past the frame too where the body font is as wide as
        // Arial, not under Wine: that line is not asked for.)
        {"a file name of 40 wide letters",
         [&](StatusRecord &r) {
             set(r.files[0].name, sizeof r.files[0].name, std::string(40, 'W'));
         },
         {"files[0].name: \"" + std::string(40, 'W') + "\" runs into files[0]'s kind \""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StatusRecord record = typical;
        c.change(record);
        std::istringstream lines(findings(record));
        std::vector<std::string> found;
        for (std::string line; std::getline(lines, line);)
            found.push_back(line);
        ASSERT_EQ(found.size(), c.starts.size()) << findings(record);
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].substr(0, c.starts[i].size()), c.starts[i]);
    }
}
