#include "platform/toolkit/form.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/system/device_context.h"
#include "platform/system/dpi.h"
#include "platform/system/encoding.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/window_class.h"

namespace platform {
namespace {

// A dialog-style form: caption and fixed frame; no system menu, so no close
// box; no sizing border, no minimise or maximise box.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) EnableNonClientScaling(window);
  auto* form = static_cast<TForm*>(WindowOwner(window, message, lParam));
  // The form handles its window's messages once it owns the window, that is
  // once its creation has returned it: the messages of the creation itself
  // ask nothing of the form that the default handling does not give.
  if (!form || form->Handle() != window) return DefWindowProcW(window, message, wParam, lParam);
  // Event handlers run inside HandleEvent, which reports their errors; this
  // is the last guard that keeps anything else from unwinding into the
  // system. It reports the error the same way.
  try {
    return form->HandleMessage(message, wParam, lParam);
  } catch (...) {
    form->Application().ShowException(std::current_exception());
    return DefWindowProcW(window, message, wParam, lParam);
  }
}

UniqueFont CreateFormFont(int height, const std::wstring& name) {
  return UniqueFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

}  // namespace

TForm::TForm(TApplication& application, const FormDesign& design)
    : application_(application),
      dpi_(SystemDpi()),
      fontHeight_(design.fontHeight),
      fontName_(Utf8ToWide(design.fontName)) {
  const std::wstring className = Utf8ToWide(design.className);
  RegisterWindowClass(className.c_str(), FormProc);
  font_ = CreateFormFont(Scaled(fontHeight_), fontName_);
  brush_.Reset(CreateSolidBrush(design.color));
  // The system places the window where it puts new windows; the program
  // never sets its position. The form owns the window from the moment its
  // creation returns it, and only from then (FormProc).
  const OuterSize outer =
      OuterSizeForClient(Scaled(design.clientWidth), Scaled(design.clientHeight), kFormStyle, kFormExStyle, dpi_);
  window_.Reset(CreateWindowOrRaise(kFormExStyle, className.c_str(), Utf8ToWide(design.caption).c_str(), kFormStyle,
                                    CW_USEDEFAULT, CW_USEDEFAULT, outer.width, outer.height, application.Handle(),
                                    this));
  // The screen's DPI is all there is to go by before the window exists; the
  // monitor that the system put it on may have another.
  if (const int dpi = WindowDpi(Handle()); dpi != dpi_) {
    ChangeDpi(dpi);
    const OuterSize resized =
        OuterSizeForClient(Scaled(design.clientWidth), Scaled(design.clientHeight), kFormStyle, kFormExStyle, dpi_);
    SetWindowPos(Handle(), nullptr, 0, 0, resized.width, resized.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Stays above every window that is not topmost, from the moment it exists.
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TForm::~TForm() {
  // Controls are members of the derived form and are already gone; the
  // window, destroyed with the form's members after this, takes its children
  // with it. Its last messages must not reach a form that is half gone.
  if (Handle()) SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
}

int TForm::Scaled(int value) const { return ScaleForDpi(value, dpi_); }

int TForm::Width() const {
  const RECT rect = WindowRect(Handle());
  return DesignValueAt(rect.right - rect.left, dpi_);
}

int TForm::Height() const {
  const RECT rect = WindowRect(Handle());
  return DesignValueAt(rect.bottom - rect.top, dpi_);
}

void TForm::SetWidth(int width) {
  const RECT rect = WindowRect(Handle());
  SetWindowPos(Handle(), nullptr, 0, 0, Scaled(width), rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetHeight(int height) {
  const RECT rect = WindowRect(Handle());
  SetWindowPos(Handle(), nullptr, 0, 0, rect.right - rect.left, Scaled(height),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetColor(std::uint32_t color) {
  if (HBRUSH brush = CreateSolidBrush(color)) {
    brush_.Reset(brush);
  }
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TForm::Close() {
  ShowWindow(Handle(), SW_HIDE);
  if (application_.MainForm() == this) application_.Terminate();
}

void TForm::Show() { ShowWindow(Handle(), SW_SHOW); }

bool TForm::Visible() const { return IsWindowVisible(Handle()) != FALSE; }

void TForm::Register(TControl& control) { controls_.push_back(&control); }

void TForm::Unregister(const TControl& control) noexcept {
  std::erase(controls_, &control);
  std::erase_if(tabStops_, [&control](const TWinControl* stop) { return stop == &control; });
}

void TForm::RegisterTabStop(TWinControl& control) {
  tabStops_.push_back(&control);
  std::stable_sort(tabStops_.begin(), tabStops_.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
}

void TForm::InvalidateArea(int left, int top, int width, int height) {
  const RECT rect{Scaled(left), Scaled(top), Scaled(left) + Scaled(width), Scaled(top) + Scaled(height)};
  InvalidateRect(Handle(), &rect, TRUE);
}

void TForm::ChangeDpi(int dpi) {
  dpi_ = dpi;
  // The controls take the new font before the old one goes.
  const UniqueFont previous = std::exchange(font_, CreateFormFont(Scaled(fontHeight_), fontName_));
  for (TControl* control : controls_) control->DpiChanged();
  // Everything the form paints itself (background, preview) at the new scale,
  // from what it already holds.
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TForm::OnDpiChanged(int dpi, const void* suggestedRect) {
  ChangeDpi(dpi);
  // The system's suggestion keeps the window where it was on the monitor it
  // has moved to, at a size scaled to its DPI.
  const RECT& suggested = *static_cast<const RECT*>(suggestedRect);
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm::SelectNextTabStop(bool backwards) {
  std::vector<HWND> stops;
  for (TWinControl* control : tabStops_) {
    if (IsWindowVisible(control->Handle()) && IsWindowEnabled(control->Handle())) {
      stops.push_back(control->Handle());
    }
  }
  if (stops.empty()) return false;
  const HWND focus = GetFocus();
  auto at =
      std::find_if(stops.begin(), stops.end(), [focus](HWND stop) { return stop == focus || IsChild(stop, focus); });
  std::size_t next = 0;
  if (at != stops.end()) {
    const std::size_t current = static_cast<std::size_t>(at - stops.begin());
    next = backwards ? (current + stops.size() - 1) % stops.size() : (current + 1) % stops.size();
  } else if (backwards) {
    next = stops.size() - 1;
  }
  SetFocus(stops[next]);
  return true;
}

bool TForm::ClickFocusedButton() {
  const HWND focus = GetFocus();
  for (TControl* control : controls_) {
    auto* button = dynamic_cast<TButton*>(control);
    if (button && focus && button->Handle() == focus) {
      button->Click();
      return true;
    }
  }
  return false;
}

void TForm::FocusFirstTabStop() {
  if (lastFocus_ && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  for (TWinControl* control : tabStops_) {
    if (IsWindowVisible(control->Handle()) && IsWindowEnabled(control->Handle())) {
      SetFocus(control->Handle());
      return;
    }
  }
  SetFocus(Handle());
}

void TForm::Paint() {
  {
    PaintDc dc(Handle());
    for (TControl* control : controls_) control->PaintOn(dc.Get());
  }
  for (TControl* control : controls_) control->AfterPaint();
}

std::intptr_t TForm::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush_.Get());
      return 1;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORBTN:
      return reinterpret_cast<std::intptr_t>(brush_.Get());
    case WM_COMMAND: {
      const HWND sender = reinterpret_cast<HWND>(lParam);
      for (TControl* control : controls_) {
        if (sender && control->Handle() == sender) {
          control->Notify(HIWORD(wParam));
          return 0;
        }
      }
      break;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
      } else {
        FocusFirstTabStop();
      }
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case kDpiChangedMessage:
      OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(Handle(), message, wParam, lParam);
}

}  // namespace platform
