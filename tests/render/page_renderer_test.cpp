// The page renderer, drawn on a recording surface.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/page.h"
#include "content/page_job.h"
#include "content/string_table.h"
#include "recording_surface.h"
#include "render/page_renderer.h"
#include "sample_page.h"

namespace {

// A page built directly: title and model texts, no row shown, no file list,
// the network shown; a 1024-wide screen and a window at its creation size
// 640 x 480. What the page says is the page content's matter; these tests
// check where and how the renderer draws it.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strcpy(page.texts.titleText, "Title");
        strcpy(page.texts.modelText, "Model");
        strcpy(page.words.duplex, "Duplex");
        strcpy(page.words.fileId, "ID");
        strcpy(page.words.fileName, "File Name");
        strcpy(page.words.fileContents, "Contents");
    }

    // The texts are copied with strcpy, so label and value must fit the row's arrays with their
    // terminators. The tests below expect align 1 to draw left, 0 centred and 2 right, with other
    // values drawn left.
    void setRow(int n, int x, int y, int align, const char *label, const char *value)
    {
        PageRow &row = page.rows[n];
        row.shown = 1;
        row.x = x;
        row.y = y;
        row.align = align;
        strcpy(row.label, label);
        strcpy(row.value, value);
    }

    // `count` lines of the file list: "01" on, "file1.bin" on, and the kinds
    // "kind1" on.
    void setFiles(int count)
    {
        // Entries from count upward are not cleared, so fileCount alone says how many lines are
        // listed.
        page.fileCount = count;
        for (int i = 0; i < count; ++i) {
            PageFile &file = page.files[i];
            // The remainder keeps the number at two digits: i = 9 gives "10", while i = 99 would
            // give "00".
            snprintf(file.number, sizeof file.number, "%02d", (i + 1) % 100);
            snprintf(file.name, sizeof file.name, "file%d.bin", i + 1);
            snprintf(file.kind, sizeof file.kind, "kind%d", i + 1);
        }
    }

    // Draws the printer page on a new surface, whose log therefore holds exactly one drawing. The
    // renderer learns the size by asking deviceCaps, which answers with the width and height set
    // here. The surface is returned by value, so a pointer from find() on an unnamed result is
    // only good within the same expression.
    RecordingSurface printed(int width = 640, int height = 480)
    {
        RecordingSurface s;
        s.width = width;
        s.height = height;
        drawPage(s, page, preview, 1);
        return s;
    }

    // Draws the preview. The surface keeps its 640 x 480 size, but that has no influence here: the
    // scale comes from the window fields of preview.
    RecordingSurface screen()
    {
        RecordingSurface s;
        drawPage(s, page, preview, 0);
        return s;
    }

    // The last two numbers of preview are the area the screen page fills with white. They are
    // separate from the 640 x 480 window size that sets the scale.
    Page page{};
    PreviewWindow preview = {1024, 640, 480, 640, 624, 441};
};

// Copies the matching calls in drawing order, so an index into the result means the nth call of
// that kind.
std::vector<SurfaceCall> callsOf(const RecordingSurface &s, SurfaceCall::Op op)
{
    std::vector<SurfaceCall> out;
    for (const SurfaceCall &c : s.calls()) {
        if (c.op == op)
            out.push_back(c);
    }
    return out;
}

TEST(PageScaleTest, GridValuesMapByMultiplyingAndTruncating)
{
    // Each expected value is grid * size / 480 or / 640 with the fraction dropped: 610 * 2479 /
    // 640 = 2362.8 gives 2362. The factor 496 / 480 has no exact binary form, so 30 times it ends
    // just below 31 and truncates to 30. Rounding instead would break these cases.
    const struct {
        int width, height, gx, gy, x, y;
    } cases[] = {
        {640, 480, 610, 450, 610, 450},
        {640, 480, 20, 30, 20, 30},
        {640, 496, 0, 30, 0, 30},    // 31 by exact arithmetic
        {640, 496, 0, 450, 0, 464},  // 465 by exact arithmetic
        {2479, 3508, 610, 450, 2362, 3288},
        {1240, 1754, 4, 6, 7, 21},
        {100000, 100000, 610, 450, 32767, 32767},  // beyond 16 bits: held at the top
    };
    for (const auto &c : cases) {
        const PageScale scale = pageScale(c.width, c.height);
        EXPECT_EQ(scaleGridX(scale, c.gx), c.x) << c.width << " x " << c.height;
        EXPECT_EQ(scaleGridY(scale, c.gy), c.y) << c.width << " x " << c.height;
    }
}

