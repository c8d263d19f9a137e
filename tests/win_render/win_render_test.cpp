// The page drawn through the real GDI: recorded into an enhanced metafile and
// read back, it must carry exactly the calls the recording surface sees for
// the same page; drawn into a bitmap, it gives the picture of the printed page.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../render/recording_surface.h"
#include "../win_common/beside_program_win.h"
#include "../win_common/dc_picture_win.h"
#include "../common/sample_page.h"
#include "content/layout_table.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/status_record.h"
#include "content/value_format.h"
#include "render/gdi_surface_win.h"
#include "render/page_renderer.h"
#include "shell/module_texts_win.h"

namespace {

// Checks page drawing through real GDI by reducing two drawings of one page to lists of text
// events and comparing them. One list comes from the calls a RecordingSurface has kept, the other
// from enumerating the records of an enhanced metafile; both are built with the same formatting
// helpers, so equal calls give equal strings. Fonts are numbered in order of creation, because
// handle values differ between the two sides. The fixtures build the page job before each test,
// from sample texts or from the English resource module. Two further tests look past the call
// list: one reads pixels from a bitmap, the other the characters recorded for a text given as
// bytes.
typedef std::vector<std::string> Events;

// Both sides format fonts here, so a difference in one attribute shows up as a string difference.
// In "weight=400 000 cs=1 0 0 0 0 Arial" the three joined digits are italic, underline and
// strikeout, and the four numbers after cs are output precision, clip precision, quality and
// pitch.
std::string fontEvent(int index, long height, long width, long escapement, long orientation,
                      long weight, int italic, int underline, int strikeOut, int charSet,
                      int outPrecision, int clipPrecision, int quality, int pitch,
                      const std::string &face)
{
    // snprintf cuts an overlong text instead of overrunning the buffer; the face stands last, so
    // it would be cut first.
    char text[256];
    snprintf(text, sizeof text,
             "font %d h=%ld w=%ld esc=%ld ori=%ld weight=%ld %d%d%d cs=%d %d %d %d %d %s", index,
             height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
             outPrecision, clipPrecision, quality, pitch, face.c_str());
    return text;
}

// LONG_MIN as b means that the call has one number only: event("align", 0) gives "align 0", while
// event("move", 3, 0) gives "move 3 0". Zero could not be the marker, since it is an ordinary
// coordinate.
std::string event(const char *name, long a, long b = LONG_MIN)
{
    char text[64];
    if (b == LONG_MIN)
        snprintf(text, sizeof text, "%s %ld", name, a);
    else
        snprintf(text, sizeof text, "%s %ld %ld", name, a, b);
    return text;
}

// The recording surface's calls as events; empty texts leave no mark and are
// left out. Device capability queries leave no record in a metafile either.
Events recordedEvents(const RecordingSurface &s)
{
    Events out;
    std::map<SurfaceObject, int> fonts;
    for (const SurfaceCall &c : s.calls()) {
        switch (c.op) {
        case SurfaceCall::Fill: out.push_back(event("fill", c.x, c.y)); break;
        case SurfaceCall::Caps: break;
        case SurfaceCall::MoveTo: out.push_back(event("move", c.x, c.y)); break;
        case SurfaceCall::LineTo: out.push_back(event("line", c.x, c.y)); break;
        case SurfaceCall::CreateFont: {
            const FontRequest &f = c.font;
            // Read before fonts[c.object] inserts the new key, so the first font is number 0. The
            // numbers stay distinct as long as the recording surface gives each font an object
            // value of its own.
            const int index = static_cast<int>(fonts.size());
            fonts[c.object] = index;
            out.push_back(fontEvent(index, f.height, f.width, f.escapement, f.orientation, f.weight,
                                    f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision,
                                    f.clipPrecision, f.quality, f.pitchAndFamily, f.face));
            break;
        }
        case SurfaceCall::Select:
            // An object that no CreateFont call returned counts as the stock font, which is what
            // the page puts back when it is done with its own.
            out.push_back(fonts.count(c.object) ? event("select font", fonts[c.object])
                                                : std::string("select stock font"));
            break;
        // The entry stays in the map after the delete. Erasing it would shrink the map, and the
        // next font created would repeat a number already given.
        case SurfaceCall::Delete: out.push_back(event("delete font", fonts[c.object])); break;
        case SurfaceCall::TextAlign: out.push_back(event("align", c.x)); break;
        case SurfaceCall::TextOut:
            if (!c.text.empty())
                out.push_back(event("text", c.x, c.y) + " " + c.text);
            break;
        case SurfaceCall::TextColor: out.push_back(event("color", c.x)); break;
        case SurfaceCall::BkMode: out.push_back(event("bkmode", c.x)); break;
        case SurfaceCall::MapMode: out.push_back(event("mapmode", c.x)); break;
        }
    }
    return out;
}

// State that EnumEnhMetaFile carries from one readRecord call to the next through its LPARAM.
struct MetafileReader {
    Events events;
    std::map<DWORD, int> fontOfHandle;  // metafile handle index -> font number
    // A counter of its own, not the size of the map: a metafile may reuse a handle index once its
    // object is deleted. With three fonts made in turn at index 1 the map would stay at one entry,
    // while the counter still gives 0, 1 and 2.
    int fonts = 0;
};

// Takes a count, so the text needs no terminator. Characters outside ASCII become '?', which makes
// these events fit for comparing ASCII page texts only.
std::string narrow(const WCHAR *text, DWORD count)
{
    std::string out;
    for (DWORD i = 0; i < count; ++i)
        out += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return out;
}

// Turns one metafile record into at most one event, worded as recordedEvents words it. It only
// reads the record and never plays it, so neither the DC nor the handle table is used.
int CALLBACK readRecord(HDC, HANDLETABLE *, const ENHMETARECORD *record, int, LPARAM param)
{
    MetafileReader &r = *reinterpret_cast<MetafileReader *>(param);
    switch (record->iType) {
    case EMR_BITBLT: {
        const EMRBITBLT *b = reinterpret_cast<const EMRBITBLT *>(record);
        // PatBlt is recorded as a bit block transfer with no source bitmap. The event holds the
        // size of the filled area; its position is not compared.
        if (b->cbBmiSrc == 0)  // a fill without a source bitmap
            r.events.push_back(event("fill", b->cxDest, b->cyDest));
        break;
    }
    case EMR_MOVETOEX: {
        const EMRMOVETOEX *m = reinterpret_cast<const EMRMOVETOEX *>(record);
        r.events.push_back(event("move", m->ptl.x, m->ptl.y));
        break;
    }
    case EMR_LINETO: {
        const EMRLINETO *l = reinterpret_cast<const EMRLINETO *>(record);
        r.events.push_back(event("line", l->ptl.x, l->ptl.y));
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        const EMREXTCREATEFONTINDIRECTW *c =
            reinterpret_cast<const EMREXTCREATEFONTINDIRECTW *>(record);
        const LOGFONTW &f = c->elfw.elfLogFont;
        const int index = r.fonts++;
        // Overwrites what an earlier, deleted font left under the same handle index, so later
        // selects and deletes find the newest font.
        r.fontOfHandle[c->ihFont] = index;
        r.events.push_back(fontEvent(
            index, f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight, f.lfItalic,
            f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
            f.lfQuality, f.lfPitchAndFamily, narrow(f.lfFaceName, lstrlenW(f.lfFaceName))));
        break;
    }
    case EMR_SELECTOBJECT: {
        const DWORD handle = reinterpret_cast<const EMRSELECTOBJECT *>(record)->ihObject;
        // The high bit marks a stock object, and the rest is its number. A new DC starts with the
        // system font selected, so putting the previous font back is recorded with exactly this
        // value.
        if (handle == (ENHMETA_STOCK_OBJECT | SYSTEM_FONT))
            r.events.push_back("select stock font");
        else if (!(handle & ENHMETA_STOCK_OBJECT))
            r.events.push_back(event("select font", r.fontOfHandle[handle]));
        break;  // the stock brush of a fill is not one of the page's calls
    }
    case EMR_DELETEOBJECT:
        r.events.push_back(
            event("delete font",
                  r.fontOfHandle[reinterpret_cast<const EMRDELETEOBJECT *>(record)->ihObject]));
        break;
    case EMR_SETTEXTALIGN:
        r.events.push_back(
            event("align", reinterpret_cast<const EMRSETTEXTALIGN *>(record)->iMode));
        break;
    case EMR_SETTEXTCOLOR:
        r.events.push_back(
            event("color", reinterpret_cast<const EMRSETTEXTCOLOR *>(record)->crColor));
        break;
    case EMR_SETBKMODE:
        r.events.push_back(event("bkmode", reinterpret_cast<const EMRSETBKMODE *>(record)->iMode));
        break;
    case EMR_SETMAPMODE:
        r.events.push_back(
            event("mapmode", reinterpret_cast<const EMRSETMAPMODE *>(record)->iMode));
        break;
    case EMR_EXTTEXTOUTW: {
        const EMREXTTEXTOUTW *t = reinterpret_cast<const EMREXTTEXTOUTW *>(record);
        // offString counts bytes from the start of the record, so the address is worked out on a
        // BYTE pointer before the cast to WCHAR.
        const WCHAR *text = reinterpret_cast<const WCHAR *>(reinterpret_cast<const BYTE *>(record) +
                                                            t->emrtext.offString);
        // Skips empty texts just as recordedEvents does; dropping them on one side only would
        // shift all later events against each other.
        if (t->emrtext.nChars > 0)
            r.events.push_back(event("text", t->emrtext.ptlReference.x, t->emrtext.ptlReference.y) +
                               " " + narrow(text, t->emrtext.nChars));
        break;
    }
    case EMR_EXTTEXTOUTA: {
        const EMREXTTEXTOUTA *t = reinterpret_cast<const EMREXTTEXTOUTA *>(record);
        const char *text = reinterpret_cast<const char *>(record) + t->emrtext.offString;
        if (t->emrtext.nChars > 0)
            r.events.push_back(event("text", t->emrtext.ptlReference.x, t->emrtext.ptlReference.y) +
                               " " + std::string(text, t->emrtext.nChars));
        break;
    }
    // The metafile's own header and end-of-file records land here, along with other records that
    // match no page call.
    default: break;
    }
    // A zero would end the enumeration at this record and cut the event list short.
    return 1;
}

Events metafileEvents(HENHMETAFILE metafile)
{
    MetafileReader reader;
    // No DC is needed, since the callback plays nothing; without one the picture rectangle may be
    // null too. The metafile remains the caller's to delete.
    EnumEnhMetaFile(nullptr, metafile, readRecord, &reader, nullptr);
    return reader.events;
}

// A GDI surface that reports a page size of the test's choosing, as a
// printer's device context would.
class SizedGdiSurface : public GdiSurface {
public:
    SizedGdiSurface(HDC dc, int width, int height) : GdiSurface(dc), width_(width), height_(height)
    {
    }
    // Replaces the two page-size answers and passes other queries to the real DC, so a metafile
    // can be drawn as a sheet of a chosen size.
    int deviceCaps(int index) override
    {
        return index == kHorzRes   ? width_
               : index == kVertRes ? height_
                                   : GdiSurface::deviceCaps(index);
    }

private:
    int width_, height_;
};

// Returns void because ASSERT_EQ needs that. A failed ASSERT_EQ leaves this function only; the
// calling test goes on.
void expectSameEvents(const Events &gdi, const Events &recorded)
{
    // The common part is compared first, so a failure names the first event that differs; after
    // one extra or missing call the rest would all mismatch. The size check then catches a list
    // that merely stops early.
    const size_t n = gdi.size() < recorded.size() ? gdi.size() : recorded.size();
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(gdi[i], recorded[i]) << "event " << i;
    EXPECT_EQ(gdi.size(), recorded.size());
}

// Draws the printed page of an A4 sheet at 300 dpi into an enhanced metafile
// and on the recording surface, and checks that the two agree call for call.
// Hands back the metafile's events.
Events expectPrinterPageMatchesRecording(const PageJob &job, RecordingSurface &recording)
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    // EXPECT and a plain return, since ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_NE(dc, nullptr);
    if (dc == nullptr)
        return {};
    SizedGdiSurface surface(dc, 2479, 3508);
    drawPrinterPage(surface, job.page);
    // This ends the DC, so all drawing on surface must come before it. What remains is the
    // metafile handle, deleted once its events are read.
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    EXPECT_NE(metafile, nullptr);
    if (metafile == nullptr)
        return {};

