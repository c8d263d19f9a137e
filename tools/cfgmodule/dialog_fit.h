// Whether the dialogs' texts fit their text controls: each dialog's message
// (the wait text, the print question, the printing text) wrapped at the
// width of its control as the system wraps a static text (between words, a
// word wider than the line between characters, at line breaks), with the
// dialog's own font and size, its lines counted against those the control's
// height shows. Window-free; the measuring is the caller's.
#pragma once

#include <string>
#include <vector>

#include "module_check.h"
#include "module_content.h"

// A dialog's font as the system makes it on a screen of 96 dots an inch:
// its line height and its average character width (the dialog's base unit
// across, by which dialog units become pixels), in pixels.
struct DialogFontMetrics {
    int lineHeight;
    int averageWidth;
};

class DialogMeasurer {
public:
    virtual ~DialogMeasurer() = default;
    // False when the font cannot be made.
    virtual bool metrics(const DialogFont &font, DialogFontMetrics *out) = 0;
    // The advance of `text` in pixels in the font.
    virtual int width(const DialogFont &font, const std::u16string &text) = 0;
};

// The lines `text` takes in a static text `width` pixels wide (at least one
// for an empty text), as the system breaks them, with `prefix` its "&"
// marks taken out first.
int wrappedLines(const std::u16string &text, int width, bool prefix, const DialogFont &font,
                 DialogMeasurer &measurer);

// Findings of resource "dialog" for each of the three dialogs whose message
// takes more lines than its text control shows, with the lines it needs and
// has and their heights.
std::vector<Finding> checkDialogFit(const ModuleContent &module, DialogMeasurer &measurer);