TEST_F(RendererTest, SurfaceOfGridSizeDrawsAtGridPositions)
{
    RecordingSurface s = printed();
    const std::vector<SurfaceCall> &calls = s.calls();
    // Two size queries and five border points make seven calls. This has to be an ASSERT, because
    // the lines below index the log directly.
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(calls[0].op, SurfaceCall::Caps);
    EXPECT_EQ(calls[0].x, kHorzRes);
    EXPECT_EQ(calls[1].x, kVertRes);
    // The outline runs from the top left corner clockwise and ends where it began, so it takes one
    // moveTo and four lineTo calls. The size queries occupy log entries 0 and 1, hence the offset
    // of 2.
    const int border[5][2] = {{20, 30}, {610, 30}, {610, 450}, {20, 450}, {20, 30}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(calls[2 + i].op, i == 0 ? SurfaceCall::MoveTo : SurfaceCall::LineTo);
        EXPECT_EQ(calls[2 + i].x, border[i][0]);
        EXPECT_EQ(calls[2 + i].y, border[i][1]);
    }
    // Three heading fonts and then the body font, in order of creation. At this size the scale is
    // 1, so the heights are the plain grid heights.
    ASSERT_EQ(s.fonts().size(), 4u);
    EXPECT_EQ(s.fonts()[0].height, 13);
    EXPECT_EQ(s.fonts()[1].height, 11);
    EXPECT_EQ(s.fonts()[2].height, 10);
    // The fixture shows no row and sets no such text, so this label has to come from the renderer
    // itself.
    ASSERT_NE(s.find("Duplex"), nullptr);
    EXPECT_EQ(s.find("Duplex")->x, 80);
    EXPECT_EQ(s.find("Duplex")->y, 254);
    EXPECT_TRUE(callsOf(s, SurfaceCall::Fill).empty());
}

TEST_F(RendererTest, FixedWordsAreThePagesOwn)
{
    strcpy(page.words.duplex, "Recto verso");
    strcpy(page.words.fileId, "No");
    strcpy(page.words.fileName, "Nom du fichier");
    strcpy(page.words.fileContents, "Contenu");
    setFiles(1);
    RecordingSurface s = printed();
    const struct {
        const char *word;
        int x, y;
    } cases[] = {{"Recto verso", 80, 254},
                 {"No", 80, 355},
                 {"Nom du fichier", 180, 355},
                 {"Contenu", 420, 355}};
    for (const auto &c : cases) {
        ASSERT_NE(s.find(c.word), nullptr) << c.word;
        EXPECT_EQ(s.find(c.word)->x, c.x) << c.word;
        EXPECT_EQ(s.find(c.word)->y, c.y) << c.word;
    }
    for (const char *english : {"Duplex", "ID", "File Name", "Contents"})
        EXPECT_EQ(s.find(english), nullptr) << english;
}

TEST_F(RendererTest, BorderOnASurface496High)
{
    RecordingSurface s = printed(640, 496);
    const std::vector<SurfaceCall> lines = callsOf(s, SurfaceCall::LineTo);
    ASSERT_EQ(lines.size(), 4u);
    // The start and the closing point must both truncate to 30, otherwise the outline would not
    // meet. lines[1] is the bottom right corner, where 450 becomes 464.
    EXPECT_EQ(callsOf(s, SurfaceCall::MoveTo)[0].y, 30);
    EXPECT_EQ(lines[1].y, 464);
    EXPECT_EQ(lines[3].y, 30);
}

