#include "platform/toolkit/controls.h"

#include <windows.h>

#include "platform/system/encoding.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/window_class.h"

namespace platform {

TControl::TControl(TForm& form, Bounds bounds) : form_(form), bounds_(bounds) { form.Register(*this); }

TControl::~TControl() { form_.Unregister(*this); }

void TControl::SetLeft(int left) { Change(&Bounds::left, left); }
void TControl::SetTop(int top) { Change(&Bounds::top, top); }
void TControl::SetWidth(int width) { Change(&Bounds::width, width); }
void TControl::SetHeight(int height) { Change(&Bounds::height, height); }

Bounds TControl::PixelBounds() const {
  return {form_.Scaled(bounds_.left), form_.Scaled(bounds_.top), form_.Scaled(bounds_.width),
          form_.Scaled(bounds_.height)};
}

void TControl::Change(int Bounds::*side, int value) {
  const Bounds old = bounds_;
  bounds_.*side = value;
  BoundsChanged(old);
}

TWinControl::TWinControl(TForm& form, Bounds bounds, int tabOrder, bool tabStop)
    : TControl(form, bounds), tabOrder_(tabOrder), tabStop_(tabStop) {}

TWinControl::~TWinControl() { form_.Unregister(*this); }

void TWinControl::CreateHandle(const wchar_t* className, const std::wstring& text, unsigned long style,
                               int createHeight) {
  const Bounds pixels = PixelBounds();
  window_.Reset(CreateWindowOrRaise(0, className, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | style, pixels.left,
                                    pixels.top, pixels.width, form_.Scaled(createHeight), form_.Handle(), nullptr));
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(form_.Font()), FALSE);
  if (tabStop_) form_.RegisterTabStop(*this);
}

void TWinControl::BoundsChanged(const Bounds&) {
  const Bounds pixels = PixelBounds();
  SetWindowPos(Handle(), nullptr, pixels.left, pixels.top, pixels.width, pixels.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::DpiChanged() {
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(form_.Font()), FALSE);
  BoundsChanged(bounds_);
}

TButton::TButton(TForm& form, Bounds bounds, int tabOrder, const std::string& caption)
    : TWinControl(form, bounds, tabOrder, true) {
  CreateHandle(L"BUTTON", Utf8ToWide(caption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, bounds.height);
}

void TButton::Notify(unsigned code) {
  if (code == BN_CLICKED && OnClick) form_.Application().HandleEvent(OnClick);
}

void TButton::Click() { SendMessageW(Handle(), BM_CLICK, 0, 0); }

}  // namespace platform
