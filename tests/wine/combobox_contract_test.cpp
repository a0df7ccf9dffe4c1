// The drop-down list's own contract, tested in this process on the window
// layer itself: the change event comes from the user, never from the program
// setting the selection, and an index outside the list selects nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/application.h"
#include "platform/toolkit/combobox.h"
#include "platform/toolkit/form.h"

namespace wine_test {
namespace {

// A form holding only the list, with three entries; never shown.
class ComboForm : public platform::TForm {
 public:
  explicit ComboForm(platform::TApplication& application)
      : TForm(application, {"TComboContractForm", "combo", 200, 120, RGB(255, 255, 255), -12, "Arial"}),
        combo(*this, {8, 8, 150, 20}, 0, true, 8) {
    for (const char* name : {"b.bmp", "c.bmp", "a.bmp"}) combo.Add(name);
    combo.OnChange = [this] { ++changes; };
  }
  platform::TComboBox combo;
  int changes = 0;
};

class ComboBoxContract : public ::testing::Test {
 protected:
  void SetUp() override {
    application_.Initialize();
    application_.CreateForm(form_);
    ASSERT_NE(nullptr, form_->combo.Handle());
  }

  // The edit field, which takes the user's typing.
  HWND Edit() const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(form_->combo.Handle(), &info) ? info.hwndItem : nullptr;
  }

  platform::TApplication application_;
  ComboForm* form_ = nullptr;
};

TEST_F(ComboBoxContract, SettingItemIndexFromCodeRaisesNoChangeButTypingDoes) {
  platform::TComboBox& combo = form_->combo;
  ASSERT_EQ(-1, combo.ItemIndex()) << "a new list has no selection";
  for (int index : {0, 2, -1, 1, -1}) {
    SCOPED_TRACE("ItemIndex = " + std::to_string(index));
    combo.SetItemIndex(index);
    EXPECT_EQ(index, combo.ItemIndex());
    EXPECT_EQ(0, form_->changes) << "the program's own selection raised OnChange";
  }

  // The same event does come from the user: a typed "c" completes the empty
  // field to c.bmp, through the edit field's own window procedure.
  ASSERT_EQ(0, GetWindowTextLengthW(form_->combo.Handle())) << "the field kept its text with no entry selected";
  const HWND edit = Edit();
  ASSERT_NE(nullptr, edit);
  SendMessageW(edit, WM_CHAR, L'c', 1);
  EXPECT_EQ(2, combo.ItemIndex()) << "the typed character selected no entry";
  EXPECT_EQ(1, form_->changes) << "the user's choice raised no OnChange";
}

TEST_F(ComboBoxContract, AnIndexOutsideTheListSelectsNoneAndReadsMinusOne) {
  platform::TComboBox& combo = form_->combo;
  struct Case {
    const char* label;
    int index;
  };
  const Case cases[] = {
      {"one past the last entry", 3},
      {"far past the end", 1000},
      {"-1, the documented none", -1},
      {"another negative index", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    combo.SetItemIndex(1);
    ASSERT_EQ(1, combo.ItemIndex());
    combo.SetItemIndex(c.index);
    EXPECT_EQ(-1, combo.ItemIndex());
    EXPECT_EQ("", combo.Item(c.index)) << "an index outside the list names an entry";
  }
  EXPECT_EQ(0, form_->changes);
}

}  // namespace
}  // namespace wine_test
