// Opaque names for the system's handles, so that headers outside the window
// layer need not see <windows.h>. They are the same types <windows.h> declares
// in its strict mode.
#pragma once

struct HWND__;
struct HDC__;
using NativeWindow = HWND__*;
using NativeDeviceContext = HDC__*;

#include <memory>

namespace platform {

// Owns a GDI object (font, brush, bitmap) held where <windows.h> is not seen;
// DeleteObject when it goes.
struct DeleteGdiObject {
  void operator()(void* object) const;
};
using GdiObjectOwner = std::unique_ptr<void, DeleteGdiObject>;

}  // namespace platform
