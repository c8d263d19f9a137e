#include "render/gdi_surface_win.h"

#include <cstring>
#include <vector>

#include "render/page_renderer.h"

void GdiSurface::fillWhite(int width, int height)
{
    const RECT area = {0, 0, width, height};
    FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

int GdiSurface::deviceCaps(int index)
{
    return GetDeviceCaps(dc_, index);
}

void GdiSurface::moveTo(int x, int y)
{
    MoveToEx(dc_, x, y, nullptr);
}

void GdiSurface::lineTo(int x, int y)
{
    LineTo(dc_, x, y);
}

SurfaceObject GdiSurface::createFont(const FontRequest &request)
{
    LOGFONTA font;
    memset(&font, 0, sizeof font);
    font.lfHeight = request.height;
    font.lfWidth = request.width;
    font.lfEscapement = request.escapement;
    font.lfOrientation = request.orientation;
    font.lfWeight = request.weight;
    font.lfItalic = request.italic;
    font.lfUnderline = request.underline;
    font.lfStrikeOut = request.strikeOut;
    font.lfCharSet = request.charSet;
    font.lfOutPrecision = request.outPrecision;
    font.lfClipPrecision = request.clipPrecision;
    font.lfQuality = request.quality;
    font.lfPitchAndFamily = request.pitchAndFamily;
    static_assert(sizeof font.lfFaceName == sizeof request.face, "face sizes differ");
    memcpy(font.lfFaceName, request.face, sizeof font.lfFaceName);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return CreateFontIndirectA(&font);
}

SurfaceObject GdiSurface::selectObject(SurfaceObject object)
{
    return SelectObject(dc_, static_cast<HGDIOBJ>(object));
}

void GdiSurface::deleteObject(SurfaceObject object)
{
    DeleteObject(static_cast<HGDIOBJ>(object));
}

void GdiSurface::setTextAlign(unsigned align)
{
    SetTextAlign(dc_, align);
}

// Every text is in the system's ANSI code page. TextOutA would read it in the
// code page of the selected font's character set instead: the same in a
// single- or double-byte code page, but Windows-1252 where the ANSI code page
// is UTF-8, for which there is no character set, so that every character
// beyond ASCII would show as two to four Western letters. Read here in the
// ANSI code page, the text draws as itself in each. A byte gives at most one
// UTF-16 unit.
void GdiSurface::textOut(int x, int y, const char *text, int length)
{
    if (length <= 0)
        return;
    WCHAR small[256];
    std::vector<WCHAR> large;
    WCHAR *wide = small;
    if (length > static_cast<int>(sizeof small / sizeof small[0])) {
        large.resize(static_cast<size_t>(length));
        wide = large.data();
    }
    const int units = MultiByteToWideChar(CP_ACP, 0, text, length, wide, length);
    if (units > 0)
        TextOutW(dc_, x, y, wide, units);
}

void GdiSurface::setTextColor(uint32_t rgb)
{
    SetTextColor(dc_, rgb);
}

void GdiSurface::setBkMode(int mode)
{
    SetBkMode(dc_, mode);
}

void GdiSurface::setMapMode(int mode)
{
    SetMapMode(dc_, mode);
}

void drawPrinterPageOnDevice(HDC dc, const Page &page)
{
    GdiSurface surface(dc);
    drawPrinterPage(surface, page);
}

void drawScreenPageOnDevice(HDC dc, const Page &page, const PreviewWindow &preview)
{
    GdiSurface surface(dc);
    drawScreenPage(surface, page, preview);
}