TEST_F(RendererTest, HeadingTextsAndTheirFonts)
{
    strcpy(page.texts.infoText1, "I1");
    strcpy(page.texts.infoText2, "I2");
    strcpy(page.texts.infoText3, "I3");
    strcpy(page.texts.infoText4, "I4");
    strcpy(page.texts.sectionText1, "S1");
    strcpy(page.texts.sectionText2, "S2");
    strcpy(page.texts.sectionText3, "S3");
    strcpy(page.texts.sectionText4, "S4");
    RecordingSurface s = printed();
    const struct {
        const char *text;
        int x, y;
        unsigned align;
        int font;
    } cases[] = {
        {"Title", 50, 45, kAlignLeft, 0}, {"Model", 550, 45, kAlignRight, 0},
        {"I1", 55, 75, kAlignLeft, 1},    {"I2", 55, 100, kAlignLeft, 1},
        {"I3", 55, 122, kAlignLeft, 1},   {"I4", 330, 122, kAlignLeft, 1},
        {"S1", 70, 132, kAlignLeft, 2},   {"S2", 70, 289, kAlignLeft, 2},
        {"S3", 70, 323, kAlignLeft, 2},   {"S4", 70, 345, kAlignLeft, 2},
    };
    for (const auto &c : cases) {
        const DrawnText *t = s.find(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->x, c.x) << c.text;
        EXPECT_EQ(t->y, c.y) << c.text;
        EXPECT_EQ(t->align, c.align) << c.text;
        EXPECT_EQ(t->font, c.font) << c.text;
    }
    // The headings come before the colour and background are set.
    const std::vector<SurfaceCall> &calls = s.calls();
    // Zero also stands for "not found". That works because entry 0 of a printer page is a size
    // query, and a missing colour call then fails the comparison below.
    size_t colour = 0, lastHeading = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op == SurfaceCall::TextColor && colour == 0)
            colour = i;
        if (calls[i].op == SurfaceCall::TextOut && calls[i].text == "S4")
            lastHeading = i;
    }
    EXPECT_LT(lastHeading, colour);
}

TEST_F(RendererTest, FontRequestsCarryTheFixedFields)
{
    // A size with different factors across and down, about 3.87 and 7.31, so a height scaled by
    // the wrong one would show.
    RecordingSurface s = printed(2479, 3508);
    const struct {
        // Heights follow the vertical factor: 13 * 3508 / 480 = 95.008 gives 95, and 11 and 10
        // give 80 and 73. Only the body font requests a width; 15 is 4 * 2479 / 640 truncated.
        // Width 0 leaves the choice to the font mapper, as in a Windows font request.
        uint16_t height, width, weight;
    } expected[4] = {
        {95, 0, 800},
        {80, 0, 600},
        {73, 0, 500},
        {43, 15, 400},
    };
    ASSERT_EQ(s.fonts().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const FontRequest &f = s.fonts()[i];
        EXPECT_EQ(f.height, expected[i].height) << "font " << i;
        EXPECT_EQ(f.width, expected[i].width) << "font " << i;
        EXPECT_EQ(f.weight, expected[i].weight) << "font " << i;
        EXPECT_STREQ(f.face, "Arial");
        EXPECT_EQ(f.charSet, kDefaultCharset);
        // The fields are joined with OR, so a single nonzero one makes the result nonzero.
        EXPECT_EQ(f.escapement | f.orientation, 0);
        EXPECT_EQ(f.italic | f.underline | f.strikeOut | f.outPrecision | f.clipPrecision |
                      f.quality | f.pitchAndFamily,
                  0);
    }
}

TEST_F(RendererTest, ScreenHeadingWidthsFollowTheWindowWidth)
{
    // The window is compared with initialWindowWidth, which stays 640. One pixel more switches to
    // the wider set, while an equal or smaller window keeps the first set.
    const struct {
        int16_t window;
        uint16_t widths[3];
    } cases[] = {
        {640, {9, 8, 7}},
        {641, {10, 10, 10}},
        {639, {9, 8, 7}},
    };
    for (const auto &c : cases) {
        preview.windowWidth = c.window;
        RecordingSurface s = screen();
        ASSERT_EQ(s.fonts().size(), 4u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.fonts()[i].width, c.widths[i]) << "window " << c.window << " font " << i;
    }
}

