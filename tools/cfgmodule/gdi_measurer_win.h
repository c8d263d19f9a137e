// Measures the page's texts on Windows with the system's fonts: the page's
// "Arial" in the default character set, as the printed page asks for it, on a
// memory device context in device units (dots).
#pragma once

#include <windows.h>

#include <string>

#include "dialog_fit.h"
#include "page_fit.h"
#include "win32/owner_win.h"

// A dialog's font as the dialog manager makes it from the template: its
// face, weight and italic, its points at the screen's dots an inch.
class GdiMeasurer : public TextMeasurer, public DialogMeasurer {
public:
    GdiMeasurer();

    bool ready() const { return dc_.get() != nullptr; }
    // The face the system gave for "Arial", e.g. "Arial (GDI)".
    std::string fontName();

    int width(PageFontKind font, const std::u16string &text) override;
    bool metrics(const DialogFont &font, DialogFontMetrics *out) override;
    int width(const DialogFont &font, const std::u16string &text) override;
    // The face the system gives for the dialog font `font`.
    std::string dialogFaceName(const DialogFont &font);

private:
    Owner<HDC, BOOL(WINAPI *)(HDC)> dc_;
};
