// A sorted drop-down list with an edit field (the user can also type into it)
// and automatic completion of what is typed.
#pragma once

#include <functional>
#include <string>

#include "platform/toolkit/controls.h"

namespace platform {

class TComboBox : public TWinControl {
 public:
  TComboBox(TForm& form, Bounds bounds, int tabOrder, bool tabStop, int dropDownCount);
  ~TComboBox() override;

  // Removes every entry and empties the edit field.
  void Clear();
  // Inserts a name (system ANSI code page) at its sorted position.
  // Raises EOutOfResources when the list takes no more lines.
  void Add(const std::string& name);
  // The entry at an index, in the system's ANSI code page.
  std::string Item(int index) const;
  // The selected entry's index; -1 (CB_ERR) when no entry is selected.
  int ItemIndex() const;
  // Selects an entry (CB_SETCURSEL); an index outside the list, -1 among
  // them, selects none and empties the edit field. Raises no OnChange:
  // the control sends no notification for a selection made by the program.
  void SetItemIndex(int index);

  // Raised when the user picks an entry, when completion selects one, and when
  // the user edits the text; never when the program sets ItemIndex.
  std::function<void()> OnChange;

  void Notify(unsigned code) override;
  // Keyboard handling of the edit field (its subclass procedure calls it);
  // returns true when it took the key. An error on the way is shown in the
  // error box and the key goes to the edit field as usual.
  bool EditKey(wchar_t character) noexcept;

 private:
  bool TakeKey(wchar_t character);
  void BoundsChanged(const Bounds& old) override;
  int DroppedHeight() const;
  void RaiseChange();
  int dropDownCount_;
  NativeWindow edit_ = nullptr;
  bool quiet_ = false;  // set while the program itself rewrites the edit field
};

}  // namespace platform
