#include "content/module_rules.h"

#include <algorithm>

#include "content/layout_table.h"
#include "content/page_texts.h"
#include "content/page_words.h"
#include "content/value_format.h"
#include "resource_ids.h"

const char kTypicalDeviceName[] = "Office Printer 4200";

namespace {

enum { kValueBytes = static_cast<int>(kValueTextSize) - 1 };

template <size_t N>
constexpr int placeOf(char (PageTexts::*)[N])
{
    return static_cast<int>(N) - 1;
}

TextRule text(unsigned id, const char *what, int readLimit, int placeBytes)
{
    return TextRule{id, what, readLimit, placeBytes, {}, 0};
}

TextRule word(unsigned id, const char *what)
{
    return text(id, what, kWordLimit, kWordLimit - 1);
}

TextRule format(unsigned id, const char *what, int readLimit, std::vector<FormatArg> arguments,
                int filledBytes = kValueBytes)
{
    return TextRule{id, what, readLimit, readLimit - 1, arguments, filledBytes};
}

std::vector<TextRule> makeRules()
{
    std::vector<TextRule> rules = {
        text(IDS_WAIT_TEXT, "wait message", kWaitTextLimit, kWaitTextLimit - 1),
        text(IDS_CONFIRM_TEXT, "print question", kDialogTextLimit, kDialogTextLimit - 1),
        text(IDS_PRINTING_TEXT, "printing message", kDialogTextLimit, kDialogTextLimit - 1),
        text(IDS_PRINT_ERROR_CAPTION, "print-error caption", kErrorCaptionLimit,
             kErrorCaptionLimit - 1),
        text(IDS_OUT_OF_DISK, "out-of-disk message", kErrorTextLimit, kErrorTextLimit - 1),
        text(IDS_OUT_OF_MEMORY, "out-of-memory message", kErrorTextLimit, kErrorTextLimit - 1),
        text(IDS_TITLE, "page title", kPageStringLimit, placeOf(&PageTexts::titleText)),
        text(IDS_SECTION4, "section text 4", kPageStringLimit, placeOf(&PageTexts::sectionText4)),
        format(IDS_MODEL_FORMAT, "model format", kPageStringLimit, {textArg(kTypicalDeviceName)},
               placeOf(&PageTexts::modelText)),
        text(IDS_INFO1, "info text 1", kPageStringLimit, placeOf(&PageTexts::infoText1)),
        text(IDS_INFO2, "info text 2", kPageStringLimit, placeOf(&PageTexts::infoText2)),
        text(IDS_INFO3, "info text 3", kPageStringLimit, placeOf(&PageTexts::infoText3)),
        text(IDS_INFO4, "info text 4", kPageStringLimit, placeOf(&PageTexts::infoText4)),
        text(IDS_SECTION1, "section text 1", kPageStringLimit, placeOf(&PageTexts::sectionText1)),
        text(IDS_SECTION2, "section text 2", kPageStringLimit, placeOf(&PageTexts::sectionText2)),
        text(IDS_SECTION3, "section text 3", kPageStringLimit, placeOf(&PageTexts::sectionText3)),
        word(IDS_PAPER_SPECIAL, "word for any paper size"),
        word(IDS_STATE_SET, "word for a set state"),
        word(IDS_STATE_CLEAR, "word for a clear state"),
        text(IDS_NETWORK_NOTICE, "network notice", kNoticeLimit, kNoticeLimit - 1),
        format(IDS_SPEED_FORMAT, "network speed format", kWordLimit, {numberArg(100)}),
        format(IDS_FILE_KIND_FORMAT_A, "file kind format", kWordLimit, {numberArg(85)}),
        format(IDS_FILE_KIND_FORMAT_B, "file kind format", kWordLimit, {numberArg(92)}),
        word(IDS_NONE, "word for none"),
        format(IDS_CAPACITY_FORMAT, "capacity format", kWordLimit, {numberArg(4095)}),
        word(IDS_SPEED_AUTO, "word for an automatic speed"),
        word(IDS_NETWORK_OFF, "word for the network off"),
        word(IDS_NETWORK_ON, "word for the network on"),
        format(IDS_OPTION_B_FORMAT, "timeout format", kWordLimit, {numberArg(60)}),
        format(IDS_OPTION_A_FORMAT, "sleep format", kWordLimit, {numberArg(15)}),
        format(IDS_MM_FORMAT, "millimetre format", kDimensionFormatLimit,
               {numberArg(65535), numberArg(9)}),
        format(IDS_INCH_FORMAT, "inch format", kDimensionFormatLimit,
               {numberArg(65535), numberArg(99)}),
        text(IDS_CAPTION, "window and dialog caption", kCaptionLimit, kCaptionLimit - 1),
        text(IDS_DUPLEX_WORD, "word beside the duplex rows", kDuplexWordSize, kDuplexWordSize - 1),
        word(IDS_FILE_ID_HEADER, "file list's number header"),
        word(IDS_FILE_NAME_HEADER, "file list's name header"),
        word(IDS_FILE_CONTENTS_HEADER, "file list's contents header"),
        format(IDS_TRAY_FORMAT, "default tray format", kWordLimit, {numberArg(4)}),
        word(IDS_PAPER_SUFFIX_SE, "paper suffix, short edge first"),
        word(IDS_PAPER_SUFFIX_LE, "paper suffix, long edge first"),
    };
    for (unsigned id = IDS_FILE_KIND_4; id <= IDS_FILE_KIND_12; ++id)
        rules.push_back(word(id, "file kind word"));
    for (int number = 0; number < 128; ++number) {
        const unsigned id = paperWordFor(number);
        if (id != 0)
            rules.push_back(text(id, "paper-size word", kWordLimit, kPaperWordMax));
    }
    std::sort(rules.begin(), rules.end(),
              [](const TextRule &a, const TextRule &b) { return a.id < b.id; });
    return rules;
}

}  // namespace

const std::vector<TextRule> &moduleTextRules()
{
    static const std::vector<TextRule> rules = makeRules();
    return rules;
}

const std::vector<DialogRule> &moduleDialogRules()
{
    static const std::vector<DialogRule> rules = {
        {IDD_WAIT, "wait dialog", "no message shows while the page is prepared", true, false},
        {IDD_CONFIRM, "print question", "the job prints without asking", false, true},
        {IDD_PRINTING, "printing dialog", "no message shows while the page prints", true, false},
    };
    return rules;
}

const TextRule *findTextRule(unsigned id)
{
    for (const TextRule &rule : moduleTextRules())
        if (rule.id == id)
            return &rule;
    return nullptr;
}
