// A window that the system does not create, in this process, on the window
// layer itself: the application window, a form and a control each raise
// EOSError with the system's code (as its value, and in its message with the
// system's description), and the program's life (TApplication::Execute) ends
// with the error box and exit code 1 instead of an event loop without a
// window. The message dialog, refused itself or one of its controls, closes
// and raises the same instead of opening without its text or its button. A
// CBT hook of this thread refuses the one window of each case, with the code
// the case gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/message_dialog.h"
#include "support/program_texts.h"
#include "window_reader/message_box.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr char kTitle[] = "creation test";
constexpr wchar_t kFormClass[] = L"TCreationTestForm";

// A form with one button; never shown.
class CreationTestForm : public platform::TForm {
 public:
  explicit CreationTestForm(platform::TApplication& application)
      : TForm(application, {"TCreationTestForm", "creation", 200, 120, RGB(255, 255, 255), -12, "Arial"}),
        button(*this, {8, 8, 80, 20}, 0, "button") {}
  platform::TButton button;
};

// The window that the hook refuses: its class (a dialog's by its atom's
// name, "#32770"), and for a control the class of its parent, so that the
// error box's own windows are left alone.
struct Refusal {
  const wchar_t* window_class;  // nullptr: none refused
  const wchar_t* parent_class;  // nullptr: any parent
  DWORD code;                   // what the refusal leaves as the last error; 0: none
};

thread_local const Refusal* refusal_in_force = nullptr;

// The class a window is being created with, as ClassName reads it later.
std::wstring CreatedClass(const CREATESTRUCTW& create) {
  if (IS_INTRESOURCE(create.lpszClass))
    return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(create.lpszClass) & 0xFFFF);
  return create.lpszClass;
}

LRESULT CALLBACK RefuseCreation(int code, WPARAM w_param, LPARAM l_param) {
  if (code == HCBT_CREATEWND && refusal_in_force && refusal_in_force->window_class) {
    const CREATESTRUCTW& create = *reinterpret_cast<CBT_CREATEWNDW*>(l_param)->lpcs;
    if (_wcsicmp(CreatedClass(create).c_str(), refusal_in_force->window_class) == 0 &&
        (!refusal_in_force->parent_class || ClassName(create.hwndParent) == refusal_in_force->parent_class)) {
      SetLastError(refusal_in_force->code);
      return 1;
    }
  }
  return CallNextHookEx(nullptr, code, w_param, l_param);
}

// The hook, for as long as the object lives.
class RefusedWindow {
 public:
  explicit RefusedWindow(const Refusal& refusal)
      : hook_(SetWindowsHookExW(WH_CBT, RefuseCreation, nullptr, GetCurrentThreadId())) {
    refusal_in_force = &refusal;
  }
  ~RefusedWindow() {
    refusal_in_force = nullptr;
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  RefusedWindow(const RefusedWindow&) = delete;
  RefusedWindow& operator=(const RefusedWindow&) = delete;
  bool Installed() const { return hook_ != nullptr; }

 private:
  HHOOK hook_;
};

// Reads the first message box that this process opens and closes it (its OK
// button, or WM_CLOSE for a box that shows none), from a thread of its own
// while the box's modal loop runs.
class BoxWatcher {
 public:
  BoxWatcher()
      : thread_([this] {
          WaitUntil([this] {
            if (stop_) return true;
            const auto boxes = TopLevelWindows(GetCurrentProcessId(), L"#32770");
            if (boxes.empty() || !IsWindowVisible(boxes.front())) return false;
            view_ = ReadMessageBox(boxes.front());
            if (!PressOk(boxes.front())) PostMessageW(boxes.front(), WM_CLOSE, 0, 0);
            return true;
          });
        }) {}
  ~BoxWatcher() { Stop(); }
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;
  // The box it saw, once it has finished looking: when one was seen, or
  // the patience ran out.
  const std::optional<MessageBoxView>& Seen() {
    if (thread_.joinable()) thread_.join();
    return view_;
  }
  // Stops looking now; the box it saw, if any.
  const std::optional<MessageBoxView>& Stop() {
    stop_ = true;
    return Seen();
  }