    // Set before drawing and equal to the size given to SizedGdiSurface; with another size the two
    // pages would be laid out to different coordinates.
    recording.width = 2479;
    recording.height = 3508;
    drawPrinterPage(recording, job.page);
    const Events gdi = metafileEvents(metafile);
    DeleteEnhMetaFile(metafile);
    expectSameEvents(gdi, recordedEvents(recording));
    return gdi;
}

class GdiPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        strings = samplePageStrings();
        record = samplePageRecord();
        prepareSamplePage(job, texts, record);
    }

    // Must stay above texts: members are initialized in order of declaration, and texts is
    // constructed from this table.
    StringTable strings;
    const TableTexts texts{strings};
    StatusRecord record;
    PageJob job;
};

TEST_F(GdiPageTest, PrinterPageOnTheMetafilesOwnSize)
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    RecordingSurface recording;
    // Asked while the DC is still open, because CloseEnhMetaFile ends it.
    recording.width = GetDeviceCaps(dc, HORZRES);
    recording.height = GetDeviceCaps(dc, VERTRES);
    drawPrinterPageOnDevice(dc, job.page);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_NE(metafile, nullptr);

    drawPrinterPage(recording, job.page);
    const Events gdi = metafileEvents(metafile), recorded = recordedEvents(recording);
    DeleteEnhMetaFile(metafile);
    expectSameEvents(gdi, recorded);
    // Two empty lists would agree as well; this makes sure that a page was really drawn.
    EXPECT_GT(gdi.size(), 100u);
}

