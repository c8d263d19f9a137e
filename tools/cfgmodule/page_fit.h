// Whether the module's texts fit their places on the printed page: each text
// measured at its place with the page's fonts, on a reference page (A4 at 300
// dots an inch, 2480 x 3508 dots, the whole sheet printable), reported when it
// runs past the page's frame or into another text on its line. Window-free;
// the measuring is the caller's (a font library natively, the system's fonts
// on Windows).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "module_check.h"
#include "module_content.h"

// The page's four fonts, as the printed page asks for them ("Arial").
enum class PageFontKind {
    title,    // title and model: 13 grid units high, weight 800
    info,     // info texts: 11 high, weight 600
    section,  // section texts: 10 high, weight 500
    body,     // rows, fixed words, notice: 6 high, 4 wide, weight 400
};

// A font of the reference page in dots: its cell height, its average
// character width (0: the face's own proportions) and its weight.
struct PageFontSize {
    int height;
    int averageWidth;
    int weight;
};
PageFontSize referencePageFont(PageFontKind kind);

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance of `text` in dots in the font, as the page draws it.
    virtual int width(PageFontKind font, const std::u16string &text) = 0;
};

// Findings of resource "string" for every text of the module that runs past
// the frame (grid 20 to 610) or into another text of its line: the texts'
// rows or names, and by how many dots of the reference page.
std::vector<Finding> checkPageFit(const ModuleContent &module, TextMeasurer &measurer);

// The fit check as the program runs it, with the measurer of its platform:
// FreeType with Liberation Sans natively, the system's fonts on Windows.
struct PageFitRun {
    std::string measuredWith;  // the fonts, or why nothing was measured
    std::vector<Finding> findings;
};
PageFitRun runPageFit(const ModuleContent &module);

// The measurer of the platform, for other checks of the page (a record's
// texts): null, with why in `measuredWith`, when it cannot measure;
// otherwise `measuredWith` names its fonts.
std::unique_ptr<TextMeasurer> platformMeasurer(std::string *measuredWith);

// Adds `more` to `findings`, keeping them in order of resource kind (string,
// dialog, icon) and id.
void mergeFindings(std::vector<Finding> &findings, const std::vector<Finding> &more);
