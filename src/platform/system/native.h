// Opaque names for the system's handles, so that headers outside the window
// layer need not see <windows.h>. They are the same types <windows.h> declares
// in its strict mode, so a value passes to the system calls unchanged.
#pragma once

struct HWND__;
struct HDC__;
struct HFONT__;
struct HBRUSH__;
struct HBITMAP__;
struct HICON__;
struct HENHMETAFILE__;
struct HKEY__;

using NativeWindow = HWND__*;
using NativeDeviceContext = HDC__*;
using NativeFont = HFONT__*;
using NativeBrush = HBRUSH__*;
using NativeBitmap = HBITMAP__*;
using NativeIcon = HICON__*;
using NativeMetafile = HENHMETAFILE__*;
using NativeKey = HKEY__*;
using NativeHandle = void*;  // HANDLE, and HGDIOBJ in strict mode
