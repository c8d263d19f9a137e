#include "gdi_measurer_win.h"

#include <string>

namespace {

// The body font is asked for with an average width, by which the system
// scales the face by the face's own average character width (its OS/2
// table's). On Windows that is Arial's, 904 font units. A stand-in for Arial
// with Arial's advances but an average counted over more glyphs (Liberation
// Sans, which Wine draws Arial with: 1187) would measure every body text a
// quarter narrower than Arial prints it on Windows. So the body font's texts
// are measured at an em of 2048 dots, a dot a font unit, and scaled by
// Arial's own average, whatever face the system draws Arial with.
const int kArialAverageWidth = 904;
const int kArialEm = 2048;

HFONT pageFont(PageFontKind kind)
{
    const PageFontSize size = referencePageFont(kind);
    return CreateFontA(size.height, size.averageWidth, 0, 0, size.weight, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

HFONT dialogFont(HDC dc, const DialogFont &font)
{
    if (font.points <= 0)
        return nullptr;
    const std::wstring face(font.face.begin(), font.face.end());
    return CreateFontW(-MulDiv(font.points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0,
                       font.weight, font.italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.substr(0, LF_FACESIZE - 1).c_str());
}

// A font selected into a device context for the scope it stands in.
class Selected {
public:
    Selected(HDC dc, HFONT font) : dc_(dc), previous_(SelectObject(dc, font)) {}
    ~Selected() { SelectObject(dc_, previous_); }
    Selected(const Selected &) = delete;
    Selected &operator=(const Selected &) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

std::string faceOf(HDC dc, HFONT font)
{
    const Selected selected(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    return face;
}

int extentOf(HDC dc, HFONT font, const std::u16string &text)
{
    const Selected selected(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t *>(text.data()),
                          static_cast<int>(text.size()), &extent);
    return extent.cx;
}

}  // namespace

GdiMeasurer::GdiMeasurer() : dc_(CreateCompatibleDC(nullptr), DeleteDC)
{
    if (dc_)
        SetMapMode(dc_.get(), MM_TEXT);
}

std::string GdiMeasurer::fontName()
{
    if (!dc_)
        return "(no device context)";
    Owner font(pageFont(PageFontKind::body), DeleteObject);
    if (!font)
        return "(no font)";
    return faceOf(dc_.get(), font.get()) + " for Arial (GDI)";
}

int GdiMeasurer::width(PageFontKind kind, const std::u16string &text)
{
    if (!dc_ || text.empty())
        return 0;
    const PageFontSize size = referencePageFont(kind);
    const bool scaled = size.averageWidth > 0;
    Owner font(scaled ? CreateFontA(-kArialEm, 0, 0, 0, size.weight, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial")
                      : pageFont(kind),
               DeleteObject);
    if (!font)
        return 0;
    const int extent = extentOf(dc_.get(), font.get(), text);
    if (!scaled)
        return extent;
    return static_cast<int>(
        (static_cast<long long>(extent) * size.averageWidth + kArialAverageWidth / 2) /
        kArialAverageWidth);
}

bool GdiMeasurer::metrics(const DialogFont &font, DialogFontMetrics *out)
{
    if (!dc_)
        return false;
    Owner made(dialogFont(dc_.get(), font), DeleteObject);
    if (!made)
        return false;
    TEXTMETRICW metrics = {};
    SIZE letters = {};
    {
        const Selected selected(dc_.get(), made.get());
        if (!GetTextMetricsW(dc_.get(), &metrics) ||
            !GetTextExtentPoint32W(
                dc_.get(), L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters))
            return false;
    }
    // The dialog manager's base units: the cell height, and the letters'
    // average width rounded.
    out->lineHeight = metrics.tmHeight;
    out->averageWidth = (letters.cx / 26 + 1) / 2;
    return true;
}

int GdiMeasurer::width(const DialogFont &font, const std::u16string &text)
{
    if (!dc_ || text.empty())
        return 0;
    Owner made(dialogFont(dc_.get(), font), DeleteObject);
    if (!made)
        return 0;
    return extentOf(dc_.get(), made.get(), text);
}

std::string GdiMeasurer::dialogFaceName(const DialogFont &font)
{
    if (!dc_)
        return "(no device context)";
    Owner made(dialogFont(dc_.get(), font), DeleteObject);
    if (!made)
        return "(no font)";
    return faceOf(dc_.get(), made.get());
}

PageFitRun runPageFit(const ModuleContent &module)
{
    GdiMeasurer measurer;
    if (!measurer.ready())
        return {"nothing: no memory device context", {}};
    PageFitRun run = {measurer.fontName(), checkPageFit(module, measurer)};
    // The face the dialogs' font is drawn with, from the first dialog that
    // names one.
    for (const auto &dialog : module.dialogs)
        if (dialog.second.font.points > 0) {
            run.measuredWith +=
                "; the dialogs' texts with " + measurer.dialogFaceName(dialog.second.font) +
                " for " +
                std::string(dialog.second.font.face.begin(), dialog.second.font.face.end()) +
                " (GDI)";
            break;
        }
    mergeFindings(run.findings, checkDialogFit(module, measurer));
    return run;
}

std::unique_ptr<TextMeasurer> platformMeasurer(std::string *measuredWith)
{
    std::unique_ptr<GdiMeasurer> measurer(new GdiMeasurer);
    if (!measurer->ready()) {
        *measuredWith = "nothing: no memory device context";
        return nullptr;
    }
    *measuredWith = measurer->fontName();
    return std::unique_ptr<TextMeasurer>(measurer.release());
}
