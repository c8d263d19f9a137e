// The page renderer: draws the whole configuration page, scaled from the
// 640 x 480 page grid, on the preview window or on a printer page.
#pragma once

#include <cstdint>

#include "render/page_surface.h"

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
    int16_t screenClass;       // 0 ends a group
    int16_t fromWindowWidth;   // the entry applies from this window width up
    uint16_t heightUnits;      // grid units, scaled by scaleY
    uint16_t charWidth;        // device units, not scaled
    uint16_t weight;
    const char *face;
};

enum { kBodyFontTableSize = 12 };
extern const BodyFontRule bodyFontTable[kBodyFontTableSize];

// The entry for screenWidth and windowWidth, or null when the window width
// matches no entry of the group (a width below 1).
const BodyFontRule *chooseBodyFont();

// The entry the preview draws with: chooseBodyFont, or, when it finds none,
// the last entry of the group (the one for the narrowest windows).
const BodyFontRule *screenBodyFont();

// A font selected into a surface, and the object it replaced.
struct PageFont {
    SurfaceObject font;
    SurfaceObject previous;
};

// Creates the font and selects it. A font that cannot be created is neither
// selected nor deleted: the surface keeps the font it has.
PageFont createPageFont(PageSurface &surface, const char *face, uint16_t height,
                        uint16_t width, uint16_t weight);
// Selects the previous object back, then deletes the font.
void releasePageFont(PageSurface &surface, const PageFont &font);

// forPrinter 1 draws the printer page, any other value the preview.
void drawPage(PageSurface &surface, int forPrinter);
void drawScreenPage(PageSurface &surface);
void drawPrinterPage(PageSurface &surface);
