// Move-only owners for the system handles the window layer acquires. Each
// releases its handle the way the system requires for that kind. The header
// needs no <windows.h>, so a class whose header is seen outside the window
// layer can hold an owner as a member. What is only borrowed for a while (a
// device context, an object selected into one) is in device_context.h.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/system/native.h"

namespace platform {

template <class Handle, class Traits>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, Traits::Invalid()));
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }
  void Reset(Handle handle = Traits::Invalid()) {
    if (handle_ != Traits::Invalid()) Traits::Close(handle_);
    handle_ = handle;
  }
  Handle Release() { return std::exchange(handle_, Traits::Invalid()); }

 private:
  Handle handle_ = Traits::Invalid();
};

// Each Close is the one system call that gives that kind of handle back
// (handles.cpp).
struct WindowTraits {
  static NativeWindow Invalid() { return nullptr; }
  // A child or owned window goes with its parent or owner: one the system
  // has destroyed already is left alone.
  static void Close(NativeWindow window);
};
struct FontTraits {
  static NativeFont Invalid() { return nullptr; }
  static void Close(NativeFont font);
};
struct BrushTraits {
  static NativeBrush Invalid() { return nullptr; }
  static void Close(NativeBrush brush);
};
struct BitmapTraits {
  static NativeBitmap Invalid() { return nullptr; }
  static void Close(NativeBitmap bitmap);
};
struct IconTraits {
  static NativeIcon Invalid() { return nullptr; }
  static void Close(NativeIcon icon);
};
struct MetafileTraits {
  static NativeMetafile Invalid() { return nullptr; }
  static void Close(NativeMetafile metafile);
};
struct MemoryDcTraits {
  static NativeDeviceContext Invalid() { return nullptr; }
  static void Close(NativeDeviceContext dc);
};
// INVALID_HANDLE_VALUE, not null, marks a missing find or file handle.
struct FindTraits {
  static NativeHandle Invalid() { return reinterpret_cast<NativeHandle>(~std::uintptr_t{0}); }
  static void Close(NativeHandle search);
};
struct FileTraits {
  static NativeHandle Invalid() { return reinterpret_cast<NativeHandle>(~std::uintptr_t{0}); }
  static void Close(NativeHandle file);
};
// A thread's handle is null when missing. Closing it does not end the
// thread: its owner waits for it first.
struct ThreadTraits {
  static NativeHandle Invalid() { return nullptr; }
  static void Close(NativeHandle thread);
};
struct KeyTraits {
  static NativeKey Invalid() { return nullptr; }
  static void Close(NativeKey key);
};
// Memory the system allocated for the caller (FORMAT_MESSAGE_ALLOCATE_BUFFER).
struct LocalMemoryTraits {
  static NativeHandle Invalid() { return nullptr; }
  static void Close(NativeHandle memory);
};

using UniqueWindow = UniqueHandle<NativeWindow, WindowTraits>;             // DestroyWindow
using UniqueFont = UniqueHandle<NativeFont, FontTraits>;                   // DeleteObject
using UniqueBrush = UniqueHandle<NativeBrush, BrushTraits>;                // DeleteObject
using UniqueBitmap = UniqueHandle<NativeBitmap, BitmapTraits>;             // DeleteObject
using UniqueIcon = UniqueHandle<NativeIcon, IconTraits>;                   // DestroyIcon
using UniqueMetafile = UniqueHandle<NativeMetafile, MetafileTraits>;       // DeleteEnhMetaFile
using UniqueMemoryDc = UniqueHandle<NativeDeviceContext, MemoryDcTraits>;  // DeleteDC
using UniqueFind = UniqueHandle<NativeHandle, FindTraits>;                 // FindClose
using UniqueFile = UniqueHandle<NativeHandle, FileTraits>;                 // CloseHandle
using UniqueThread = UniqueHandle<NativeHandle, ThreadTraits>;             // CloseHandle
using UniqueKey = UniqueHandle<NativeKey, KeyTraits>;                      // RegCloseKey
using UniqueLocalMemory = UniqueHandle<NativeHandle, LocalMemoryTraits>;   // LocalFree

}  // namespace platform
