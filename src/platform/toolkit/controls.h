// Controls placed on a form. Geometry is in design values (pixels at 96 DPI)
// of the form's client area, shown scaled to the form's DPI; each assignment
// moves or resizes at once and reads back the new value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/system/geometry.h"
#include "platform/system/handles.h"
#include "platform/system/native.h"

namespace platform {

class TForm;

class TControl {
 public:
  // Leaves the form's lists: the form routes nothing to a control that is gone.
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);

  // Notifications the form routes to the control that sent them.
  virtual NativeWindow Handle() const { return nullptr; }
  virtual void Notify(unsigned code) {}
  // Graphic controls draw themselves on the form's surface.
  virtual void PaintOn(NativeDeviceContext dc) {}
  // Runs after the form's painting has ended, outside WM_PAINT's device context.
  virtual void AfterPaint() {}
  // The form has taken another DPI and font; the form paints itself again.
  virtual void DpiChanged() {}

 protected:
  TControl(TForm& form, Bounds bounds);
  virtual void BoundsChanged(const Bounds& old) = 0;
  // The bounds in pixels at the form's DPI.
  Bounds PixelBounds() const;
  TForm& form_;
  Bounds bounds_;

 private:
  void Change(int Bounds::*side, int value);
};

// A control with a window of its own, destroyed with the control.
class TWinControl : public TControl {
 public:
  // Leaves the form's lists before the window goes: a notification that the
  // window sends while it is destroyed (the focus leaving it) reaches no
  // control that is half gone.
  ~TWinControl() override;
  NativeWindow Handle() const override { return window_.Get(); }
  int TabOrder() const { return tabOrder_; }
  // Takes the form's new font and is placed again at the new DPI.
  void DpiChanged() override;

 protected:
  TWinControl(TForm& form, Bounds bounds, int tabOrder, bool tabStop);
  // Creates the window with the form's font. Class and text are UTF-16; the
  // height to create it with is a design value, like the bounds.
  void CreateHandle(const wchar_t* className, const std::wstring& text, unsigned long style, int createHeight);
  void BoundsChanged(const Bounds& old) override;

 private:
  UniqueWindow window_;
  int tabOrder_;
  bool tabStop_;
};

// A push button: not a default or cancel button, caption without accelerator.
class TButton : public TWinControl {
 public:
  TButton(TForm& form, Bounds bounds, int tabOrder, const std::string& caption);
  // Raised when the user clicks the button or presses it with the keyboard.
  std::function<void()> OnClick;
  void Notify(unsigned code) override;
  // Presses the button as the keyboard does.
  void Click();
};

}  // namespace platform
