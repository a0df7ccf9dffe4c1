// Controls leave their form when they go: a WM_COMMAND that reaches the form
// while its controls are being destroyed (as the focus leaving a dying
// control sends one) is routed among the controls still alive and touches
// none that is gone. In this process, on the window layer itself.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/form.h"

namespace wine_test {
namespace {

// A button whose memory keeps a pattern once it is deleted instead of going
// back to the heap (a few bytes leaked on purpose): a form that still held
// it and called it would jump through a broken table and crash at once,
// rather than read freed memory that happens to look whole.
class PoisonedButton : public platform::TButton {
 public:
  using TButton::TButton;
  static void operator delete(void* memory, std::size_t size) { std::memset(memory, 0xDD, size); }
};

// What the last button's window does as it is destroyed: it sends the form
// a click of its own (the dying control) and one of the keeper (alive).
struct Teardown {
  HWND keeper = nullptr;
  int commands_sent = 0;
  int keeper_clicks = 0;
};

LRESULT CALLBACK SendCommandsWhenDestroyed(HWND window, UINT message, WPARAM w_param, LPARAM l_param, UINT_PTR id,
                                           DWORD_PTR data) {
  auto& teardown = *reinterpret_cast<Teardown*>(data);
  if (message == WM_DESTROY) {
    const HWND form = GetParent(window);
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(window));
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(teardown.keeper));
    teardown.commands_sent += 2;
  } else if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, SendCommandsWhenDestroyed, id);
  }
  return DefSubclassProc(window, message, w_param, l_param);
}

// The keeper goes last. Of the two buttons made in the body, `first` is
// registered first and deleted first; `last` sends the commands while its
// window goes, after `first` is gone.
class TeardownForm : public platform::TForm {
 public:
  TeardownForm(platform::TApplication& application, Teardown& teardown)
      : TForm(application, {"TTeardownTestForm", "teardown", 200, 120, RGB(255, 255, 255), -12, "Arial"}),
        keeper(*this, {8, 8, 80, 20}, 0, "keeper") {
    first = std::make_unique<PoisonedButton>(*this, platform::Bounds{8, 32, 80, 20}, 1, "first");
    last = std::make_unique<PoisonedButton>(*this, platform::Bounds{8, 56, 80, 20}, 2, "last");
    teardown.keeper = keeper.Handle();
    keeper.OnClick = [&teardown] { ++teardown.keeper_clicks; };
    first->OnClick = [] { ADD_FAILURE() << "a click reached a deleted button"; };
    last->OnClick = [] { ADD_FAILURE() << "a click reached a button whose window was going"; };
    SetWindowSubclass(last->Handle(), SendCommandsWhenDestroyed, 1, reinterpret_cast<DWORD_PTR>(&teardown));
  }
  platform::TButton keeper;
  // Members go in the reverse order of their declaration: `first`, then `last`.
  std::unique_ptr<PoisonedButton> last;
  std::unique_ptr<PoisonedButton> first;
};

TEST(ControlTeardown, CommandsSentWhileControlsAreDestroyedReachOnlyLiveControls) {
  Teardown teardown;
  platform::TApplication application;
  application.Initialize();
  {
    TeardownForm form(application, teardown);
    ASSERT_NE(nullptr, form.last->Handle());
  }  // the form and its controls go here
  EXPECT_EQ(2, teardown.commands_sent) << "the dying window sent no commands";
  EXPECT_EQ(1, teardown.keeper_clicks) << "the click of a live control was not routed to it";
}

}  // namespace
}  // namespace wine_test
