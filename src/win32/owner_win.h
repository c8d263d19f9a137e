// The one owner of what a scope takes from the system: a handle, a GDI
// object, global memory, a device context, a module. It holds the handle with
// the call that gives it back and makes that call once, when the scope that
// took it ends (or earlier, by reset), on every return. A null handle is never
// given back.
//
//   Owner module(LoadLibraryA(path), FreeLibrary);
//   Owner dc(GetDC(window), [window](HDC dc) { ReleaseDC(window, dc); });
#pragma once

#include <windows.h>

#include <utility>

template <typename Handle, typename Release>
class Owner {
public:
    Owner(Handle handle, Release release) : handle_(handle), release_(std::move(release)) {}
    ~Owner() { reset(); }
    Owner(const Owner &) = delete;
    Owner &operator=(const Owner &) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle(); }

    // Gives the handle back now; the owner holds none afterwards.
    void reset()
    {
        if (handle_ == Handle())
            return;
        const Handle handle = handle_;
        handle_ = Handle();
        release_(handle);
    }

private:
    Handle handle_;
    Release release_;
};
