// A sorted drop-down list with an edit field (the user can also type into it)
// and automatic completion of what is typed.
#pragma once

#include <functional>
#include <string>

#include "platform/controls.h"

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
  int Count() const;
  // The entry at an index, in the system's ANSI code page.
  std::string Item(int index) const;
  // The selected entry's index; -1 when no entry is selected.
  int ItemIndex() const;
  // Selects an entry; an index outside the list selects none. Raises no
  // OnChange.
  void SetItemIndex(int index);

  // Raised when the user picks an entry, when completion selects one, and when
  // the user edits the text; never when the program sets ItemIndex.
  std::function<void()> OnChange;

  void Notify(unsigned code) override;
  // Keyboard handling of the edit field; returns true when it took the key.
  bool EditKey(wchar_t character);

 private:
  void BoundsChanged(const Bounds& old) override;
  int DroppedHeight() const;
  void RaiseChange();
  int dropDownCount_;
  NativeWindow edit_ = nullptr;
  bool quiet_ = false;  // set while the program itself rewrites the edit field
};

}  // namespace platform
