// The preview and the picture file on disk: the file is read in full and
// closed while the choice is handled, so it can be renamed or deleted while
// its picture shows; each choice reads it anew; it is opened with other
// programs allowed to read but not to write it; an empty bitmap file draws
// nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/system/handles.h"
#include "support/preview_test.h"
#include "window_reader/window_info.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr Quadrants kOtherColours = {kYellow, kBlue, kGreen, kRed};

// A picture file of either kind, in the given colours, and how it shows.
struct Kind {
  const char* label;
  const wchar_t* name;
  Bytes (*make)(const Quadrants&);
  int tolerance;
};
const Kind kKinds[] = {
    {"bitmap", L"picture.bmp", [](const Quadrants& q) { return BitmapFile(30, 20, q); }, 0},
    {"JPEG", L"picture.jpg", [](const Quadrants& q) { return JpegFile(96, 64, q); }, 16},
};
ExpectedPreview Shown(const Kind& kind, const Quadrants& colours) { return {180, 120, colours, kind.tolerance}; }

// PATH opened as another program would open it, with ACCESS and SHARE.
platform::UniqueFile OpenExisting(const std::wstring& path, DWORD access, DWORD share) {
  return platform::UniqueFile(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

using PreviewFiles = PreviewTest;

TEST_F(PreviewFiles, TheFileIsClosedOnceChosenSoItCanBeRenamedAndDeletedWhileItShows) {
  for (const Kind& kind : kKinds) ASSERT_NO_FATAL_FAILURE(Put(kind.name, kind.make(kFourColours)));
  ASSERT_NO_FATAL_FAILURE(Start());

  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.label);
    const std::wstring path = InPictureFolder(kind.name), renamed = path + L".renamed";
    const int index = EntryIndex(parts_.combo, kind.name);
    ASSERT_GE(index, 0);
    // The choice alone, then at once, perhaps before the first painting
    // (where a JPEG picture is decoded): nobody holds the file.
    ASSERT_TRUE(SendAndWait(parts_.combo, CB_SETCURSEL, static_cast<WPARAM>(index)));
    ASSERT_TRUE(SendAndWait(parts_.form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(parts_.combo), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(parts_.combo)));
    {
      const platform::UniqueFile exclusive = OpenExisting(path, GENERIC_READ | GENERIC_WRITE, 0);
      EXPECT_TRUE(exclusive) << "the file is still open: error " << GetLastError();
    }
    EXPECT_TRUE(MoveFileW(path.c_str(), renamed.c_str())) << "rename: error " << GetLastError();
    EXPECT_TRUE(Settle(parts_));
    EXPECT_EQ("", WaitForPreview(parts_.form, Shown(kind, kFourColours)));

    EXPECT_TRUE(DeleteFileW(renamed.c_str())) << "delete: error " << GetLastError();
    EXPECT_EQ("no message", Describe(Repaint(parts_)));
    EXPECT_EQ("", WaitForPreview(parts_.form, Shown(kind, kFourColours))) << "the picture went with its file";
  }
  EXPECT_TRUE(picker_->Running());
}

TEST_F(PreviewFiles, AFileChangedOnDiskShowsItsNewContentsTheNextTimeItIsChosen) {
  for (const Kind& kind : kKinds) ASSERT_NO_FATAL_FAILURE(Put(kind.name, kind.make(kFourColours)));
  ASSERT_NO_FATAL_FAILURE(Start());

  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.label);
    Choice choice = Choose(parts_, kind.name);
    ASSERT_TRUE(choice.handled && choice.Messages().empty()) << Describe(choice.Messages());
    ASSERT_EQ("", WaitForPreview(parts_.form, Shown(kind, kFourColours)));

    ASSERT_NO_FATAL_FAILURE(Put(kind.name, kind.make(kOtherColours)));
    // Painting again shows what was read; choosing again reads anew, also
    // for the entry already chosen.
    EXPECT_EQ("no message", Describe(Repaint(parts_)));
    EXPECT_EQ("", WaitForPreview(parts_.form, Shown(kind, kFourColours))) << "the file was read by a repaint";
    choice = Choose(parts_, kind.name);
    ASSERT_TRUE(choice.handled && choice.Messages().empty()) << Describe(choice.Messages());
    EXPECT_EQ("", WaitForPreview(parts_.form, Shown(kind, kOtherColours))) << "the new contents do not show";
  }
}

TEST_F(PreviewFiles, AFileOtherProgramsReadIsShownOneTheyCanWriteIsNot) {
  const Kind& kind = kKinds[0];
  ASSERT_NO_FATAL_FAILURE(Put(L"shown.bmp", kind.make(kOtherColours)));
  ASSERT_NO_FATAL_FAILURE(Put(kind.name, kind.make(kFourColours)));
  const std::wstring path = InPictureFolder(kind.name);
  struct Case {
    const char* label;
    DWORD access, share;  // of the other program's open handle
    bool shown;
  };
  const Case cases[] = {
      {"read, others may read", GENERIC_READ, FILE_SHARE_READ, true},
      {"read, others may read and write", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {"read and write, others may read", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, false},
      {"write, others may read and write", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {"read, others may not", GENERIC_READ, 0, false},
  };
  ASSERT_NO_FATAL_FAILURE(Start());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Choice choice = Choose(parts_, L"shown.bmp");
    ASSERT_TRUE(choice.handled && choice.Messages().empty()) << Describe(choice.Messages());
    ASSERT_EQ("", WaitForPreview(parts_.form, Shown(kind, kOtherColours)));

    const platform::UniqueFile other = OpenExisting(path, c.access, c.share);
    ASSERT_TRUE(other) << "error " << GetLastError();
    choice = Choose(parts_, kind.name);
    ASSERT_TRUE(choice.handled);
    if (c.shown) {
      EXPECT_EQ("no message", Describe(choice.Messages()));
      EXPECT_EQ("", WaitForPreview(parts_.form, Shown(kind, kFourColours)));
    } else {
      EXPECT_EQ(Describe({OpenErrorText(path, ERROR_SHARING_VIOLATION)}), Describe(choice.load_messages));
      EXPECT_EQ("no message", Describe(Repaint(parts_)));
      EXPECT_EQ("", WaitForPreview(parts_.form, Shown(kind, kOtherColours))) << "the previous picture did not stay";
    }
  }
}

TEST_F(PreviewFiles, AnEmptyBitmapFileLoadsWithoutAMessageAndDrawsNothing) {
  ASSERT_NO_FATAL_FAILURE(Put(L"shown.bmp", BitmapFile(30, 20, kFourColours)));
  ASSERT_NO_FATAL_FAILURE(Put(L"empty.bmp", {}));
  ASSERT_NO_FATAL_FAILURE(Start());

  Choice choice = Choose(parts_, L"shown.bmp");
  ASSERT_TRUE(choice.handled && choice.Messages().empty()) << Describe(choice.Messages());
  ASSERT_EQ("", WaitForPreview(parts_.form, {180, 120, kFourColours}));

  choice = Choose(parts_, L"empty.bmp");
  ASSERT_TRUE(choice.handled);
  EXPECT_EQ("no message", Describe(choice.Messages()));
  // The empty picture replaces the one before; the whole box shows the
  // window's colour.
  EXPECT_EQ("", WaitForPreview(parts_.form, NothingDrawn()));
  EXPECT_EQ(0, BoxOnScreen(parts_.form).CountOtherThan(kSkyBlue));
  EXPECT_EQ("no message", Describe(Repaint(parts_)));
  EXPECT_EQ(0, BoxOnScreen(parts_.form).CountOtherThan(kSkyBlue));
}

}  // namespace
}  // namespace wine_test
