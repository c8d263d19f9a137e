#include "gdi_measurer_win.h"

namespace {

HFONT pageFont(PageFontKind kind)
{
    const PageFontSize size = referencePageFont(kind);
    return CreateFontA(size.height, size.averageWidth, 0, 0, size.weight, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, "Arial");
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
    const HGDIOBJ previous = SelectObject(dc_.get(), font.get());
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc_.get(), sizeof face, face);
    SelectObject(dc_.get(), previous);
    return std::string(face) + " for Arial (GDI)";
}

int GdiMeasurer::width(PageFontKind kind, const std::u16string &text)
{
    if (!dc_ || text.empty())
        return 0;
    Owner font(pageFont(kind), DeleteObject);
    if (!font)
        return 0;
    const HGDIOBJ previous = SelectObject(dc_.get(), font.get());
    SIZE extent = {};
    GetTextExtentPoint32W(dc_.get(), reinterpret_cast<const wchar_t *>(text.data()),
                          static_cast<int>(text.size()), &extent);
    SelectObject(dc_.get(), previous);
    return extent.cx;
}

PageFitRun runPageFit(const ModuleContent &module)
{
    GdiMeasurer measurer;
    if (!measurer.ready())
        return {"nothing: no memory device context", {}};
    return {measurer.fontName(), checkPageFit(module, measurer)};
}
