// The page surface over a Win32 device context.
#pragma once

#include <windows.h>

#include "render/page_surface.h"

class GdiSurface : public PageSurface {
public:
    explicit GdiSurface(HDC dc) : dc_(dc) {}

    void fillWhite(int width, int height) override;
    int deviceCaps(int index) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    SurfaceObject createFont(const FontRequest &request) override;
    SurfaceObject selectObject(SurfaceObject object) override;
    void deleteObject(SurfaceObject object) override;
    void setTextAlign(unsigned align) override;
    void textOut(int x, int y, const char *text, int length) override;
    void setTextColor(uint32_t rgb) override;
    void setBkMode(int mode) override;
    void setMapMode(int mode) override;

private:
    HDC dc_;
};

struct Page;
struct PreviewWindow;

// Draws the whole page on a printer's device context, scaled to its page.
void drawPrinterPageOnDevice(HDC dc, const Page &page);

// Draws the preview on a device context of the preview window.
void drawScreenPageOnDevice(HDC dc, const Page &page, const PreviewWindow &preview);
