#include "record_fit.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "code_page.h"
#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/string_table.h"
#include "content/text_format.h"
#include "render/page_renderer.h"
#include "resource_ids.h"
#include "utf_text.h"

namespace {

const int kPageWidth = 2480, kPageHeight = 3508;

// A text the renderer drew: where, in which font and alignment.
struct DrawnText {
    const char *source;  // the buffer it was drawn from
    std::string bytes;   // the text, trailing spaces left out
    int x, y;
    unsigned align;
    PageFontKind font;
    int left = 0, right = 0, top = 0, bottom = 0;
};

// A surface of the reference page that keeps each text drawn and the font it
// was drawn in, and draws nothing.
class MeasuringSurface : public PageSurface {
public:
    std::vector<DrawnText> drawn;

    void fillWhite(int, int) override {}
    int deviceCaps(int index) override { return index == kHorzRes ? kPageWidth : kPageHeight; }
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    SurfaceObject createFont(const FontRequest &request) override
    {
        fonts_.push_back(request.weight >= 800   ? PageFontKind::title
                         : request.weight >= 600 ? PageFontKind::info
                         : request.weight >= 500 ? PageFontKind::section
                                                 : PageFontKind::body);
        return reinterpret_cast<SurfaceObject>(fonts_.size());
    }
    SurfaceObject selectObject(SurfaceObject object) override
    {
        const SurfaceObject previous = selected_;
        selected_ = object;
        return previous;
    }
    void deleteObject(SurfaceObject) override {}
    void setTextAlign(unsigned align) override { align_ = align; }
    void textOut(int x, int y, const char *text, int length) override
    {
        std::string bytes(text, static_cast<size_t>(std::max(length, 0)));
        while (!bytes.empty() && bytes.back() == ' ')
            bytes.pop_back();
        const size_t index = reinterpret_cast<size_t>(selected_);
        const PageFontKind font =
            index >= 1 && index <= fonts_.size() ? fonts_[index - 1] : PageFontKind::body;
        drawn.push_back(DrawnText{text, bytes, x, y, align_, font});
    }
    void setTextColor(uint32_t) override {}
    void setBkMode(int) override {}
    void setMapMode(int) override {}

private:
    std::vector<PageFontKind> fonts_;
    SurfaceObject selected_ = nullptr;
    unsigned align_ = kAlignLeft;
};

std::string dots(int n)
{
    return std::to_string(n) + (n == 1 ? " dot" : " dots");
}

// A record text of the page: the buffer it is drawn from and the record's
// field, with the record's text in full for the cut.
struct RecordPlace {
    const char *buffer;
    std::string field;
    std::string whole;  // what the page would show were its place unbounded
};

}  // namespace

std::string dotsInPoints(int dots)
{
    const int tenths = (dots * 720 + 150) / 300;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " pt";
}

