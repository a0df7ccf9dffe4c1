#include "platform/toolkit/message_dialog.h"

#include <windows.h>

#include <cstddef>
#include <exception>
#include <vector>

#include "platform/system/device_context.h"
#include "platform/system/dpi.h"
#include "platform/system/encoding.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "platform/system/system_error.h"
#include "platform/system/texts.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/modal.h"
#include "platform/toolkit/window_class.h"

namespace platform {
namespace {

constexpr int kTextId = 100;

// Margins and the button in dialog units of the message font, turned into
// pixels by the font's average character width (x) and height (y).
constexpr int kHorzMargin = 8, kVertMargin = 8, kVertSpacing = 10;
constexpr int kButtonWidth = 50, kButtonHeight = 14;

struct DialogState {
  std::wstring text;
  std::wstring caption;
  UniqueFont font;
  std::exception_ptr error;  // what ended the dialog early, raised again once it is gone
};

// A dialog template with no controls; they are made when it opens.
std::vector<WORD> EmptyDialogTemplate() {
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
  auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words.data());
  dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialog->dwExtendedStyle = WS_EX_DLGMODALFRAME;
  // No menu, the standard class, no title: three zero words after the header.
  return words;
}

void LayOut(HWND dialog, DialogState& state) {
  // The message font of the DPI of the monitor that the dialog opens on; the
  // margins and the button follow from the font's size, and the frame is
  // measured at the same DPI.
  const int dpi = WindowDpi(dialog);
  state.font = CreateMessageFont(dpi);

  WindowDc screen(dialog);
  SelectedObject selected(screen.Get(), state.font.Get());
  TEXTMETRICW textMetrics{};
  GetTextMetricsW(screen.Get(), &textMetrics);
  SIZE alphabet{};
  static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32W(screen.Get(), kAlphabet, 52, &alphabet);
  const int unitX = alphabet.cx / 52, unitY = textMetrics.tmHeight;

  RECT textRect{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
  DrawTextW(screen.Get(), state.text.c_str(), static_cast<int>(state.text.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);

  const int horzMargin = MulDiv(kHorzMargin, unitX, 4), vertMargin = MulDiv(kVertMargin, unitY, 8);
  const int vertSpacing = MulDiv(kVertSpacing, unitY, 8);
  const int buttonWidth = MulDiv(kButtonWidth, unitX, 4), buttonHeight = MulDiv(kButtonHeight, unitY, 8);
  const int contentWidth = std::max<int>(textRect.right, buttonWidth);
  const int clientWidth = contentWidth + 2 * horzMargin;
  const int clientHeight = vertMargin + textRect.bottom + vertSpacing + buttonHeight + vertMargin;

  // Either control refused ends the dialog with the system's error (see
  // DialogProc) instead of showing it without its text or its button.
  const HWND text = CreateChildOrRaise(L"STATIC", state.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                       horzMargin, vertMargin, textRect.right, textRect.bottom, dialog, kTextId);
  const HWND ok =
      CreateChildOrRaise(L"BUTTON", Utf8ToWide(texts::kMessageDialogOk).c_str(),
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, (clientWidth - buttonWidth) / 2,
                         vertMargin + textRect.bottom + vertSpacing, buttonWidth, buttonHeight, dialog, IDOK);
  for (HWND control : {text, ok}) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.Get()), FALSE);

  const OuterSize outer =
      OuterSizeForClient(clientWidth, clientHeight, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)), dpi);
  const int width = outer.width, height = outer.height;
  const DialogPlacement at =
      CentredOnScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width, height);
  SetWindowPos(dialog, nullptr, at.left, at.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowTextW(dialog, state.caption.c_str());
  SetFocus(ok);
}

// Nothing unwinds into the system from here: an error closes the dialog and
// is kept in its state, for ShowMessageDialog to raise again.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  try {
    switch (message) {
      case WM_INITDIALOG:
        LayOut(dialog, *state);
        return FALSE;  // the focus is set already
      case WM_COMMAND:
        // OK, Enter (the default button) and Esc (cancel) all close it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
        return TRUE;
      default:
        return FALSE;
    }
  } catch (...) {
    if (state && !state->error) state->error = std::current_exception();
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
}

}  // namespace

DialogPlacement CentredOnScreen(int screenWidth, int screenHeight, int width, int height) {
  return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

void ShowMessageDialog(TApplication& application, const std::string& text) {
  DialogState state{Utf8ToWide(text), Utf8ToWide(application.Title()), {}, {}};
  const std::vector<WORD> dialogTemplate = EmptyDialogTemplate();
  const HWND owner = application.ModalOwner();
  INT_PTR result = 0;
  DWORD code = ERROR_SUCCESS;
  {
    TaskWindowsDisabled disabled(owner);
    SetLastError(ERROR_SUCCESS);
    result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
                                owner, DialogProc, reinterpret_cast<LPARAM>(&state));
    // Read before the task's windows are enabled again, which may set it.
    if (result == -1) code = GetLastError();
  }
  if (state.error) std::rethrow_exception(state.error);
  // -1: the system made no dialog at all.
  if (result == -1) {
    if (code != ERROR_SUCCESS) throw SystemCallError(code);
    throw EOSError(texts::kWindowNotCreated, ERROR_SUCCESS);
  }
}

}  // namespace platform
