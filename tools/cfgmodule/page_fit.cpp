#include "page_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_words.h"
#include "content/text_format.h"
#include "resource_ids.h"

namespace {

const int kPageWidth = 2480, kPageHeight = 3508;
const int kFrameLeft = 20, kFrameRight = 610;
const int kRightColumn = 330;  // where the right column's heading begins

int scaleX(int gx)
{
    return static_cast<int>(std::trunc(gx * (kPageWidth * 0.0015625)));
}

int scaleY(int gy)
{
    return static_cast<int>(std::trunc(gy * (kPageHeight * 0.0020833333333333333)));
}

enum class Align { left, centre, right };

struct PlacedText {
    std::string name;  // what it is, for the finding
    unsigned id;       // the string it comes from, or whose place a held word takes
    PageFontKind font;
    Align align;
    int x, y;  // its anchor, in grid units
    std::u16string text;
    // Where it runs on the reference page, in dots.
    int left = 0, right = 0, top = 0, bottom = 0;
};

std::u16string fromAscii(const char *text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::string toUtf8(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text) {
        const uint32_t u = c;
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// The model format filled with the typical device name: "%s" and the like
// stand for it; other texts are measured as they are.
std::u16string filledModel(const std::u16string &format)
{
    std::u16string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            size_t j = i + 1;
            while (j < format.size() && format[j] != u's' && format[j] != u'%' &&
                   (format[j] == u'-' || (format[j] >= u'0' && format[j] <= u'9') ||
                    format[j] == u'.'))
                ++j;
            if (j < format.size() && format[j] == u's') {
                out += fromAscii(kTypicalDeviceName);
                i = j;
                continue;
            }
            if (j < format.size() && format[j] == u'%') {
                out += u'%';
                i = j;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

void addString(std::vector<PlacedText> &texts, const ModuleContent &module, unsigned id,
               const char *name, PageFontKind font, Align align, int x, int y)
{
    const auto found = module.strings.find(id);
    if (found == module.strings.end())
        return;
    std::u16string text = id == IDS_MODEL_FORMAT ? filledModel(found->second) : found->second;
    // The page holds a text as far as its place does: measured so, a text
    // over its limit is the byte check's finding, not this one's. Cut by
    // UTF-16 units, which are the bytes of a single-byte code page.
    if (const TextRule *rule = findTextRule(id)) {
        const size_t place =
            static_cast<size_t>(rule->arguments.empty() ? rule->placeBytes : rule->filledBytes);
        if (text.size() > place)
            text.resize(place);
    }
    texts.push_back({name, id, font, align, x, y, text});
}

// A page word as the page shows it: the module's, or where the module lacks
// it the word the utility holds.
void addPageWord(std::vector<PlacedText> &texts, const ModuleContent &module, unsigned id,
                 const char *name, int x, int y)
{
    const auto found = module.strings.find(id);
    if (found != module.strings.end() && !found->second.empty())
        addString(texts, module, id, name, PageFontKind::body, Align::left, x, y);
    else
        texts.push_back(
            {name, id, PageFontKind::body, Align::left, x, y, fromAscii(heldPageWord(id))});
}

// The row strings as the layout loader decodes them: shown, label id, x, y,
// align.
void addRowLabels(std::vector<PlacedText> &texts, const ModuleContent &module)
{
    for (int n = 0; n < kLoadedRowCount; ++n) {
        if (!isRowRead(n) || !isRowDrawable(n))
            continue;
        const auto row = module.strings.find(kFirstRowString + n);
        if (row == module.strings.end())
            continue;
        std::string ascii;
        for (char16_t c : row->second)
            ascii += c < 0x80 ? static_cast<char>(c) : '?';
        LayoutRow decoded = {};
        if (decodeLayoutRow(ascii.c_str(), decoded) < 6 || !isRowShown(n, decoded))
            continue;
        // A row off the page grid is the row check's finding; nothing of it
        // is measured.
        if (!standsOnPageGrid(decoded.x, decoded.y))
            continue;
        const auto label = module.strings.find(static_cast<unsigned>(decoded.labelId));
        if (label == module.strings.end())
            continue;
        const RowAlignment alignment = rowAlignment(decoded.align);
        const Align align = alignment == RowAlignment::centre  ? Align::centre
                            : alignment == RowAlignment::right ? Align::right
                                                               : Align::left;
        // The label as far as the layout loader reads it: a longer one is
        // the byte check's finding, and is neither measured nor quoted whole.
        std::u16string shown = label->second;
        if (shown.size() > kLabelSize - 1)
            shown.resize(kLabelSize - 1);
        texts.push_back({"label of row " + std::to_string(n), label->first, PageFontKind::body,
                         align, decoded.x, decoded.y, shown});
    }
}

std::vector<PlacedText> placedTexts(const ModuleContent &module)
{
    std::vector<PlacedText> texts;
    addString(texts, module, IDS_TITLE, "page title", PageFontKind::title, Align::left, 50, 45);
    addString(texts, module, IDS_MODEL_FORMAT, "model text", PageFontKind::title, Align::right, 550,
              45);
    addString(texts, module, IDS_INFO1, "info text 1", PageFontKind::info, Align::left, 55, 75);
    addString(texts, module, IDS_INFO2, "info text 2", PageFontKind::info, Align::left, 55, 100);
    addString(texts, module, IDS_INFO3, "info text 3", PageFontKind::info, Align::left, 55, 122);
    addString(texts, module, IDS_INFO4, "info text 4", PageFontKind::info, Align::left, 330, 122);
    addString(texts, module, IDS_SECTION1, "section text 1", PageFontKind::section, Align::left, 70,
              132);
    addString(texts, module, IDS_SECTION2, "section text 2", PageFontKind::section, Align::left, 70,
              289);
    addString(texts, module, IDS_SECTION3, "section text 3", PageFontKind::section, Align::left, 70,
              323);
    addString(texts, module, IDS_SECTION4, "section text 4", PageFontKind::section, Align::left, 70,
              345);
    addString(texts, module, IDS_NETWORK_NOTICE, "network notice", PageFontKind::body, Align::left,
              340, 142);
    addPageWord(texts, module, IDS_DUPLEX_WORD, "word beside the duplex rows", 80, 254);
    addPageWord(texts, module, IDS_FILE_ID_HEADER, "file list's number header", 80, 355);
    addPageWord(texts, module, IDS_FILE_NAME_HEADER, "file list's name header", 180, 355);
    addPageWord(texts, module, IDS_FILE_CONTENTS_HEADER, "file list's contents header", 420, 355);
    addRowLabels(texts, module);
    return texts;
}

void measure(PlacedText &text, TextMeasurer &measurer)
{
    const int width = measurer.width(text.font, text.text);
    const int x = scaleX(text.x);
    text.left = text.align == Align::left    ? x
                : text.align == Align::right ? x - width
                                             : x - width / 2;
    text.right = text.left + width;
    text.top = scaleY(text.y);
    text.bottom = text.top + referencePageFont(text.font).height;
}

Finding finding(const PlacedText &text, const std::string &message)
{
    return Finding{"string", text.id, text.name, message};
}

std::string dots(int n)
{
    return std::to_string(n) + (n == 1 ? " dot" : " dots");
}

}  // namespace

PageFontSize referencePageFont(PageFontKind kind)
{
    switch (kind) {
    case PageFontKind::title: return {scaleY(13), 0, 800};
    case PageFontKind::info: return {scaleY(11), 0, 600};
    case PageFontKind::section: return {scaleY(10), 0, 500};
    case PageFontKind::body: break;
    }
    return {scaleY(6), scaleX(4), 400};
}

std::vector<Finding> checkPageFit(const ModuleContent &module, TextMeasurer &measurer)
{
    std::vector<PlacedText> texts = placedTexts(module);
    for (PlacedText &text : texts)
        measure(text, measurer);

    std::vector<Finding> findings;
    const int frameLeft = scaleX(kFrameLeft), frameRight = scaleX(kFrameRight);
    for (const PlacedText &text : texts) {
        const std::string quoted = quotedText(toUtf8(text.text));
        if (text.right > frameRight)
            findings.push_back(finding(text, quoted + " runs past the page's right frame by " +
                                                 dots(text.right - frameRight) + " (A4, 300 dpi)"));
        if (text.left < frameLeft)
            findings.push_back(finding(text, quoted + " runs past the page's left frame by " +
                                                 dots(frameLeft - text.left) + " (A4, 300 dpi)"));
    }
    // A row's label that runs into the column its value stands in (x 180 for
    // a row at x 300 or less, else x 420).
    for (const PlacedText &text : texts) {
        if (text.name.compare(0, 12, "label of row") != 0)
            continue;
        const int valueX = text.x <= 300 ? 180 : 420;
        const int column = scaleX(valueX);
        if (text.left < column && text.right > column)
            findings.push_back(finding(text, quotedText(toUtf8(text.text)) +
                                                 " runs into its value's column at x " +
                                                 std::to_string(valueX) + " by " +
                                                 dots(text.right - column) + " (A4, 300 dpi)"));
    }
    // A heading of the left column that reaches the right column, where the
    // "Network" heading (x 330) and the network rows stand.
    for (const PlacedText &text : texts) {
        const bool leftHeading = text.id == IDS_INFO3 || text.id == IDS_SECTION1 ||
                                 text.id == IDS_SECTION2 || text.id == IDS_SECTION3 ||
                                 text.id == IDS_SECTION4;
        const int column = scaleX(kRightColumn);
        if (leftHeading && text.right > column)
            findings.push_back(finding(text, quotedText(toUtf8(text.text)) +
                                                 " runs into the right column at x " +
                                                 std::to_string(kRightColumn) + " by " +
                                                 dots(text.right - column) + " (A4, 300 dpi)"));
    }
    // Two texts of one line: their cells overlap in height and in width. The
    // network notice stands in the place of the network rows, never beside
    // them.
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const PlacedText &a = texts[i], &b = texts[j];
            if (a.text.empty() || b.text.empty() || a.id == IDS_NETWORK_NOTICE ||
                b.id == IDS_NETWORK_NOTICE)
                continue;
            // One line: their cells share more than half the smaller height
            // (the design's headings stand closer than their cells).
            const int shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (2 * shared <= std::min(a.bottom - a.top, b.bottom - b.top))
                continue;
            const int overlap = std::min(a.right, b.right) - std::max(a.left, b.left);
            if (overlap <= 0)
                continue;
            const PlacedText &first = a.left <= b.left ? a : b;
            const PlacedText &second = a.left <= b.left ? b : a;
            findings.push_back(finding(first, quotedText(toUtf8(first.text)) + " runs into " +
                                                  second.name + " " +
                                                  quotedText(toUtf8(second.text)) + " by " +
                                                  dots(overlap) + " (A4, 300 dpi)"));
        }
    }
    return findings;
}

void mergeFindings(std::vector<Finding> &findings, const std::vector<Finding> &more)
{
    findings.insert(findings.end(), more.begin(), more.end());
    const auto rank = [](const Finding &f) {
        return f.resource == "string" ? 0 : f.resource == "dialog" ? 1 : 2;
    };
    std::stable_sort(findings.begin(), findings.end(), [&](const Finding &a, const Finding &b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.id < b.id;
    });
}