RecordFit checkRecordFit(const StatusRecord &record, const ModuleContent &module, int codePage,
                         const CharacterRule &characters, TextMeasurer &measurer)
{
    // The module's texts in the code page's bytes, as the utility reads them.
    StringTable table;
    for (const auto &entry : module.strings) {
        std::vector<uint32_t> unmapped;
        table[entry.first] = encodeCodePoints(utf16CodePoints(entry.second), codePage, &unmapped);
    }
    TableTexts texts(table, &characters);
    PageJob job;
    job.texts = &texts;
    job.characters = characters;
    job.record = record;
    loadLayoutTable(job);
    buildPageContent(job, job.page);
    const Page &page = job.page;

    MeasuringSurface surface;
    drawPrinterPage(surface, page);
    for (DrawnText &text : surface.drawn) {
        const int width = measurer.width(
            text.font, utf8ToUtf16(codePageToUtf8(text.bytes.data(), text.bytes.size(), codePage)));
        text.left = text.align == kAlignRight    ? text.x - width
                    : text.align == kAlignCenter ? text.x - width / 2
                                                 : text.x;
        text.right = text.left + width;
        text.top = text.y;
        text.bottom = text.y + referencePageFont(text.font).height;
    }

    // What each buffer of the page is, for naming a neighbour.
    std::map<const char *, std::string> names = {
        {page.texts.titleText, "the title"},         {page.texts.modelText, "the model text"},
        {page.texts.infoText1, "info text 1"},       {page.texts.infoText2, "info text 2"},
        {page.texts.infoText3, "info text 3"},       {page.texts.infoText4, "info text 4"},
        {page.texts.sectionText1, "section text 1"}, {page.texts.sectionText2, "section text 2"},
        {page.texts.sectionText3, "section text 3"}, {page.texts.sectionText4, "section text 4"},
        {page.networkNotice, "the network notice"},
    };
    for (int n = 0; n < kLayoutRowCount; ++n) {
        names[page.rows[n].label] = "the label of row " + std::to_string(n);
        names[page.rows[n].value] = "the value of row " + std::to_string(n);
    }
    // Counted from 0, as the record's own fields are (files[0].name).
    for (size_t i = 0; i < kFileEntryCount; ++i) {
        const std::string file = "files[" + std::to_string(i) + "]'s ";
        names[page.files[i].number] = file + "number";
        names[page.files[i].name] = file + "name";
        names[page.files[i].kind] = file + "kind";
    }
    const auto nameOf = [&](const DrawnText &text) {
        const auto found = names.find(text.source);
        if (found != names.end())
            return found->second;
        return "the word " +
               quotedText(codePageToUtf8(text.bytes.data(), text.bytes.size(), codePage));
    };

    // The record's texts and what each would be unbounded.
    std::vector<RecordPlace> places;
    {
        char format[kPageStringLimit];
        loadResourceString(&texts, IDS_MODEL_FORMAT, format);
        const FormatArg name = textArg(record.deviceName);
        char whole[512];
        formatText(whole, sizeof whole, format, &name, 1, characters);
        places.push_back({page.texts.modelText, "deviceName", whole});
    }
    places.push_back({page.rows[33].value, "netIdText", record.netIdText});
    places.push_back({page.rows[34].value, "netNameText", record.netNameText});
    places.push_back({page.rows[37].value, "row37Text", record.row37Text});
    for (int i = 0; i < page.fileCount; ++i)
        places.push_back(
            {page.files[i].name, "files[" + std::to_string(i) + "].name", record.files[i].name});

    // A character of a typical width: the typical device name's average.
    const std::u16string typical = utf8ToUtf16(kTypicalDeviceName);
    const int frameLeft = static_cast<int>(20 * (kPageWidth * 0.0015625));
    const int frameRight = static_cast<int>(610 * (kPageWidth * 0.0015625));

    RecordFit fit;
    for (const RecordPlace &place : places) {
        const auto drawn =
            std::find_if(surface.drawn.begin(), surface.drawn.end(),
                         [&](const DrawnText &t) { return t.source == place.buffer; });
        if (drawn == surface.drawn.end())
            continue;
        const DrawnText &text = *drawn;
        const std::string shownUtf8 =
            codePageToUtf8(text.bytes.data(), text.bytes.size(), codePage);
        // Its neighbours: the texts of its line, by their cells.
        const DrawnText *bound = nullptr;
        int room = 0;
        std::string boundName;
        std::vector<const DrawnText *> into;
        for (const DrawnText &other : surface.drawn) {
            if (&other == &text || other.bytes.empty())
                continue;
            const int shared = std::min(text.bottom, other.bottom) - std::max(text.top, other.top);
            if (2 * shared <= std::min(text.bottom - text.top, other.bottom - other.top))
                continue;
            if (!text.bytes.empty() &&
                std::min(text.right, other.right) > std::max(text.left, other.left))
                into.push_back(&other);
            // The room runs from the anchor away from it: to the right of a
            // left-aligned text, to the left of a right-aligned one.
            if (text.align == kAlignRight) {
                if (other.x < text.x && (bound == nullptr || other.right > bound->right) &&
                    other.left < text.x)
                    bound = &other;
            } else if (other.left > text.x && (bound == nullptr || other.left < bound->left)) {
                bound = &other;
            }
        }
        if (text.align == kAlignRight) {
            room = text.x - (bound != nullptr ? bound->right : frameLeft);
            boundName = bound != nullptr ? nameOf(*bound) : "the page's left frame";
        } else {
            room = (bound != nullptr ? bound->left : frameRight) - text.x;
            boundName = bound != nullptr ? nameOf(*bound) : "the page's right frame";
        }
        const int typicalWidth = measurer.width(text.font, typical);
        const int characters_ =
            typicalWidth > 0 ? room * static_cast<int>(typical.size()) / typicalWidth : 0;
        fit.texts.push_back({place.field, shownUtf8, room, characters_, boundName});
        const std::string roomText = "its room is " + dots(room) + " (" + dotsInPoints(room) +
                                     ", about " + std::to_string(characters_) + " characters) to " +
                                     boundName;
        for (const DrawnText *other : into) {
            const int overlap =
                std::min(text.right, other->right) - std::max(text.left, other->left);
            fit.findings.push_back(Finding{
                "record", 0, place.field,
                quotedText(shownUtf8) + " runs into " + nameOf(*other) + " " +
                    quotedText(codePageToUtf8(other->bytes.data(), other->bytes.size(), codePage)) +
                    " by " + dots(overlap) + " (A4, 300 dpi): " + roomText});
        }
        if (text.right > frameRight)
            fit.findings.push_back(Finding{"record", 0, place.field,
                                           quotedText(shownUtf8) +
                                               " runs past the page's right frame by " +
                                               dots(text.right - frameRight) + ": " + roomText});
        if (text.left < frameLeft)
            fit.findings.push_back(Finding{"record", 0, place.field,
                                           quotedText(shownUtf8) +
                                               " runs past the page's left frame by " +
                                               dots(frameLeft - text.left) + ": " + roomText});
        const size_t wholeSize = place.whole.size();
        const size_t shownSize = std::strlen(place.buffer);
        if (wholeSize > shownSize)
            fit.findings.push_back(Finding{
                "record", 0, place.field,
                quotedText(codePageToUtf8(place.whole.data(), place.whole.size(), codePage)) +
                    " is cut to its first " + std::to_string(shownSize) + " of " +
                    std::to_string(wholeSize) + " bytes on the page: " + roomText});
    }
    return fit;
}