TEST_F(GdiPageTest, PrinterPageOfA4At300DotsPerInch)
{
    for (int network : {1, 0}) {
        SCOPED_TRACE(network);
        // The rounds differ in bit 0x80 alone: with 0x81 the notice about the disabled interface
        // must be absent, with 0x01 it must appear once.
        record.netFlags = network ? 0x81 : 0x01;
        // The page has to be prepared again after the record changes, since SetUp built it from
        // the old flags.
        prepareSamplePage(job, texts, record);
        RecordingSurface recording;
        const Events gdi = expectPrinterPageMatchesRecording(job, recording);

        const std::string notice = "text 1316 1037 The network interface is disabled.";
        EXPECT_EQ(std::count(gdi.begin(), gdi.end(), notice), network ? 0 : 1);
        EXPECT_EQ(std::count(gdi.begin(), gdi.end(),
                             "font 3 h=43 w=15 esc=0 ori=0 weight=400 000 cs=1 0 0 0 0 Arial"),
                  1);
    }
}

TEST_F(GdiPageTest, ScreenPageFillsTheWindowFirst)
{
    HWND window = CreateWindowA("STATIC", "page", WS_OVERLAPPEDWINDOW, 0, 0, 700, 520, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    RECT client = {0, 0, 0, 0};
    // The 700 by 520 given to CreateWindowA is the outer size, frame and caption included, so the
    // drawable size is asked of the window itself.
    GetClientRect(window, &client);
    const PreviewWindow preview = {1024, 700, 520, 640, client.right, client.bottom};

    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    drawScreenPageOnDevice(dc, job.page, preview);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    RecordingSurface recording;
    drawScreenPage(recording, job.page, preview);
    const Events gdi = metafileEvents(metafile), recorded = recordedEvents(recording);
    DeleteEnhMetaFile(metafile);
    DestroyWindow(window);

    expectSameEvents(gdi, recorded);
    ASSERT_FALSE(gdi.empty());
    // rfind with start position 0 can match only at the beginning, so 0 means that the first event
    // starts with "fill ".
    EXPECT_EQ(gdi[0].rfind("fill ", 0), 0u);
    EXPECT_NE(gdi[0], "fill 0 0");
}

// The English resource module, when the tree builds it, beside this program.
HMODULE loadEnglishModule()
{
#ifdef CFGPAGE_HAVE_EN_MODULE
    // Loaded as a data file, the module serves its resources and none of its code runs. The caller
    // frees the handle.
    return LoadLibraryExA(besideThisProgram("cfgpage-en.dll").c_str(), nullptr,
                          LOAD_LIBRARY_AS_DATAFILE);
#else
    return nullptr;
#endif
}

// The sample record on the page of the English resource module (the sample
// texts when the tree has no module).
class ModulePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = loadEnglishModule();
#ifdef CFGPAGE_HAVE_EN_MODULE
        // In a build that has the module, failing to load it must fail the test rather than fall
        // back quietly to the sample texts.
        ASSERT_NE(module, nullptr);
#endif
        if (module != nullptr) {
            moduleTexts = ModuleTexts(module);
            // The job keeps a pointer to the fixture's member, so the job is usable only as long
            // as the fixture.
            job.texts = &moduleTexts;
        } else {
            strings = samplePageStrings();
            job.texts = &tableTexts;
        }
        record = samplePageRecord();
        job.record = record;
        // Texts and record are put into the job first, because the job is what the layout and
        // content steps are given to work from.
        loadLayoutTable(job);
        buildPageContent(job, job.page);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so module may still
        // be null here.
        if (module != nullptr)
            FreeLibrary(module);
    }

    HMODULE module = nullptr;
    ModuleTexts moduleTexts{nullptr};
    StringTable strings;
    const TableTexts tableTexts{strings};
    StatusRecord record;
    PageJob job;
};

