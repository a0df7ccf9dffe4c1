// Opaque names for the system's handles, so that headers outside the window
// layer need not see <windows.h>. They are the same types <windows.h> declares
// in its strict mode.
#pragma once

struct HWND__;
struct HDC__;
using NativeWindow = HWND__*;
using NativeDeviceContext = HDC__*;
