// The drawing calls the page makes, one for one with the device-context calls
// of the platform. The page code drives the order of the calls (it creates,
// selects, selects back and deletes its fonts itself); a surface only passes
// each call on. Objects are opaque handles.
#pragma once

#include <cstdint>

typedef void *SurfaceObject;

enum : int {
    kHorzRes = 8,   // deviceCaps index of the width in device units
    kVertRes = 10,  // deviceCaps index of the height
};

enum : unsigned {
    kAlignLeft = 0,
    kAlignRight = 2,
    kAlignCenter = 6,
};

enum : int {
    kBkTransparent = 1,
    kMapText = 1,
};

enum : uint8_t { kDefaultCharset = 1 };

enum { kFaceSize = 32 };  // face name, terminator included

// A font request as the platform takes it. The page fills only height, width,
// weight and face; every other field keeps the value given here.
struct FontRequest {
    uint16_t height = 0;  // cell height, device units
    uint16_t width = 0;   // average character width; 0 lets the mapper choose
    int32_t escapement = 0;
    int32_t orientation = 0;
    uint16_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = kDefaultCharset;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char face[kFaceSize] = {};
};

class PageSurface {
public:
    virtual ~PageSurface() {}

    // Fills the rectangle from (0, 0) to (width, height) with the stock white
    // brush.
    virtual void fillWhite(int width, int height) = 0;
    // Device capability `index` (kHorzRes, kVertRes).
    virtual int deviceCaps(int index) = 0;
    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    // Null when the font cannot be created.
    virtual SurfaceObject createFont(const FontRequest &request) = 0;
    // Returns the object selected before.
    virtual SurfaceObject selectObject(SurfaceObject object) = 0;
    virtual void deleteObject(SurfaceObject object) = 0;
    virtual void setTextAlign(unsigned align) = 0;
    // Draws `length` characters of `text` anchored at (x, y).
    virtual void textOut(int x, int y, const char *text, int length) = 0;
    virtual void setTextColor(uint32_t rgb) = 0;  // 0x00bbggrr
    virtual void setBkMode(int mode) = 0;
    virtual void setMapMode(int mode) = 0;
};