TEST_F(ModulePageTest, PrinterPageOfA4MatchesTheRecording)
{
    RecordingSurface recording;
    expectPrinterPageMatchesRecording(job, recording);
    EXPECT_GT(recording.visibleTexts().size(), 60u);
}

// The printed page drawn into a bitmap of A4 at 150 dots per inch, saved for
// the picture of the page.
TEST_F(ModulePageTest, PictureOfThePrintedPage)
{
    const int width = 1240, height = 1754;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as a BMP file holds it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    // The pixel memory behind bits belongs to the bitmap and is valid until DeleteObject, so the
    // checks and the file writing come before the cleanup.
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    // A new DIB section is zeroed, which is black. Without this fill the background would count as
    // dark.
    PatBlt(dc, 0, 0, width, height, WHITENESS);

    SizedGdiSurface surface(dc, width, height);
    drawPrinterPage(surface, job.page);
    // GDI may batch drawing calls; they must be finished before the program reads the pixel memory
    // directly.
    GdiFlush();

    // Rows of a 24-bit bitmap are padded to 4 bytes. 1240 * 3 = 3720 = 4 * 930 needs no padding,
    // but another width might.
    const int stride = width * 3;  // a multiple of 4 already
    const BYTE *pixels = static_cast<const BYTE *>(bits);
    auto dark = [&](int x, int y) {
        // Rows are stored bottom-up: y 109 is row 1754 - 1 - 109 = 1644 in memory.
        const BYTE *p = pixels + (height - 1 - y) * stride + x * 3;
        return p[0] < 128 && p[1] < 128 && p[2] < 128;
    };
    // The border's top line stands at y trunc(30 * 1754 / 480) = 109.
    EXPECT_TRUE(dark(600, 109));
    EXPECT_TRUE(dark(38, 900));
    // A point in the outer margin must stay white, which shows that the dark points are drawn
    // lines and not a black page.
    EXPECT_FALSE(dark(10, 10));
    int darkInTitle = 0;
    // Counts dark pixels in a box of 304 by 56. A threshold checks that text is there without
    // depending on the exact glyph shapes.
    for (int y = 164; y < 220; ++y) {
        for (int x = 96; x < 400; ++x)
            darkInTitle += dark(x, y);
    }
    EXPECT_GT(darkInTitle, 200);

    ASSERT_TRUE(writeBmpFile("page-printed.bmp", info.bmiHeader, pixels,
                             static_cast<DWORD>(stride) * height));

    // The bitmap must be out of the DC before it is deleted, as GDI does not delete one that is
    // still selected.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The texts a metafile holds, as drawn: the characters of each text call.
int CALLBACK readText(HDC, HANDLETABLE *, const ENHMETARECORD *record, int, LPARAM param)
{
    // Keeps the UTF-16 units as they are, unlike readRecord, because here the characters outside
    // ASCII are the point of the comparison.
    std::vector<std::wstring> &texts = *reinterpret_cast<std::vector<std::wstring> *>(param);
    if (record->iType == EMR_EXTTEXTOUTW) {
        const EMREXTTEXTOUTW *t = reinterpret_cast<const EMREXTTEXTOUTW *>(record);
        texts.emplace_back(reinterpret_cast<const WCHAR *>(reinterpret_cast<const BYTE *>(record) +
                                                           t->emrtext.offString),
                           t->emrtext.nChars);
    } else if (record->iType == EMR_EXTTEXTOUTA) {
        // A record of 8-bit text does not show which characters the bytes were read as, so a
        // marker that equals no expected text makes the test fail.
        texts.push_back(L"(drawn as 8-bit text)");
    }
    return 1;
}

// A page text is read in the system's ANSI code page, whatever the character
// set of the font it is drawn in; the page's font asks for "Arial" in the
// default set, which on a system whose code page is UTF-8 is the Western one.
// The test command runs this under its usual code page, Windows-1252, and
// under UTF-8 (LC_ALL=hi_IN.UTF-8, a locale without an ANSI code page of its
// own), with CFGPAGE_TEST_CODE_PAGE naming the code page Wine must report.
TEST(GdiText, TextIsReadInTheAnsiCodePage)
{
    if (const char *expected = std::getenv("CFGPAGE_TEST_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)))
            << "Wine did not take this code page from the locale (LC_ALL="
            << (std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "") << ")";
    }
    // Each case gives bytes and the characters they stand for in its code page. The literals are
    // split before "e" because it is a hex digit and would otherwise be read as part of the escape
    // before it.
    struct Case {
        UINT codePage;
        std::string bytes;
        std::wstring characters;
    } cases[] = {
        {1252,
         "Gr\xF6\xDF"
         "e \x80",
         L"Gr\u00F6\u00DFe \u20AC"},
        {65001,
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x82\xAC \xD0\x96 \xF0\x9D\x84\x9E",
         L"Gr\u00F6\u00DFe \u20AC \u0416 \U0001D11E"},
    };
    const Case *c = nullptr;
    // Leaves c null when no case fits the system's code page, and the assertion below then fails
    // the test instead of passing it unchecked.
    for (const Case &each : cases)
        c = each.codePage == GetACP() ? &each : c;
    ASSERT_NE(c, nullptr) << "no case for code page " << GetACP();

    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    GdiSurface surface(dc);
    FontRequest request;
    request.height = 40;
    std::strcpy(request.face, "Arial");
    SurfaceObject font = surface.createFont(request);
    SurfaceObject previous = surface.selectObject(font);
    surface.textOut(10, 10, c->bytes.data(), static_cast<int>(c->bytes.size()));
    // The font is deselected before it is deleted, since GDI objects must not be deleted while a
    // DC holds them.
    surface.selectObject(previous);
    surface.deleteObject(font);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    ASSERT_NE(metafile, nullptr);
    std::vector<std::wstring> texts;
    EnumEnhMetaFile(nullptr, metafile, readText, &texts, nullptr);
    DeleteEnhMetaFile(metafile);
    // The string must arrive in a single text call; one split over several records would fail
    // here.
    ASSERT_EQ(texts.size(), 1u);
    // Lengths are in UTF-16 units: the UTF-8 case has 19 bytes but 12 units, the last character
    // taking a surrogate pair. The message gives sizes, which tell a byte-for-byte reading from a
    // proper one.
    EXPECT_TRUE(texts[0] == c->characters) << "code page " << c->codePage << ": " << texts[0].size()
                                           << " units drawn for " << c->characters.size();
}

}  // namespace