TEST_F(RendererTest, ScreenPageFillsTheWindowAndScalesToIt)
{
    // Twice the grid in both directions, so the corner (610, 450) lands on (1220, 900) and the
    // heading height 13 becomes 26.
    preview.windowWidth = 1280;
    preview.windowHeight = 960;
    RecordingSurface s = screen();
    ASSERT_FALSE(s.calls().empty());
    EXPECT_EQ(s.calls()[0].op, SurfaceCall::Fill);
    // The fill takes its size from the last two fields of preview, not from the enlarged window.
    EXPECT_EQ(s.calls()[0].x, 624);
    EXPECT_EQ(s.calls()[0].y, 441);
    // A screen page must not ask the surface for its size, since it is scaled to the window.
    EXPECT_TRUE(callsOf(s, SurfaceCall::Caps).empty());
    EXPECT_EQ(callsOf(s, SurfaceCall::LineTo)[1].x, 1220);
    EXPECT_EQ(callsOf(s, SurfaceCall::LineTo)[1].y, 900);
    EXPECT_EQ(s.fonts()[0].height, 26);
}

TEST_F(RendererTest, OnlyForPrinterOneDrawsThePrinterPage)
{
    EXPECT_TRUE(callsOf(printed(), SurfaceCall::Fill).empty());
    // The flag is compared with 1 and not tested for truth: 2 and -1 are nonzero and still give
    // the screen page, recognised by its single fill.
    for (int forPrinter : {0, 2, -1}) {
        RecordingSurface s;
        drawPage(s, page, preview, forPrinter);
        EXPECT_EQ(callsOf(s, SurfaceCall::Fill).size(), 1u) << forPrinter;
    }
}

TEST_F(RendererTest, BodyFontGroupsAndBoundaries)
{
    // The screen width picks the group, with limits at 1024 and 800, and the window width picks
    // the entry within it. For 1024 and up, windows from 621 take entry 0, 459 to 620 entry 1, and
    // 1 to 458 entry 2. The other groups start at entries 4 and 8. A negative screen width falls
    // in the lowest group.
    const struct {
        int16_t screen, window;
        int entry;
    } cases[] = {
        {1024, 621, 0},  {1024, 620, 1}, {1024, 459, 1}, {1024, 458, 2}, {1024, 1, 2},
        {1280, 2000, 0}, {1023, 443, 4}, {1023, 442, 5}, {800, 393, 5},  {800, 392, 6},
        {799, 436, 8},   {799, 435, 9},  {799, 371, 9},  {799, 370, 10}, {-1, 500, 8},
    };
    for (const auto &c : cases) {
        preview.screenWidth = c.screen;
        preview.windowWidth = c.window;
        // Addresses are compared, so two entries with equal contents would still be told apart.
        EXPECT_EQ(chooseBodyFont(preview.screenWidth, preview.windowWidth), &bodyFontTable[c.entry])
            << c.screen << " / " << c.window;
    }
}

// A window width below 1 matches no entry: the preview then takes the entry
// for the narrowest windows of its group.
TEST_F(RendererTest, WindowWidthBelowOneUsesTheGroupsLastEntry)
{
    const struct {
        int16_t screen, window;
        int entry;
    } cases[] = {
        {1024, 0, 2},
        {900, -5, 6},
        {640, -32768, 10},
    };
    for (const auto &c : cases) {
        preview.screenWidth = c.screen;
        preview.windowWidth = c.window;
        // chooseBodyFont reports the lack of a match with null, and screenBodyFont turns that into
        // an entry. Code that needs a font to draw with must therefore go through the second.
        EXPECT_EQ(chooseBodyFont(preview.screenWidth, preview.windowWidth), nullptr);
        EXPECT_EQ(screenBodyFont(preview.screenWidth, preview.windowWidth),
                  &bodyFontTable[c.entry]);
    }
    // The same fallback through a whole drawing: a window of width 0 still gets its body font,
    // with the weight and width of entry 2.
    preview.screenWidth = 1024;
    preview.windowWidth = 0;
    RecordingSurface s = screen();
    ASSERT_EQ(s.fonts().size(), 4u);
    EXPECT_EQ(s.fonts()[3].weight, 400);
    EXPECT_EQ(s.fonts()[3].width, 5);
}