 private:
  std::atomic<bool> stop_{false};
  std::optional<MessageBoxView> view_;
  std::thread thread_;
};

struct Case {
  const char* label;
  Refusal refusal;
  std::wstring message;  // as the error box shows it
};

// The EOSError that ACTION raised: its code and message, or in the message
// what went wrong instead.
struct Raised {
  DWORD code = 0;
  std::string message;
};
Raised RaisedBy(const std::function<void()>& action) {
  try {
    action();
  } catch (const platform::EOSError& error) {
    return {error.ErrorCode(), error.Message()};
  } catch (const std::exception& error) {
    return {0, std::string("another error: ") + error.what()};
  }
  return {0, "nothing raised"};
}

// The message as the error itself carries it: the error box adds the full
// stop.
std::string WithoutFullStop(std::wstring message) {
  message.pop_back();
  return Narrow(message);
}

constexpr wchar_t kNotCreated[] = L"システムエラー。ウィンドウを作成できません.";

std::vector<Case> Cases() {
  return {
      {"the application window",
       {L"TApplication", nullptr, ERROR_NOT_ENOUGH_MEMORY},
       SystemErrorText(ERROR_NOT_ENOUGH_MEMORY)},
      {"the form", {kFormClass, nullptr, ERROR_ACCESS_DENIED}, SystemErrorText(ERROR_ACCESS_DENIED)},
      {"a control of the form", {L"BUTTON", kFormClass, ERROR_OUTOFMEMORY}, SystemErrorText(ERROR_OUTOFMEMORY)},
      {"a control, no error code", {L"BUTTON", kFormClass, 0}, kNotCreated},
  };
}

TEST(WindowCreation, ARefusedWindowRaisesEOSErrorWithTheSystemsCode) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    platform::TApplication application;
    RefusedWindow refused(c.refusal);
    ASSERT_TRUE(refused.Installed());
    const Raised raised = RaisedBy([&application] {
      application.Initialize();
      CreationTestForm* form = nullptr;
      application.CreateForm(form);
    });
    EXPECT_EQ(WithoutFullStop(c.message), raised.message);
    EXPECT_EQ(c.refusal.code, raised.code);
  }
}

TEST(WindowCreation, TheMessageDialogWithoutAPartClosesAndRaisesEOSErrorWithTheSystemsCode) {
  const std::vector<Case> cases = {
      {"the dialog", {L"#32770", nullptr, ERROR_NOT_ENOUGH_MEMORY}, SystemErrorText(ERROR_NOT_ENOUGH_MEMORY)},
      {"its text", {L"STATIC", L"#32770", ERROR_OUTOFMEMORY}, SystemErrorText(ERROR_OUTOFMEMORY)},
      {"its OK button", {L"BUTTON", L"#32770", ERROR_ACCESS_DENIED}, SystemErrorText(ERROR_ACCESS_DENIED)},
      {"its OK button, no error code", {L"BUTTON", L"#32770", 0}, kNotCreated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::TApplication application;
    application.SetTitle(kTitle);
    application.Initialize();
    // A dialog that opens all the same is read and closed, so that the
    // failure shows instead of a test that waits for ever.
    BoxWatcher watcher;
    Raised raised;
    {
      RefusedWindow refused(c.refusal);
      ASSERT_TRUE(refused.Installed());
      raised = RaisedBy([&application] { platform::ShowMessageDialog(application, "the dialog's text"); });
    }
    const std::optional<MessageBoxView>& shown = watcher.Stop();
    EXPECT_FALSE(shown.has_value()) << "the dialog opened, with the text \"" << Narrow(shown->text) << "\" and "
                                    << shown->buttons.size() << " button(s)";
    EXPECT_EQ(WithoutFullStop(c.message), raised.message);
    EXPECT_EQ(c.refusal.code, raised.code);
    EXPECT_TRUE(TopLevelWindows(GetCurrentProcessId(), L"#32770").empty()) << "a dialog was left behind";
  }
}

// The control for the cases above: the hook in place, refusing nothing, and
// the dialog opens with its text and its button, and closes by OK.
TEST(WindowCreation, TheMessageDialogOpensWhenNothingIsRefused) {
  platform::TApplication application;
  application.SetTitle(kTitle);
  application.Initialize();
  BoxWatcher watcher;
  const Refusal nothing{nullptr, nullptr, 0};
  RefusedWindow hook(nothing);
  ASSERT_TRUE(hook.Installed());
  EXPECT_EQ("nothing raised",
            RaisedBy([&application] { platform::ShowMessageDialog(application, "the dialog's text"); }).message);
  const std::optional<MessageBoxView>& shown = watcher.Seen();
  ASSERT_TRUE(shown.has_value()) << "no dialog";
  EXPECT_EQ(kTitle, Narrow(shown->caption));
  EXPECT_EQ("the dialog's text", Narrow(shown->text));
  EXPECT_EQ(std::vector<std::wstring>{L"OK"}, shown->buttons);
}

TEST(WindowCreation, StartUpWithoutItsWindowShowsTheErrorAndEndsWithExitCodeOne) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.label);
    platform::TApplication application;
    bool start_went_on = false;
    int exit_code = -1;
    BoxWatcher watcher;
    {
      RefusedWindow refused(c.refusal);
      ASSERT_TRUE(refused.Installed());
      exit_code = application.Execute([&] {
        application.SetTitle(kTitle);
        application.Initialize();
        CreationTestForm* form = nullptr;
        application.CreateForm(form);
        // Not reached when the window is refused; were it reached, the event
        // loop must not keep the test waiting.
        start_went_on = true;
        application.Terminate();
      });
    }
    EXPECT_EQ(1, exit_code);
    EXPECT_FALSE(start_went_on) << "start-up went on without the window";
    const std::optional<MessageBoxView>& box = watcher.Seen();
    ASSERT_TRUE(box.has_value()) << "no error box";
    EXPECT_EQ(kTitle, Narrow(box->caption));
    EXPECT_EQ(Narrow(c.message), Narrow(box->text));
    EXPECT_TRUE(TopLevelWindows(GetCurrentProcessId(), kFormClass).empty()) << "a form window was left behind";
  }
}

}  // namespace
}  // namespace wine_test
