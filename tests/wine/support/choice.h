// Choosing an entry from outside the program as the list does it, and the
// error boxes the program opens meanwhile, read and closed.
#pragma once

#include <string>
#include <vector>

#include "support/picker.h"

namespace wine_test {

// One choice of an entry as the list makes it: CB_SETCURSEL, then the
// combo box's CBN_SELCHANGE notification to the form.
struct Choice {
  bool handled = false;  // the change handler returned within the patience
  // The error boxes that opened while the handler ran (the load), and those
  // that opened after it had returned, up to the end of the box's next
  // painting. Each was read and closed with OK.
  std::vector<std::wstring> load_messages;
  std::vector<std::wstring> paint_messages;
  std::vector<std::wstring> Messages() const;
};
Choice Choose(const PickerWindow& parts, int index);
Choice Choose(const PickerWindow& parts, const std::wstring& entry);

// Has the whole form painted again; returns the error boxes that opened
// (read and closed). Repainting reuses the box's picture.
std::vector<std::wstring> Repaint(const PickerWindow& parts);

// A change handler that has run and the painting after it, with nothing
// still to come: no box pending, the form painted. False when the program
// does not settle within the patience.
bool Settle(const PickerWindow& parts);

}  // namespace wine_test