TEST_F(RendererTest, BodyFontOfTheWideScreenExample)
{
    // The height stays at 650 for both cases, so the change of body font comes from the window
    // width alone. 900 is above 620 and takes entry 0, while 500 lies in the range of entry 1.
    preview.screenWidth = 1280;
    preview.windowWidth = preview.initialWindowWidth = 900;
    preview.windowHeight = 650;
    const struct {
        int16_t window;
        uint16_t height, width, weight;
    } cases[] = {
        {900, 10, 5, 500},
        {500, 21, 6, 600},
    };
    for (const auto &c : cases) {
        preview.windowWidth = c.window;
        RecordingSurface s = screen();
        ASSERT_EQ(s.fonts().size(), 4u);
        const FontRequest &body = s.fonts()[3];
        EXPECT_EQ(body.height, c.height) << c.window;
        EXPECT_EQ(body.width, c.width) << c.window;
        EXPECT_EQ(body.weight, c.weight) << c.window;
        EXPECT_STREQ(body.face, "Arial");
    }
}

TEST_F(RendererTest, FileListEntriesAndHeader)
{
    // Zero checks that the column titles vanish with the list, and ten fills the lines checked
    // below.
    for (int listed : {0, 1, 2, 10}) {
        SCOPED_TRACE(listed);
        setFiles(listed);
        RecordingSurface s = printed();
        EXPECT_EQ(s.count("ID"), listed > 0 ? 1 : 0);
        EXPECT_EQ(s.count("File Name"), listed > 0 ? 1 : 0);
        EXPECT_EQ(s.count("Contents"), listed > 0 ? 1 : 0);
        // A failed EXPECT does not end the test, and find() returns null for a text that was not
        // drawn. The positions are therefore read only when three titles were counted.
        if (listed > 0 && s.count("ID") + s.count("File Name") + s.count("Contents") == 3) {
            EXPECT_EQ(s.find("ID")->x, 80);
            EXPECT_EQ(s.find("ID")->y, 355);
            EXPECT_EQ(s.find("File Name")->x, 180);
            EXPECT_EQ(s.find("Contents")->x, 420);
        }
        // The loop runs over ten lines whatever the count, so lines past the end are checked to be
        // absent.
        for (int i = 0; i < 10; ++i) {
            char number[12], name[24], kind[24];
            snprintf(number, sizeof number, "%02d", i + 1);
            snprintf(name, sizeof name, "file%d.bin", i + 1);
            snprintf(kind, sizeof kind, "kind%d", i + 1);
            if (i >= listed) {
                EXPECT_EQ(s.find(number), nullptr) << number;
                EXPECT_EQ(s.find(name), nullptr) << name;
                EXPECT_EQ(s.find(kind), nullptr) << kind;
                continue;
            }
            const DrawnText *n = s.find(number), *f = s.find(name), *k = s.find(kind);
            ASSERT_NE(n, nullptr) << number;
            ASSERT_NE(f, nullptr) << name;
            ASSERT_NE(k, nullptr) << kind;
            EXPECT_EQ(n->x, 80);
            // Lines are 7 units apart and start 7 below the titles at 355, so the tenth is at 362
            // + 63 = 425.
            EXPECT_EQ(n->y, 362 + 7 * i);
            EXPECT_EQ(f->x, 180);
            EXPECT_EQ(f->y, 362 + 7 * i);
            EXPECT_EQ(k->x, 420);
            EXPECT_EQ(k->y, 362 + 7 * i);
            EXPECT_EQ(n->font, 3);
            EXPECT_EQ(n->align, kAlignLeft);
        }
    }
    // The last case drew "10" at y 425.
    const RecordingSurface all = printed();
    ASSERT_NE(all.find("10"), nullptr);
    EXPECT_EQ(all.find("10")->y, 425);
}

