// The page renderer: draws the page that content built, scaled from the
// 640 x 480 page grid, on the preview window or on a printer page. It places
// the page's texts and chooses their fonts; every text it draws but four
// fixed words comes from the page.
#pragma once

#include <cstdint>

#include "render/page_surface.h"

struct Page;

// Grid-to-surface factors. A grid value maps to trunc(value * factor), held
// as a 16-bit signed number (a product beyond that range is held at its
// nearest end).
struct PageScale {
    double x;
    double y;
};

PageScale pageScale(int surfaceWidth, int surfaceHeight);
int16_t scaleGridX(const PageScale &scale, int32_t gx);
int16_t scaleGridY(const PageScale &scale, int32_t gy);

// One entry of the screen body-font table.
struct BodyFontRule {
    int16_t screenClass;      // 0 ends a group
    int16_t fromWindowWidth;  // the entry applies from this window width up
    uint16_t heightUnits;     // grid units, scaled by scaleY
    uint16_t charWidth;       // device units, not scaled
    uint16_t weight;
    const char *face;
};

enum { kBodyFontTableSize = 12 };
extern const BodyFontRule bodyFontTable[kBodyFontTableSize];

// The entry for the screen and window widths, or null when the window width
// matches no entry of the group (a width below 1).
const BodyFontRule *chooseBodyFont(int16_t screenWidth, int16_t windowWidth);

// The entry the preview draws with: chooseBodyFont, or, when it finds none,
// the last entry of the group (the one for the narrowest windows).
const BodyFontRule *screenBodyFont(int16_t screenWidth, int16_t windowWidth);

// A font created and selected into a surface for one drawing step; the
// object it replaced is selected back and the font deleted when the step
// ends. A font that cannot be created is neither selected nor deleted: the
// surface keeps the font it has.
class PageFont {
public:
    PageFont(PageSurface &surface, const char *face, uint16_t height, uint16_t width,
             uint16_t weight);
    ~PageFont();
    PageFont(const PageFont &) = delete;
    PageFont &operator=(const PageFont &) = delete;

    SurfaceObject font() const { return font_; }

private:
    PageSurface &surface_;
    SurfaceObject font_;
    SurfaceObject previous_ = nullptr;
};

// Creates a page font on `surface` with the page's font request and selects
// it: the font is released, the object before it selected back, when the
// returned owner goes.
PageFont createPageFont(PageSurface &surface, const char *face, uint16_t height, uint16_t width,
                        uint16_t weight);

// The window the preview is drawn in: the sizes that scale the page and
// choose its fonts, all outer sizes, and its client area, which is filled
// white first.
struct PreviewWindow {
    int16_t screenWidth;
    int16_t windowWidth, windowHeight;
    int16_t initialWindowWidth;
    int32_t clientWidth, clientHeight;
};

// forPrinter 1 draws the printer page, any other value the preview in
// `preview`.
void drawPage(PageSurface &surface, const Page &page, const PreviewWindow &preview, int forPrinter);
void drawScreenPage(PageSurface &surface, const Page &page, const PreviewWindow &preview);
void drawPrinterPage(PageSurface &surface, const Page &page);
