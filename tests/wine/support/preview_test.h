// The fixture of the preview cases: the program on a picture folder of its
// own, started on a neutral picture, with what the cases use to put picture
// files there, choose them and look at the box.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/choice.h"
#include "support/file_bytes.h"
#include "support/fixtures.h"
#include "support/picker.h"
#include "support/picture_files.h"
#include "support/preview_box.h"
#include "support/program_texts.h"
#include "support/registry_values.h"

namespace wine_test {

// A grey picture that covers the whole box: chosen between cases, so that
// each case starts from a screen that no expectation matches by chance.
inline constexpr wchar_t kNeutralEntry[] = L"0-neutral.bmp";
inline constexpr COLORREF kNeutralGrey = RGB(128, 128, 128);
inline ExpectedPreview NeutralShown() { return {kBoxWidth, kBoxHeight, Uniform(kNeutralGrey)}; }

// A case that runs the program on a picture folder of its own under Windows
// version 6 (folder <Windows>\Web\Wallpaper, mask *.bmp;*.jpg), with the
// neutral picture in it and registered as the desktop picture, so that the
// program opens on it without a message. Everything is taken away after the
// case.
class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest();
  // Skips the case where the program cannot be given version 6; a fixture
  // with a SetUp of its own calls this first.
  void SetUp() override;
  // Writes a picture file into the folder (before or after the start).
  void Put(const std::wstring& name, const Bytes& bytes);
  // Starts the program and waits for its window showing the neutral picture.
  void Start();
  // Chooses the neutral picture and waits until it shows.
  void Neutral();

  ProgramWindowsVersion version_{L"win7"};
  PictureFiles files_;
  RegisteredWallPaper registered_;
  std::optional<RunningPicker> picker_;
  PickerWindow parts_;
};

}  // namespace wine_test
