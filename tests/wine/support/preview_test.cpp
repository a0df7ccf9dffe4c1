/*
 * Prepares a neutral picture and its registration, then starts the program on it and brings it
 * back to that picture between choices. Start() must run before Neutral(), because it fills
 * parts_.
 */
#include "support/preview_test.h"

#include "support/unmet.h"

namespace wine_test {

PreviewTest::PreviewTest() : registered_(WallPaperValue::Path(InPictureFolder(kNeutralEntry))) {
  WriteFileBytes(InPictureFolder(kNeutralEntry), BitmapFile(10, 8, Uniform(kNeutralGrey)));
}

void PreviewTest::SetUp() { SKIP_UNLESS_MET(version_.Unmet()); }

void PreviewTest::Put(const std::wstring& name, const Bytes& bytes) { WriteFileBytes(InPictureFolder(name), bytes); }

// A failed ASSERT leaves this method only; the calling case goes on unless it checks for a fatal
// failure.
void PreviewTest::Start() {
  picker_.emplace();
  const HWND form = picker_->WaitForForm();
  ASSERT_NE(nullptr, form);
  parts_ = FindPickerParts(form);
  ASSERT_TRUE(parts_.Complete());
  ASSERT_EQ(EntryIndex(parts_.combo, kNeutralEntry), ComboSelection(parts_.combo))
      << "not started on the neutral picture";
  ASSERT_EQ("", WaitForPreview(parts_.form, NeutralShown())) << "the neutral picture does not show at start";
}

void PreviewTest::Neutral() {
  const Choice choice = Choose(parts_, kNeutralEntry);
  ASSERT_TRUE(choice.handled);
  // A message here would mean that the neutral picture did not load.
  ASSERT_TRUE(choice.Messages().empty()) << Describe(choice.Messages());
  ASSERT_EQ("", WaitForPreview(parts_.form, NeutralShown()));
}

}  // namespace wine_test