TEST_F(RendererTest, ValueColumnAndAlignmentOfRows)
{
    // Rows 3 and 5 stand on either side of the column limit: with x up to 300 the value goes to
    // 180, from 301 on it goes to 420. Rows 7 and 8 carry alignments outside 0 to 2, which fall
    // back to left.
    setRow(3, 300, 150, 1, "L3", "V3");
    setRow(5, 301, 160, 0, "L5", "V5");
    setRow(6, 80, 170, 2, "L6", "V6");
    setRow(7, 80, 180, 3, "L7", "V7");
    setRow(8, 80, 190, -1, "L8", "V8");
    setRow(10, 80, 200, 0, "L10", "");
    RecordingSurface s = printed();
    const struct {
        const char *label, *value;
        int x, valueX, y;
        unsigned align;
    } cases[] = {
        {"L3", "V3", 300, 180, 150, kAlignLeft}, {"L5", "V5", 301, 420, 160, kAlignCenter},
        {"L6", "V6", 80, 180, 170, kAlignRight}, {"L7", "V7", 80, 180, 180, kAlignLeft},
        {"L8", "V8", 80, 180, 190, kAlignLeft},
    };
    for (const auto &c : cases) {
        const DrawnText *label = s.find(c.label), *value = s.find(c.value);
        ASSERT_NE(label, nullptr) << c.label;
        ASSERT_NE(value, nullptr) << c.value;
        EXPECT_EQ(label->x, c.x) << c.label;
        EXPECT_EQ(label->y, c.y) << c.label;
        EXPECT_EQ(value->x, c.valueX) << c.label;
        EXPECT_EQ(value->y, c.y) << c.label;
        EXPECT_EQ(label->align, c.align) << c.label;
        EXPECT_EQ(value->align, c.align) << c.label;
        EXPECT_EQ(value->font, 3) << c.label;
    }
    // Rows are drawn in increasing order, the empty value of row 10 included.
    const std::vector<DrawnText> &texts = s.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2].text, "L10");
    EXPECT_EQ(texts.back().text, "");
    // Row 10 is centred and drawn last. Nothing resets the alignment afterwards, so the surface
    // keeps it.
    EXPECT_EQ(s.align(), kAlignCenter);
}

// Which rows are shown is the page content's choice (rows 0 to 2 and 19
// never are); the renderer draws those the page shows and no other.
TEST_F(RendererTest, RowsNotShownAreNotDrawn)
{
    // Row 54 lies behind a long gap of rows not shown, so drawing must skip those and not stop at
    // the first. Row 20 has texts but is not shown, so the flag decides and not the content.
    setRow(54, 80, 440, 1, "last", "");
    page.rows[20].shown = 0;
    strcpy(page.rows[20].label, "hidden");
    strcpy(page.rows[20].value, "hidden value");
    RecordingSurface s = printed();
    EXPECT_EQ(s.find("hidden"), nullptr);
    EXPECT_EQ(s.find("hidden value"), nullptr);
    EXPECT_NE(s.find("last"), nullptr);
}

// The page says whether the network notice shows (and hides the network
// rows itself); the renderer places the notice.
TEST_F(RendererTest, NetworkNoticeStandsWhereTheNetworkRowsWould)
{
    // The text is set while the network is still shown, which proves that a filled notice alone
    // draws nothing.
    strcpy(page.networkNotice, "Network off");
    RecordingSurface shown = printed();
    EXPECT_EQ(shown.find("Network off"), nullptr);

    page.networkShown = 0;
    RecordingSurface hidden = printed();
    ASSERT_EQ(hidden.count("Network off"), 1);
    EXPECT_EQ(hidden.find("Network off")->x, 340);
    EXPECT_EQ(hidden.find("Network off")->y, 142);
    EXPECT_EQ(hidden.find("Network off")->font, 3);

    // The final byte keeps its zero, so the text is the longest the array can hold, 99 characters,
    // and must be drawn uncut.
    memset(page.networkNotice, 'n', sizeof page.networkNotice - 1);
    EXPECT_NE(printed().find(std::string(99, 'n')), nullptr);
}

