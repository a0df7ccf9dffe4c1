#include "platform/toolkit/window_class.h"

#include "platform/system/errors.h"
#include "platform/system/system_error.h"
#include "platform/system/texts.h"

namespace platform {

HICON LoadProgramIcon() {
  if (HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1))) return icon;
  return LoadIconW(nullptr, IDI_APPLICATION);
}

void RegisterWindowClass(const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(instance, className, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadProgramIcon();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className;
  // A class the system refuses shows when the window is created: that
  // failure carries the system's code (CreateWindowOrRaise).
  RegisterClassExW(&windowClass);
}

void* WindowOwner(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<void*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

namespace {

HWND CreateOrRaise(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int left, int top,
                   int width, int height, HWND parent, HMENU menuOrId, void* createParam) {
  // A refusal that sets no code (a hook that vetoes the window) must not
  // report whatever code an earlier call left behind.
  SetLastError(ERROR_SUCCESS);
  const HWND window = CreateWindowExW(exStyle, className, text, style, left, top, width, height, parent, menuOrId,
                                      GetModuleHandleW(nullptr), createParam);
  if (window) return window;
  const DWORD code = GetLastError();
  if (code != ERROR_SUCCESS) throw SystemCallError(code);
  throw EOSError(texts::kWindowNotCreated, ERROR_SUCCESS);
}

}  // namespace

HWND CreateWindowOrRaise(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int left, int top,
                         int width, int height, HWND parent, void* createParam) {
  return CreateOrRaise(exStyle, className, text, style, left, top, width, height, parent, nullptr, createParam);
}

HWND CreateChildOrRaise(const wchar_t* className, const wchar_t* text, DWORD style, int left, int top, int width,
                        int height, HWND parent, int id) {
  // A child's menu handle is its id.
  return CreateOrRaise(0, className, text, style, left, top, width, height, parent,
                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr);
}

}  // namespace platform
