// Measures the page's texts natively with FreeType and Liberation Sans, the
// face metric-compatible with the Arial the page asks for: the same advance
// widths and vertical metrics. Sizes as the system's font mapper makes them:
// the cell height (ascent and descent of the face's Windows metrics) is the
// font's height, and a given average width scales the face horizontally so
// that its average character width is that width; weights from 600 take the
// bold face. Each character's advance is rounded to whole dots, as drawn
// without kerning.
#pragma once

#include <memory>
#include <string>

#include "dialog_fit.h"
#include "page_fit.h"

// A dialog's font is measured the same way at its size on a screen of 96
// dots an inch, in Liberation Sans (bold from weight 600) whatever face it
// names: the system's faces for dialogs ("MS Shell Dlg") have no free
// metric-compatible face, and are of about Arial's widths.
class FreeTypeMeasurer : public TextMeasurer, public DialogMeasurer {
public:
    // Opens Liberation Sans Regular and Bold from `fontDirectory`, or from
    // the system's font folders when it is empty. ready() says whether it
    // could; error() why not.
    explicit FreeTypeMeasurer(const std::string &fontDirectory = "");
    ~FreeTypeMeasurer() override;

    bool ready() const { return error_.empty(); }
    const std::string &error() const { return error_; }
    // The faces measured with, e.g. "Liberation Sans (FreeType 2.12.1)".
    std::string fontName() const;

    int width(PageFontKind font, const std::u16string &text) override;
    bool metrics(const DialogFont &font, DialogFontMetrics *out) override;
    int width(const DialogFont &font, const std::u16string &text) override;

private:
    // The advance of `text` in `face` scaled by `across` dots a font unit,
    // each character the face lacks from the fallback face by
    // `fallbackAcross`.
    int advance(struct FT_FaceRec_ *face, double across, double fallbackAcross,
                const std::u16string &text);

    struct Library;
    std::unique_ptr<Library> library_;
    std::string error_;
};
