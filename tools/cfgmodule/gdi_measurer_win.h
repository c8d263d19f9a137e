// Measures the page's texts on Windows with the system's fonts: the page's
// "Arial" in the default character set, as the printed page asks for it, on a
// memory device context in device units (dots).
#pragma once

#include <windows.h>

#include <string>

#include "page_fit.h"
#include "win32/owner_win.h"

class GdiMeasurer : public TextMeasurer {
public:
    GdiMeasurer();

    bool ready() const { return dc_.get() != nullptr; }
    // The face the system gave for "Arial", e.g. "Arial (GDI)".
    std::string fontName();

    int width(PageFontKind font, const std::u16string &text) override;

private:
    Owner<HDC, BOOL(WINAPI *)(HDC)> dc_;
};
