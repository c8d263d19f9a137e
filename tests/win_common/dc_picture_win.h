// Pictures for the Windows tests: part of a device context copied into a
// 32-bit bitmap, and a bitmap written as a BMP file.
#pragma once

#include <windows.h>

#include <cstdio>

// Writes the bitmap of `header` (bottom-up, as a BMP file holds it) with its
// `bytes` bytes of `bits` as the BMP file `path`; false when it could not.
inline bool writeBmpFile(const char *path, const BITMAPINFOHEADER &header, const void *bits,
                         DWORD bytes)
{
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + bytes;
    FILE *out = std::fopen(path, "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                         std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(bits, bytes, 1, out) == 1;
    return std::fclose(out) == 0 && written;
}

// `width` by `height` pixels of `source` from (x, y), copied with `rop`.
class DcPicture {
public:
    DcPicture(HDC source, int x, int y, int width, int height, DWORD rop = SRCCOPY)
        : width_(width), height_(height)
    {
        info_.biSize = sizeof info_;
        info_.biWidth = width;
        info_.biHeight = height;  // bottom-up, as a BMP file holds it
        info_.biPlanes = 1;
        info_.biBitCount = 32;
        info_.biCompression = BI_RGB;
        HDC memory = CreateCompatibleDC(source);
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(memory, reinterpret_cast<const BITMAPINFO *>(&info_),
                                   DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ != nullptr) {
            const HGDIOBJ previous = SelectObject(memory, bitmap_);
            BitBlt(memory, 0, 0, width, height, source, x, y, rop);
            GdiFlush();
            SelectObject(memory, previous);
            bits_ = static_cast<const DWORD *>(bits);
        }
        DeleteDC(memory);
    }
    ~DcPicture()
    {
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_);
    }
    DcPicture(const DcPicture &) = delete;
    DcPicture &operator=(const DcPicture &) = delete;

    bool taken() const { return bits_ != nullptr; }
    // The pixel at (x, y) from the top left, as 0x00RRGGBB.
    DWORD pixel(int x, int y) const { return bits_[(height_ - 1 - y) * width_ + x]; }
    bool save(const char *path) const
    {
        return writeBmpFile(path, info_, bits_, static_cast<DWORD>(width_) * height_ * 4);
    }

private:
    int width_, height_;
    BITMAPINFOHEADER info_ = {};
    HBITMAP bitmap_ = nullptr;
    const DWORD *bits_ = nullptr;
};
