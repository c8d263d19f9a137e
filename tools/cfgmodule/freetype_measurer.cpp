#include "freetype_measurer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <fstream>

struct FreeTypeMeasurer::Library {
    FT_Library library = nullptr;
    FT_Face regular = nullptr, bold = nullptr;
    ~Library()
    {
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
// Sans, does take 1187: its page's body texts are that much narrower.)
const double kArialAverageWidth = 904;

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
}

FreeTypeMeasurer::~FreeTypeMeasurer() = default;

std::string FreeTypeMeasurer::fontName() const
{
    FT_Int major = 0, minor = 0, patch = 0;
    if (library_->library != nullptr)
        FT_Library_Version(library_->library, &major, &minor, &patch);
    return "Liberation Sans for Arial (FreeType " + std::to_string(major) + "." +
           std::to_string(minor) + "." + std::to_string(patch) + ")";
}

int FreeTypeMeasurer::width(PageFontKind font, const std::u16string &text)
{
    if (!ready())
        return 0;
    const PageFontSize size = referencePageFont(font);
    FT_Face face = size.weight >= 600 ? library_->bold : library_->regular;
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double unitsPerEm = face->units_per_EM;
    const double cell = os2 != nullptr ? os2->usWinAscent + os2->usWinDescent : unitsPerEm;
    // Dots per font unit, across: the cell height gives the em; an average
    // width stretches or narrows it.
    double across = size.height / cell;
    if (size.averageWidth > 0)
        across = static_cast<double>(size.averageWidth) / kArialAverageWidth;

    long total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0)
            continue;
        total += std::lround(face->glyph->advance.x * across);
    }
    return static_cast<int>(total);
}
