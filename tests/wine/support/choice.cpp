#include "support/choice.h"

#include <gtest/gtest.h>

#include "window_reader/message_box.h"
#include "window_reader/report_text.h"
#include "window_reader/waiting.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

// Choices come one after another by the thousand in the soak test: waits
// for them poll every millisecond.
constexpr DWORD kBriefPoll = 1;

std::vector<HWND> Boxes(const PickerWindow& parts) {
  DWORD process = 0;
  GetWindowThreadProcessId(parts.form, &process);
  return TopLevelWindows(process, L"#32770");
}

// Reads and closes every box of the program; their texts in order.
std::vector<std::wstring> CloseBoxes(const PickerWindow& parts) {
  std::vector<std::wstring> texts;
  for (HWND box : Boxes(parts)) {
    if (!WaitUntil([&] { return !IsWindow(box) || IsWindowVisible(box); })) continue;
    if (!IsWindow(box)) continue;
    const MessageBoxView view = ReadMessageBox(box);
    EXPECT_EQ(L"nuvelto", view.caption) << "a box that is not the program's error box";
    texts.push_back(view.text);
    if (!PressOk(box) || !WaitUntil([&] { return !IsWindow(box); }))
      ADD_FAILURE() << "the box \"" << Narrow(view.text) << "\" did not close";
  }
  return texts;
}

// Reads and closes the boxes that a painting opens, as long as closing one
// leads to another (the form is painted again once a box goes), up to eight
// rounds; AFTER names what caused the painting in a failure.
std::vector<std::wstring> CloseBoxesOfPainting(const PickerWindow& parts, const char* after) {
  std::vector<std::wstring> texts;
  for (int round = 0; round < 8; ++round) {
    if (!Settle(parts)) {
      ADD_FAILURE() << "the program did not settle after " << after;
      break;
    }
    const auto closed = CloseBoxes(parts);
    if (closed.empty()) break;
    texts.insert(texts.end(), closed.begin(), closed.end());
  }
  return texts;
}

bool UpdatePending(HWND form) { return GetUpdateRect(form, nullptr, FALSE) != FALSE; }

void CALLBACK HandlerReturned(HWND, UINT, ULONG_PTR returned, LRESULT) { *reinterpret_cast<bool*>(returned) = true; }

// Runs this thread's sent-message callbacks.
void RunCallbacks() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

std::vector<std::wstring> Choice::Messages() const {
  std::vector<std::wstring> all = load_messages;
  all.insert(all.end(), paint_messages.begin(), paint_messages.end());
  return all;
}

bool Settle(const PickerWindow& parts) {
  // The painting is over once nothing of the form waits to be painted; a
  // box that it opens exists by the time the form answers a message, since
  // the box's own loop is what answers it.
  return WaitUntil([&] { return !UpdatePending(parts.form); }, kPatience, kBriefPoll) &&
         SendAndWait(parts.form, WM_NULL);
}

Choice Choose(const PickerWindow& parts, int index) {
  Choice choice;
  if (!SendAndWait(parts.combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0)) {
    ADD_FAILURE() << "the combo box did not take CB_SETCURSEL";
    return choice;
  }
  // The notification as the combo box sends it, without waiting: an error
  // box may hold the handler up until it is closed. The handler's return is
  // queued to this thread the moment it happens, before the program can go
  // on to paint, so a box that opens while that has not come is the load's.
  // A handler that never returns would have its answer come later, into
  // this flag: it is only freed once the answer has come.
  bool* returned = new bool(false);
  if (!SendMessageCallbackW(parts.form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(parts.combo), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(parts.combo), HandlerReturned,
                            reinterpret_cast<ULONG_PTR>(returned))) {
    delete returned;
    ADD_FAILURE() << "could not send the change notification: error " << GetLastError();
    return choice;
  }
  WaitUntil(
      [&] {
        RunCallbacks();
        if (*returned || Boxes(parts).empty()) return *returned;
        RunCallbacks();  // the box may have opened after the handler returned
        if (*returned) return true;
        for (const auto& text : CloseBoxes(parts)) choice.load_messages.push_back(text);
        return false;
      },
      kPatience, kBriefPoll);
  choice.handled = *returned;
  if (!choice.handled) return choice;
  delete returned;
  // Errors of the first painting come after the handler has returned.
  choice.paint_messages = CloseBoxesOfPainting(parts, "the choice");
  return choice;
}

Choice Choose(const PickerWindow& parts, const std::wstring& entry) {
  const int index = EntryIndex(parts.combo, entry);
  if (index < 0) return {};
  return Choose(parts, index);
}

std::vector<std::wstring> Repaint(const PickerWindow& parts) {
  RedrawWindow(parts.form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return CloseBoxesOfPainting(parts, "the repaint");
}

}  // namespace wine_test
