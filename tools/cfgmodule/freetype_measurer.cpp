#include "freetype_measurer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <fstream>

struct FreeTypeMeasurer::Library {
    FT_Library library = nullptr;
    FT_Face regular = nullptr, bold = nullptr;
    // For the characters Liberation Sans lacks (Japanese), as the system
    // links a font that has them.
    FT_Face fallback = nullptr;
    ~Library()
    {
        if (fallback != nullptr)
            FT_Done_Face(fallback);
        if (regular != nullptr)
            FT_Done_Face(regular);
        if (bold != nullptr)
            FT_Done_Face(bold);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

namespace {

// Where Debian's fonts-liberation2 and fonts-liberation put the faces.
const char *const kFontDirectories[] = {
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
};

// Arial's average character width in font units (its OS/2 table), by which
// the system scales a font of a given average width. Liberation Sans has
// Arial's advances but counts its average over all its glyphs (1187): taken
// from there, every text of the body font would measure a quarter narrower
// than on Windows. (Wine, which draws the test prefix's Arial with Liberation
// Sans, does take 1187: its screen's body texts are that much narrower, and
// the Windows measurer scales by Arial's average for that reason.)
const double kArialAverageWidth = 904;

const char kFallbackFace[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Dots per font unit across, for a font of `size` in `face`: the cell height
// gives the em; an average width stretches or narrows it.
double dotsPerUnit(FT_Face face, const PageFontSize &size, double averageWidthUnits)
{
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double cell =
        os2 != nullptr ? os2->usWinAscent + os2->usWinDescent : double(face->units_per_EM);
    if (size.averageWidth > 0)
        return static_cast<double>(size.averageWidth) / averageWidthUnits;
    return size.height / cell;
}

bool exists(const std::string &path)
{
    return std::ifstream(path).good();
}

}  // namespace

FreeTypeMeasurer::FreeTypeMeasurer(const std::string &fontDirectory) : library_(new Library)
{
    std::string directory = fontDirectory;
    if (directory.empty()) {
        for (const char *candidate : kFontDirectories)
            if (exists(std::string(candidate) + "/LiberationSans-Regular.ttf")) {
                directory = candidate;
                break;
            }
    }
    if (directory.empty()) {
        error_ = "Liberation Sans not found (fonts-liberation2)";
        return;
    }
    if (FT_Init_FreeType(&library_->library) != 0) {
        error_ = "FreeType cannot start";
        return;
    }
    const std::string regular = directory + "/LiberationSans-Regular.ttf";
    const std::string bold = directory + "/LiberationSans-Bold.ttf";
    if (FT_New_Face(library_->library, regular.c_str(), 0, &library_->regular) != 0 ||
        FT_New_Face(library_->library, bold.c_str(), 0, &library_->bold) != 0)
        error_ = "cannot open " + regular + " and " + bold;
    if (exists(kFallbackFace) &&
        FT_New_Face(library_->library, kFallbackFace, 0, &library_->fallback) != 0)
        library_->fallback = nullptr;
}

FreeTypeMeasurer::~FreeTypeMeasurer() = default;

std::string FreeTypeMeasurer::fontName() const
{
    FT_Int major = 0, minor = 0, patch = 0;
    if (library_->library != nullptr)
        FT_Library_Version(library_->library, &major, &minor, &patch);
    return std::string("Liberation Sans for Arial") +
           (library_->fallback != nullptr ? ", IPA Gothic for what it lacks" : "") + " (FreeType " +
           std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + ")";
}

int FreeTypeMeasurer::width(PageFontKind font, const std::u16string &text)
{
    if (!ready())
        return 0;
    const PageFontSize size = referencePageFont(font);
    FT_Face face = size.weight >= 600 ? library_->bold : library_->regular;
    const double across = dotsPerUnit(face, size, kArialAverageWidth);
    FT_Face fallback = library_->fallback;
    const TT_OS2 *fallbackOs2 =
        fallback != nullptr ? static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(fallback, FT_SFNT_OS2))
                            : nullptr;
    const double fallbackAcross =
        fallback != nullptr ? dotsPerUnit(fallback, size,
                                          fallbackOs2 != nullptr && fallbackOs2->xAvgCharWidth > 0
                                              ? fallbackOs2->xAvgCharWidth
                                              : kArialAverageWidth)
                            : 0;
    return advance(face, across, fallbackAcross, text);
}

namespace {

const int kScreenDotsPerInch = 96;

// The em of a dialog font in pixels, as the dialog manager asks for it.
double dialogEm(const DialogFont &font)
{
    return std::lround(font.points * double(kScreenDotsPerInch) / 72);
}

}  // namespace

bool FreeTypeMeasurer::metrics(const DialogFont &font, DialogFontMetrics *out)
{
    if (!ready() || font.points <= 0)
        return false;
    FT_Face face = font.weight >= 600 ? library_->bold : library_->regular;
    const double scale = dialogEm(font) / face->units_per_EM;
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 == nullptr)
        return false;
    out->lineHeight = static_cast<int>(std::lround(os2->usWinAscent * scale) +
                                       std::lround(os2->usWinDescent * scale));
    // The system's average: the letters of the alphabet, both cases.
    std::u16string letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters += c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        letters += c;
    out->averageWidth = (width(font, letters) / 26 + 1) / 2;
    return true;
}

int FreeTypeMeasurer::width(const DialogFont &font, const std::u16string &text)
{
    if (!ready() || font.points <= 0)
        return 0;
    FT_Face face = font.weight >= 600 ? library_->bold : library_->regular;
    FT_Face fallback = library_->fallback;
    const double em = dialogEm(font);
    return advance(face, em / face->units_per_EM,
                   fallback != nullptr ? em / fallback->units_per_EM : 0, text);
}

int FreeTypeMeasurer::advance(FT_FaceRec_ *face, double across, double fallbackAcross,
                              const std::u16string &text)
{
    FT_Face fallback = library_->fallback;
    long total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        FT_Face from = face;
        double scale = across;
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0 && fallback != nullptr && FT_Get_Char_Index(fallback, c) != 0) {
            from = fallback;
            scale = fallbackAcross;
            glyph = FT_Get_Char_Index(fallback, c);
        }
        if (FT_Load_Glyph(from, glyph, FT_LOAD_NO_SCALE) != 0)
            continue;
        total += std::lround(from->glyph->advance.x * scale);
    }
    return static_cast<int>(total);
}

PageFitRun runPageFit(const ModuleContent &module)
{
    FreeTypeMeasurer measurer;
    if (!measurer.ready())
        return {"nothing: " + measurer.error(), {}};
    PageFitRun run = {measurer.fontName() + "; the dialogs' texts with Liberation Sans at their "
                                            "fonts' sizes",
                      checkPageFit(module, measurer)};
    mergeFindings(run.findings, checkDialogFit(module, measurer));
    return run;
}

std::unique_ptr<TextMeasurer> platformMeasurer(std::string *measuredWith)
{
    std::unique_ptr<FreeTypeMeasurer> measurer(new FreeTypeMeasurer);
    if (!measurer->ready()) {
        *measuredWith = "nothing: " + measurer->error();
        return nullptr;
    }
    *measuredWith = measurer->fontName();
    return std::unique_ptr<TextMeasurer>(measurer.release());
}
