// The application object: the hidden top-level window that carries the
// program's title and taskbar entry and owns the main form, the event loop,
// and the one place where an error that escapes an event handler is shown.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/handles.h"
#include "platform/system/native.h"

namespace platform {

class TForm;

class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Registers the window classes and creates the application window.
  void Initialize();

  // The title is the application window's text and the caption of the error
  // box and of the message dialog.
  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }

  // Constructs a form, stores it in the reference, runs its creation handler
  // (an error there is shown and construction goes on) and, for the first
  // form, makes it the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>(*this);
    reference = form.get();
    AdoptForm(std::move(form));
  }

  // Shows the main form, then takes and dispatches events until Terminate.
  void Run();
  // The program's life: START sets the application object up and creates
  // its forms, then Run. Returns the process's exit code: 0 after the event
  // loop, or 1 after an error that escaped (a window that the system did not
  // create), which the error box shows; the event loop does not run then.
  int Execute(const std::function<void()>& start) noexcept;
  void Terminate();

  // Runs an event handler. An error that escapes it is shown in the error
  // box; the program goes on.
  void HandleEvent(const std::function<void()>& handler) noexcept;
  // Shows an error that a window procedure or system callback caught at its
  // edge in the error box, as HandleEvent does: the message of the program's
  // own errors, the out-of-memory text, the runtime's description, or the
  // unexpected-error text for anything else.
  void ShowException(std::exception_ptr error) noexcept;

  // The error box: the message with the full-stop rule, the title as caption,
  // the error icon and one OK button, modal to the program's windows. When
  // there is no memory even to show that, a box with the out-of-memory text
  // comes up instead.
  void ShowErrorBox(std::string_view message) noexcept;

  NativeWindow Handle() const { return window_.Get(); }
  // The display's colour depth, read once by Initialize.
  int DisplayBitsPerPixel() const { return displayBitsPerPixel_; }
  TForm* MainForm() const { return mainForm_; }
  // The window that a modal box opened now should belong to.
  NativeWindow ModalOwner() const;

 private:
  void AdoptForm(std::unique_ptr<TForm> form);
  bool TranslateKeyboard(void* message);

  std::string title_;
  // Declared before the forms, which it owns as their owner window: they go
  // first.
  UniqueWindow window_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int displayBitsPerPixel_ = 24;
};

}  // namespace platform
