// A page surface that draws nothing and logs every call, keeping the state a
// device context would have (selected font, alignment, colour, modes) so that
// tests can ask in what state each text was drawn.
#pragma once

#include <string>
#include <vector>

#include "render/page_surface.h"

struct SurfaceCall {
    enum Op {
        Fill,
        Caps,
        MoveTo,
        LineTo,
        CreateFont,
        Select,
        Delete,
        TextAlign,
        TextOut,
        TextColor,
        BkMode,
        MapMode
    };
    explicit SurfaceCall(Op o) : op(o) {}

    Op op;
    int x = 0, y = 0;                // points, a fill's size; a mode, alignment or colour in x
    std::string text;                // TextOut
    FontRequest font;                // CreateFont
    SurfaceObject object = nullptr;  // CreateFont (result), Select, Delete
};

// One text as drawn, with the state in force.
struct DrawnText {
    int x, y;
    std::string text;
    unsigned align;
    int font;  // index into RecordingSurface::fonts(), -1 for the surface's own font
};

class RecordingSurface : public PageSurface {
public:
    // The stock font a fresh surface has selected.
    static SurfaceObject stockFont() { return reinterpret_cast<SurfaceObject>(0x10); }

    int width = 640, height = 480;  // reported as kHorzRes / kVertRes
    bool failFonts = false;         // createFont returns null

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

    const std::vector<SurfaceCall> &calls() const { return calls_; }
    const std::vector<DrawnText> &texts() const { return texts_; }
    const std::vector<FontRequest> &fonts() const { return fonts_; }
    // Texts that are not empty, in drawing order.
    std::vector<DrawnText> visibleTexts() const;
    // The first drawn text equal to `text`, or null.
    const DrawnText *find(const std::string &text) const;
    int count(const std::string &text) const;

    // Faults seen: a font deleted while selected, deleted twice, selected
    // after deletion, or still alive at the end. Empty when the protocol held.
    std::vector<std::string> protocolFaults() const;

    SurfaceObject selected() const { return selected_; }
    unsigned align() const { return align_; }
    uint32_t textColor() const { return textColor_; }
    int bkMode() const { return bkMode_; }
    int mapMode() const { return mapMode_; }

private:
    int fontIndex(SurfaceObject object) const;

    std::vector<SurfaceCall> calls_;
    std::vector<DrawnText> texts_;
    std::vector<FontRequest> fonts_;
    std::vector<bool> deleted_;
    std::vector<std::string> faults_;
    SurfaceObject selected_ = stockFont();
    unsigned align_ = kAlignLeft;
    uint32_t textColor_ = 0;
    int bkMode_ = 2;  // opaque
    int mapMode_ = kMapText;
};
