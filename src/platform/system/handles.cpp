#include "platform/system/handles.h"

#include <windows.h>

#include <type_traits>

namespace platform {

void WindowTraits::Close(NativeWindow window) {
  if (IsWindow(window)) DestroyWindow(window);
}
void FontTraits::Close(NativeFont font) { DeleteObject(font); }
void BrushTraits::Close(NativeBrush brush) { DeleteObject(brush); }
void BitmapTraits::Close(NativeBitmap bitmap) { DeleteObject(bitmap); }
void IconTraits::Close(NativeIcon icon) { DestroyIcon(icon); }
void MetafileTraits::Close(NativeMetafile metafile) { DeleteEnhMetaFile(metafile); }
void MemoryDcTraits::Close(NativeDeviceContext dc) { DeleteDC(dc); }
void FindTraits::Close(NativeHandle search) { FindClose(search); }
void FileTraits::Close(NativeHandle file) { CloseHandle(file); }
void ThreadTraits::Close(NativeHandle thread) { CloseHandle(thread); }
void KeyTraits::Close(NativeKey key) { RegCloseKey(key); }
void LocalMemoryTraits::Close(NativeHandle memory) { LocalFree(memory); }

// The owners' handle types are the system's own, not look-alikes.
static_assert(std::is_same_v<NativeWindow, HWND> && std::is_same_v<NativeFont, HFONT> &&
              std::is_same_v<NativeBrush, HBRUSH> && std::is_same_v<NativeBitmap, HBITMAP> &&
              std::is_same_v<NativeIcon, HICON> && std::is_same_v<NativeMetafile, HENHMETAFILE> &&
              std::is_same_v<NativeDeviceContext, HDC> && std::is_same_v<NativeKey, HKEY> &&
              std::is_same_v<NativeHandle, HANDLE> && std::is_same_v<NativeHandle, HGDIOBJ>);

}  // namespace platform
