#include "render/page_renderer.h"

#include <cmath>
#include <cstring>

#include "content/layout_table.h"
#include "content/page.h"

namespace {

const char kPageFace[] = "Arial";

enum {
    kFileListTop = 362,
    kFileListStep = 7,
    kFileHeaderY = 355,
    kValueColumnSplit = 300,
};

// What differs between the preview and the printed page besides the surface
// size: the heading font widths and the body font.
struct PageFonts {
    uint16_t titleWidth, infoWidth, sectionWidth;
    const char *bodyFace;
    uint16_t bodyHeight, bodyWidth, bodyWeight;
};

int16_t truncToInt16(double value)
{
    double t = std::trunc(value);
    if (t > INT16_MAX)
        return INT16_MAX;
    if (t < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(t);
}

// Font sizes take the scaled value's 16 bits as an unsigned number.
uint16_t fontUnits(int16_t scaled)
{
    return static_cast<uint16_t>(scaled);
}

class PagePen {
public:
    PagePen(PageSurface &surface, const PageScale &scale) : surface_(surface), scale_(scale) {}

    void text(int32_t gx, int32_t gy, const char *text, size_t size)
    {
        surface_.textOut(scaleGridX(scale_, gx), scaleGridY(scale_, gy), text,
                         static_cast<int>(strnlen(text, size)));
    }
    template <size_t N>
    void text(int32_t gx, int32_t gy, const char (&buffer)[N])
    {
        text(gx, gy, buffer, N);
    }
    void moveTo(int32_t gx, int32_t gy)
    {
        surface_.moveTo(scaleGridX(scale_, gx), scaleGridY(scale_, gy));
    }
    void lineTo(int32_t gx, int32_t gy)
    {
        surface_.lineTo(scaleGridX(scale_, gx), scaleGridY(scale_, gy));
    }

private:
    PageSurface &surface_;
    const PageScale &scale_;
};

void drawBorder(PagePen &pen)
{
    pen.moveTo(20, 30);
    pen.lineTo(610, 30);
    pen.lineTo(610, 450);
    pen.lineTo(20, 450);
    pen.lineTo(20, 30);
}

void drawFileList(PagePen &pen, const Page &page)
{
    for (int i = 0; i < page.fileCount; ++i) {
        const PageFile &file = page.files[i];
        const int y = kFileListTop + kFileListStep * i;
        if (i == 0) {
            pen.text(80, kFileHeaderY, page.words.fileId);
            pen.text(180, kFileHeaderY, page.words.fileName);
            pen.text(420, kFileHeaderY, page.words.fileContents);
        }
        pen.text(80, y, file.number);
        pen.text(180, y, file.name);
        pen.text(420, y, file.kind);
    }
}

unsigned textAlignFor(int32_t align)
{
    switch (rowAlignment(align)) {
    case RowAlignment::centre: return kAlignCenter;
    case RowAlignment::right: return kAlignRight;
    case RowAlignment::left: break;
    }
    return kAlignLeft;
}

// The shown rows in their order: the label at its place, the value in the
// column its place chooses.
void drawRows(PageSurface &surface, PagePen &pen, const Page &page)
{
    for (const PageRow &row : page.rows) {
        if (row.shown != 1)
            continue;
        surface.setTextAlign(textAlignFor(row.align));
        pen.text(row.x, row.y, row.label);
        pen.text(row.x <= kValueColumnSplit ? 180 : 420, row.y, row.value);
    }
}

void drawPageWith(PageSurface &surface, const Page &page, const PageScale &scale,
                  const PageFonts &fonts)
{
    const PageTexts &texts = page.texts;
    PagePen pen(surface, scale);
    drawBorder(pen);

    {
        PageFont font(surface, kPageFace, fontUnits(scaleGridY(scale, 13)), fonts.titleWidth, 800);
        surface.setTextAlign(kAlignLeft);
        pen.text(50, 45, texts.titleText);
        surface.setTextAlign(kAlignRight);
        pen.text(550, 45, texts.modelText);
    }
    {
        PageFont font(surface, kPageFace, fontUnits(scaleGridY(scale, 11)), fonts.infoWidth, 600);
        surface.setTextAlign(kAlignLeft);
        pen.text(55, 75, texts.infoText1);
        pen.text(55, 100, texts.infoText2);
        pen.text(55, 122, texts.infoText3);
        pen.text(330, 122, texts.infoText4);
    }
    {
        PageFont font(surface, kPageFace, fontUnits(scaleGridY(scale, 10)), fonts.sectionWidth,
                      500);
        pen.text(70, 132, texts.sectionText1);
        pen.text(70, 289, texts.sectionText2);
        pen.text(70, 323, texts.sectionText3);
        pen.text(70, 345, texts.sectionText4);
    }

    PageFont font(surface, fonts.bodyFace, fonts.bodyHeight, fonts.bodyWidth, fonts.bodyWeight);
    surface.setTextColor(0);
    surface.setBkMode(kBkTransparent);
    drawFileList(pen, page);
    surface.setMapMode(kMapText);
    pen.text(80, 254, page.words.duplex);
    if (page.networkShown == 0)
        pen.text(340, 142, page.networkNotice);
    drawRows(surface, pen, page);
}

// The first entry of the group for the screen width.
int bodyFontGroup(int16_t screenWidth)
{
    if (screenWidth >= 1024)
        return 0;
    if (screenWidth < 800)
        return 8;
    return 4;
}

}  // namespace

const BodyFontRule bodyFontTable[kBodyFontTableSize] = {
    {1024, 621, 8, 5, 500, kPageFace}, {1024, 459, 16, 6, 600, kPageFace},
    {1024, 1, 12, 5, 400, kPageFace},  {0, 0, 0, 0, 0, nullptr},
    {800, 443, 6, 4, 500, kPageFace},  {800, 393, 10, 5, 600, kPageFace},
    {800, 1, 10, 3, 400, kPageFace},   {0, 0, 0, 0, 0, nullptr},
    {640, 436, 10, 3, 500, kPageFace}, {640, 371, 10, 5, 600, kPageFace},
    {640, 1, 10, 3, 400, kPageFace},   {0, 0, 0, 0, 0, nullptr},
};

PageScale pageScale(int surfaceWidth, int surfaceHeight)
{
    return PageScale{surfaceWidth * 0.0015625, surfaceHeight * 0.0020833333333333333};
}

int16_t scaleGridX(const PageScale &scale, int32_t gx)
{
    return truncToInt16(gx * scale.x);
}

int16_t scaleGridY(const PageScale &scale, int32_t gy)
{
    return truncToInt16(gy * scale.y);
}

const BodyFontRule *chooseBodyFont(int16_t screenWidth, int16_t windowWidth)
{
    for (const BodyFontRule *rule = &bodyFontTable[bodyFontGroup(screenWidth)];
         rule->screenClass != 0; ++rule) {
        if (rule->fromWindowWidth <= windowWidth)
            return rule;
    }
    return nullptr;
}

const BodyFontRule *screenBodyFont(int16_t screenWidth, int16_t windowWidth)
{
    if (const BodyFontRule *rule = chooseBodyFont(screenWidth, windowWidth))
        return rule;
    const BodyFontRule *rule = &bodyFontTable[bodyFontGroup(screenWidth)];
    while (rule[1].screenClass != 0)
        ++rule;
    return rule;
}

PageFont::PageFont(PageSurface &surface, const char *face, uint16_t height, uint16_t width,
                   uint16_t weight)
    : surface_(surface)
{
    FontRequest request;
    request.height = height;
    request.width = width;
    request.weight = weight;
    strncpy(request.face, face, sizeof request.face - 1);

    font_ = surface.createFont(request);
    if (font_ != nullptr)
        previous_ = surface.selectObject(font_);
}

PageFont::~PageFont()
{
    if (font_ == nullptr)
        return;
    surface_.selectObject(previous_);
    surface_.deleteObject(font_);
}

void drawScreenPage(PageSurface &surface, const Page &page, const PreviewWindow &preview)
{
    surface.fillWhite(preview.clientWidth, preview.clientHeight);
    const PageScale scale = pageScale(preview.windowWidth, preview.windowHeight);

    const bool wider = preview.windowWidth > preview.initialWindowWidth;
    const BodyFontRule *body = screenBodyFont(preview.screenWidth, preview.windowWidth);
    const PageFonts fonts = {
        static_cast<uint16_t>(wider ? 10 : 9),
        static_cast<uint16_t>(wider ? 10 : 8),
        static_cast<uint16_t>(wider ? 10 : 7),
        body->face,
        fontUnits(scaleGridY(scale, body->heightUnits)),
        body->charWidth,
        body->weight,
    };
    drawPageWith(surface, page, scale, fonts);
}

void drawPrinterPage(PageSurface &surface, const Page &page)
{
    const int width = surface.deviceCaps(kHorzRes);
    const int height = surface.deviceCaps(kVertRes);
    const PageScale scale = pageScale(width, height);

    const PageFonts fonts = {
        0, 0, 0, kPageFace, fontUnits(scaleGridY(scale, 6)), fontUnits(scaleGridX(scale, 4)), 400,
    };
    drawPageWith(surface, page, scale, fonts);
}

void drawPage(PageSurface &surface, const Page &page, const PreviewWindow &preview, int forPrinter)
{
    if (forPrinter == 1)
        drawPrinterPage(surface, page);
    else
        drawScreenPage(surface, page, preview);
}
