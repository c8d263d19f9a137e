// Small owners of what the shell takes from the system: each releases its
// handle when the scope that took it ends, on every return.
#pragma once

#include <windows.h>

// A module loaded with LoadLibraryExA.
class ScopedModule {
public:
    explicit ScopedModule(HMODULE module) : module_(module) {}
    ~ScopedModule()
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    ScopedModule(const ScopedModule &) = delete;
    ScopedModule &operator=(const ScopedModule &) = delete;
    HMODULE get() const { return module_; }

private:
    HMODULE module_;
};

// A window's device context from GetDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC()
    {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC &) = delete;
    WindowDC &operator=(const WindowDC &) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// The paint device context between BeginPaint and EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDC() { EndPaint(window_, &paint_); }
    PaintDC(const PaintDC &) = delete;
    PaintDC &operator=(const PaintDC &) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_;
    HDC dc_;
};

// Fixed global memory from GlobalAlloc.
class GlobalBuffer {
public:
    explicit GlobalBuffer(SIZE_T bytes) : memory_(GlobalAlloc(GPTR, bytes)) {}
    ~GlobalBuffer()
    {
        if (memory_ != nullptr)
            GlobalFree(memory_);
    }
    GlobalBuffer(const GlobalBuffer &) = delete;
    GlobalBuffer &operator=(const GlobalBuffer &) = delete;
    template <typename T>
    T *as() const
    {
        return static_cast<T *>(memory_);
    }

private:
    HGLOBAL memory_;
};
