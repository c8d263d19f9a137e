/*
 * Each call is appended to one log in the order it arrives, and calls that change the state also
 * update it, so every text is stored with the alignment and font in force at that moment. A font
 * is no more than its index in the request list: the handle is computed from it, and the deleted
 * flags run parallel to the list. Wrong use of a font is noted as a fault and does not stop the
 * drawing. Fonts left alive are found only when protocolFaults is called, so call it after drawing
 * has ended.
 */
#include "recording_surface.h"

#include <cstdint>

static SurfaceObject fontHandle(size_t index)
{
    // The handle is never dereferenced. The offset keeps the first font, 0x1000, apart from null
    // and from the stock font's 0x10.
    return reinterpret_cast<SurfaceObject>(static_cast<uintptr_t>(0x1000 + index));
}

int RecordingSurface::fontIndex(SurfaceObject object) const
{
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (fontHandle(i) == object)
            return static_cast<int>(i);
    }
    return -1;
}

// The parameters hide the members of the same name, so a fill leaves the reported surface size
// alone.
void RecordingSurface::fillWhite(int width, int height)
{
    SurfaceCall call{SurfaceCall::Fill};
    call.x = width;
    call.y = height;
    calls_.push_back(call);
}

int RecordingSurface::deviceCaps(int index)
{
    SurfaceCall call{SurfaceCall::Caps};
    call.x = index;
    calls_.push_back(call);
    if (index == kHorzRes)
        return width;
    if (index == kVertRes)
        return height;
    return 0;
}

void RecordingSurface::moveTo(int x, int y)
{
    SurfaceCall call{SurfaceCall::MoveTo};
    call.x = x;
    call.y = y;
    calls_.push_back(call);
}

void RecordingSurface::lineTo(int x, int y)
{
    SurfaceCall call{SurfaceCall::LineTo};
    call.x = x;
    call.y = y;
    calls_.push_back(call);
}

SurfaceObject RecordingSurface::createFont(const FontRequest &request)
{
    SurfaceCall call{SurfaceCall::CreateFont};
    call.font = request;
    // On failure the logged object stays null and no index is used up, so later fonts keep
    // matching their flags.
    if (!failFonts) {
        call.object = fontHandle(fonts_.size());
        fonts_.push_back(request);
        deleted_.push_back(false);
    }
    calls_.push_back(call);
    return call.object;
}

SurfaceObject RecordingSurface::selectObject(SurfaceObject object)
{
    SurfaceCall call{SurfaceCall::Select};
    call.object = object;
    calls_.push_back(call);
    const int index = fontIndex(object);
    // Null and foreign handles end here with the selection unchanged. A deleted font is noted
    // below but still becomes selected.
    if (index < 0 && object != stockFont()) {
        faults_.push_back("selected an unknown object");
        return nullptr;
    }
    if (index >= 0 && deleted_[index])
        faults_.push_back("selected a deleted font");
    SurfaceObject previous = selected_;
    selected_ = object;
    return previous;
}

void RecordingSurface::deleteObject(SurfaceObject object)
{
    SurfaceCall call{SurfaceCall::Delete};
    call.object = object;
    calls_.push_back(call);
    const int index = fontIndex(object);
    // The stock font has no index either, so deleting it counts as a fault.
    if (index < 0) {
        faults_.push_back("deleted an unknown object");
        return;
    }
    if (deleted_[index])
        faults_.push_back("deleted a font twice");
    if (object == selected_)
        faults_.push_back("deleted the selected font");
    deleted_[index] = true;
}

void RecordingSurface::setTextAlign(unsigned align)
{
    SurfaceCall call{SurfaceCall::TextAlign};
    call.x = static_cast<int>(align);
    calls_.push_back(call);
    align_ = align;
}

void RecordingSurface::textOut(int x, int y, const char *text, int length)
{
    SurfaceCall call{SurfaceCall::TextOut};
    call.x = x;
    call.y = y;
    // Takes exactly length bytes, so the text needs no terminator.
    call.text.assign(text, static_cast<size_t>(length));
    calls_.push_back(call);
    texts_.push_back(DrawnText{x, y, call.text, align_, fontIndex(selected_)});
}

void RecordingSurface::setTextColor(uint32_t rgb)
{
    SurfaceCall call{SurfaceCall::TextColor};
    call.x = static_cast<int>(rgb);
    calls_.push_back(call);
    textColor_ = rgb;
}

void RecordingSurface::setBkMode(int mode)
{
    SurfaceCall call{SurfaceCall::BkMode};
    call.x = mode;
    calls_.push_back(call);
    bkMode_ = mode;
}

void RecordingSurface::setMapMode(int mode)
{
    SurfaceCall call{SurfaceCall::MapMode};
    call.x = mode;
    calls_.push_back(call);
    mapMode_ = mode;
}

std::vector<DrawnText> RecordingSurface::visibleTexts() const
{
    std::vector<DrawnText> out;
    for (const DrawnText &t : texts_) {
        if (!t.text.empty())
            out.push_back(t);
    }
    return out;
}

// The pointer refers into texts_, so a later textOut may invalidate it.
const DrawnText *RecordingSurface::find(const std::string &text) const
{
    for (const DrawnText &t : texts_) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

int RecordingSurface::count(const std::string &text) const
{
    int n = 0;
    for (const DrawnText &t : texts_)
        n += t.text == text;
    return n;
}

std::vector<std::string> RecordingSurface::protocolFaults() const
{
    // Works on a copy, so repeated calls do not add the closing faults twice.
    std::vector<std::string> faults = faults_;
    for (size_t i = 0; i < deleted_.size(); ++i) {
        if (!deleted_[i])
            faults.push_back("font " + std::to_string(i) + " never deleted");
    }
    if (selected_ != stockFont())
        faults.push_back("the surface's own font was not selected back");
    return faults;
}
