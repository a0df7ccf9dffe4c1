#include "platform/toolkit/application.h"

#include <windows.h>

#include <iterator>
#include <new>

#include "platform/system/common_controls.h"
#include "platform/system/device_context.h"
#include "platform/system/encoding.h"
#include "platform/system/error_text.h"
#include "platform/system/errors.h"
#include "platform/system/texts.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/modal.h"
#include "platform/toolkit/window_class.h"

namespace platform {
namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* application = static_cast<TApplication*>(WindowOwner(window, message, lParam));
  switch (message) {
    case WM_CLOSE:
      // A close request to the application window closes the main form.
      // Nothing may unwind into the system from here.
      if (!application) return 0;
      try {
        if (application->MainForm()) {
          application->MainForm()->Close();
        } else {
          application->Terminate();
        }
      } catch (...) {
        application->ShowException(std::current_exception());
      }
      return 0;
    case WM_GETMINMAXINFO: {
      // The window carries the taskbar entry only; it has no size of its own.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = {0, 0};
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

// The common controls before any window, the error box's included: Windows
// XP creates no window of a class that the manifest redirects to them until
// their module is loaded. Where they cannot be loaded, the windows that need
// them fail to be created, and the error box says so.
TApplication::TApplication() { LoadCommonControls(); }

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  {
    const WindowDc screen(nullptr);
    displayBitsPerPixel_ = GetDeviceCaps(screen.Get(), BITSPIXEL) * GetDeviceCaps(screen.Get(), PLANES);
  }
  RegisterWindowClass(kApplicationClass, ApplicationProc);
  // A popup of no size in the middle of the screen: invisible, but as an
  // unowned top-level window it gives the program its taskbar entry.
  window_.Reset(CreateWindowOrRaise(
      0, kApplicationClass, Utf8ToWide(title_).c_str(), WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, this));
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  if (window_) SetWindowTextW(window_.Get(), Utf8ToWide(title_).c_str());
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  TForm& created = *form;
  forms_.push_back(std::move(form));
  if (created.OnCreate) HandleEvent(created.OnCreate);
  if (!mainForm_) mainForm_ = &created;
}

void TApplication::Run() {
  if (!mainForm_) return;
  ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
  mainForm_->Show();
  MSG message;
  while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TranslateKeyboard(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int TApplication::Execute(const std::function<void()>& start) noexcept {
  try {
    start();
    Run();
  } catch (...) {
    ShowException(std::current_exception());
    return 1;
  }
  return 0;
}

bool TApplication::TranslateKeyboard(void* rawMessage) {
  const auto& message = *static_cast<MSG*>(rawMessage);
  if (message.message != WM_KEYDOWN || !mainForm_) return false;
  const HWND form = mainForm_->Handle();
  if (message.hwnd != form && !IsChild(form, message.hwnd)) return false;
  if (message.wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000)) {
    return mainForm_->SelectNextTabStop((GetKeyState(VK_SHIFT) & 0x8000) != 0);
  }
  if (message.wParam == VK_RETURN) return mainForm_->ClickFocusedButton();
  return false;
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::HandleEvent(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

void TApplication::ShowException(std::exception_ptr error) noexcept {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& error) {
    ShowErrorBox(error.Message());
  } catch (const std::bad_alloc&) {
    ShowErrorBox(texts::kOutOfMemory);
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  } catch (...) {
    ShowErrorBox(texts::kUnexpectedError);
  }
}

NativeWindow TApplication::ModalOwner() const {
  if (mainForm_ && mainForm_->Visible()) return mainForm_->Handle();
  return window_.Get();
}

void TApplication::ShowErrorBox(std::string_view message) noexcept {
  try {
    const HWND owner = ModalOwner();
    TaskWindowsDisabled disabled(owner);
    MessageBoxW(owner, Utf8ToWide(ErrorBoxText(std::string(message))).c_str(), Utf8ToWide(title_).c_str(),
                MB_OK | MB_ICONERROR);
  } catch (...) {
    // Only memory can run out on the way to the box (the texts, the list of
    // windows to disable). The error is then told with texts that need none,
    // in a box modal to the whole program.
    wchar_t text[64] = L"", caption[256] = L"";
    MultiByteToWideChar(CP_UTF8, 0, texts::kOutOfMemory, -1, text, static_cast<int>(std::size(text)));
    MultiByteToWideChar(CP_UTF8, 0, title_.c_str(), -1, caption, static_cast<int>(std::size(caption) - 1));
    MessageBoxW(ModalOwner(), text, caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
}

}  // namespace platform