TEST_F(RendererTest, FontsAreReleasedBeforeTheNextIsCreated)
{
    // One file and one row give the list and row parts something to draw, and "ID" is needed as a
    // marker further down.
    setFiles(1);
    setRow(3, 80, 150, 1, "row", "value");
    RecordingSurface s = printed();
    EXPECT_TRUE(s.protocolFaults().empty());

    // Each font: created, selected, then the previous selected back and the
    // font deleted, all before the next font is created.
    std::vector<SurfaceCall::Op> fontOps;
    for (const SurfaceCall &c : s.calls()) {
        if (c.op == SurfaceCall::CreateFont || c.op == SurfaceCall::Select ||
            c.op == SurfaceCall::Delete)
            fontOps.push_back(c.op);
    }
    std::vector<SurfaceCall::Op> expected;
    for (int i = 0; i < 4; ++i) {
        for (SurfaceCall::Op op : {SurfaceCall::CreateFont, SurfaceCall::Select,
                                   SurfaceCall::Select, SurfaceCall::Delete})
            expected.push_back(op);
    }
    EXPECT_EQ(fontOps, expected);
    // Every second select puts the surface's own font back.
    const std::vector<SurfaceCall> selects = callsOf(s, SurfaceCall::Select);
    for (size_t i = 1; i < selects.size(); i += 2)
        EXPECT_EQ(selects[i].object, RecordingSurface::stockFont()) << i;

    // The surface is left black, transparent and in MM_TEXT, and everything
    // after the headings is drawn that way.
    EXPECT_EQ(s.textColor(), 0u);
    EXPECT_EQ(s.bkMode(), kBkTransparent);
    EXPECT_EQ(s.mapMode(), kMapText);
    const std::vector<SurfaceCall> &calls = s.calls();
    // A new surface already has colour 0 and kMapText, so its final state cannot prove that those
    // calls were made. The order of the calls can: colour and background come before both marker
    // texts, and the map mode is set between them.
    std::vector<SurfaceCall::Op> bodyOrder;
    for (const SurfaceCall &c : calls) {
        if (c.op == SurfaceCall::TextColor || c.op == SurfaceCall::BkMode ||
            c.op == SurfaceCall::MapMode)
            bodyOrder.push_back(c.op);
        if (c.op == SurfaceCall::TextOut && (c.text == "ID" || c.text == "Duplex"))
            bodyOrder.push_back(c.op);
    }
    const std::vector<SurfaceCall::Op> expectedOrder = {SurfaceCall::TextColor, SurfaceCall::BkMode,
                                                        SurfaceCall::TextOut, SurfaceCall::MapMode,
                                                        SurfaceCall::TextOut};
    EXPECT_EQ(bodyOrder, expectedOrder);
}

TEST_F(RendererTest, FontsThatCannotBeCreatedAreNeitherSelectedNorDeleted)
{
    setRow(3, 80, 150, 1, "row", "value");
    // failFonts has to be set before drawing, so the surface is built here and not by printed().
    RecordingSurface s;
    s.failFonts = true;
    drawPage(s, page, preview, 1);
    // A failed font does not end the drawing. All four are still requested, and the texts appear
    // in the surface's own font.
    EXPECT_EQ(callsOf(s, SurfaceCall::CreateFont).size(), 4u);
    EXPECT_TRUE(callsOf(s, SurfaceCall::Select).empty());
    EXPECT_TRUE(callsOf(s, SurfaceCall::Delete).empty());
    EXPECT_TRUE(s.protocolFaults().empty());
    EXPECT_NE(s.find("Title"), nullptr);
    EXPECT_NE(s.find("value"), nullptr);
}

// The whole sample page, as the preview of the main window shows it.
TEST_F(RendererTest, SamplePageDrawsEveryRowItLoads)
{
    const StringTable sample = samplePageStrings();
    const TableTexts sampleTexts(sample);
    const StatusRecord sampleRecord = samplePageRecord();
    PageJob job;
    prepareSamplePage(job, sampleTexts, sampleRecord);
    // Replaces the fixture's whole page, its title and model texts included. The preview stays at
    // 640 x 480, so the positions below are plain grid positions.
    page = job.page;
    RecordingSurface s = screen();
    EXPECT_TRUE(s.protocolFaults().empty());
    const struct {
        const char *text;
        int x, y;
    } landmarks[] = {
        {"Configuration Page", 50, 45},
        {"Model: QX-2400 Laser", 550, 45},
        {"Tray 1", 180, 142},
        {"192.168.  1. 20", 420, 142},
        {"Letterhead.frm", 180, 362},
        {"Macro 91", 420, 369},
        {"64 MB", 180, 339},
        {"Duplex", 80, 254},
    };
    for (const auto &l : landmarks) {
        const DrawnText *t = s.find(l.text);
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_EQ(t->x, l.x) << l.text;
        EXPECT_EQ(t->y, l.y) << l.text;
    }
    EXPECT_EQ(s.find("The network interface is disabled."), nullptr);
    EXPECT_EQ(s.count("Tray 1"), 2);  // the row 5 label and the row 3 value
}

}  // namespace
