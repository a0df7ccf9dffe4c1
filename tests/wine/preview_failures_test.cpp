// Picture files that cannot be shown: the error box says why, in the
// program's words, and the box keeps the picture it had. JPEG data errors
// come later than the others, at the first painting of the new picture, and
// are said once.
#include <windows.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/preview_test.h"
#include "window_reader/waiting.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

constexpr Quadrants kOtherColours = {kBlue, kYellow, kRed, kGreen};

// Two pictures that take turns as the one on show before a failure.
constexpr wchar_t kShownBitmap[] = L"0-shown.bmp";
constexpr wchar_t kShownJpeg[] = L"0-shown.jpg";
const ExpectedPreview kShownBitmapPreview = {180, 120, kFourColours};
const ExpectedPreview kShownJpegPreview = {180, 120, kOtherColours, 16};

std::wstring TooLarge(const std::wstring& size) { return L"画像が大きすぎて表示できません: " + size + L"."; }

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, static_cast<std::uint16_t>(value));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// A small 24-bit bitmap whose info header announces WIDTH x HEIGHT.
Bytes BitmapAnnouncing(std::int32_t width, std::int32_t height) {
  Bytes bytes = BitmapFile(2, 2, kFourColours, {.bits = 24});
  Put32(bytes, 18, static_cast<std::uint32_t>(width));
  Put32(bytes, 22, static_cast<std::uint32_t>(height));
  return bytes;
}

// Where the marker 0xFF CODE begins in a JPEG file.
std::size_t MarkerAt(const Bytes& jpeg, std::uint8_t code) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
  ADD_FAILURE() << "no marker 0xFF 0x" << std::hex << int{code} << " in the JPEG file";
  return 0;
}

// A small JPEG file whose frame header announces WIDTH x HEIGHT.
Bytes JpegAnnouncing(std::uint16_t width, std::uint16_t height) {
  Bytes bytes = JpegFile(16, 16, kFourColours);
  const std::size_t frame = MarkerAt(bytes, 0xC0);  // length, precision, height, width (big-endian)
  bytes[frame + 5] = static_cast<std::uint8_t>(height >> 8);
  bytes[frame + 6] = static_cast<std::uint8_t>(height);
  bytes[frame + 7] = static_cast<std::uint8_t>(width >> 8);
  bytes[frame + 8] = static_cast<std::uint8_t>(width);
  return bytes;
}

class PreviewFailures : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(Put(kShownBitmap, BitmapFile(30, 20, kFourColours)));
    ASSERT_NO_FATAL_FAILURE(Put(kShownJpeg, JpegFile(96, 64, kOtherColours)));
  }

  // Chooses one of the two pictures and waits until it shows.
  void Show(int turn) {
    const bool jpeg = turn % 2 != 0;
    const Choice choice = Choose(parts_, jpeg ? kShownJpeg : kShownBitmap);
    ASSERT_TRUE(choice.handled && choice.Messages().empty()) << Describe(choice.Messages());
    ASSERT_EQ("", WaitForPreview(parts_.form, jpeg ? kShownJpegPreview : kShownBitmapPreview));
  }
  // The picture of Show(TURN) is still there, also after a new painting.
  void ExpectStillShown(int turn) {
    EXPECT_TRUE(Repaint(parts_).empty()) << "a repaint opened a box";
    EXPECT_EQ("", WaitForPreview(parts_.form, turn % 2 ? kShownJpegPreview : kShownBitmapPreview))
        << "the previous picture did not stay";
  }
};

TEST_F(PreviewFailures, AFileThatCannotBeLoadedIsReportedAndThePreviousPictureStays) {
  enum class Before { kNothing, kDelete };
  struct Case {
    const char* label;
    const wchar_t* name;
    Bytes bytes;
    std::wstring message;  // as the error box shows it
    Before before = Before::kNothing;
  };
  const Bytes bitmap = BitmapFile(30, 20, kFourColours, {.bits = 24});
  const Bytes palette_bitmap = BitmapFile(30, 20, kFourColours, {.bits = 8});
  const Bytes jpeg = JpegFile(32, 32, kFourColours);
  Bytes no_bm = bitmap;
  no_bm[0] = 'X';
  Bytes two_planes = bitmap;
  Put16(two_planes, 26, 2);

  const std::vector<Case> cases = {
      // Not a bitmap the program reads.
      {"not beginning with BM", L"no-bm.bmp", no_bm, kInvalidBitmapText},
      {"plane count 2", L"planes.bmp", two_planes, kInvalidBitmapText},
      {"a JPEG file named .bmp", L"jpeg-inside.bmp", jpeg, kInvalidBitmapText},
      // Ending too early.
      {"ends inside the file header", L"cut-file-header.bmp", Cut(bitmap, 10), kReadErrorText},
      {"ends inside the info header", L"cut-info-header.bmp", Cut(bitmap, 14 + 20), kReadErrorText},
      {"ends inside the colour table", L"cut-table.bmp", Cut(palette_bitmap, 14 + 40 + 100 * 4), kReadErrorText},
      {"ends inside the pixels", L"cut-pixels.bmp", Cut(bitmap, bitmap.size() - 7), kReadErrorText},
      // Headers the program takes but the system will not make a bitmap of.
      {"16-bit bit fields without blue bits", L"refused-fields.bmp",
       BitmapFile(30, 20, kFourColours,
                  {.bits = 16, .compression = BitmapLayout::Compression::kBitFields, .masks = {0xFF00, 0x00FF, 0}}),
       SystemErrorText(ERROR_INVALID_PARAMETER)},
      // Sizes that cannot be held: refused before any memory is taken. The
      // largest size that can (2^27 pixels) is read, and found missing.
      {"16384 x 8192 announced, pixels missing", L"size-limit.bmp", BitmapAnnouncing(16384, 8192), kReadErrorText},
      {"16384 x 8193 announced", L"size-limit-1.bmp", BitmapAnnouncing(16384, 8193), TooLarge(L"16384 × 8193")},
      {"20000 x 20000 announced, top-down", L"size-top-down.bmp", BitmapAnnouncing(20000, -20000),
       TooLarge(L"20000 × 20000")},
      {"2147483647 x 2147483647 announced", L"size-max.bmp", BitmapAnnouncing(0x7FFFFFFF, 0x7FFFFFFF),
       TooLarge(L"2147483647 × 2147483647")},
      // JPEG header errors: raised by the load.
      {"a bitmap named .jpg", L"bitmap-inside.jpg", bitmap, JpegErrorText(JERR_NO_SOI)},
      {"a JPEG file ending after its frame header, before its scan", L"cut-header.jpg", Cut(jpeg, MarkerAt(jpeg, 0xDA)),
       JpegErrorText(JERR_SOF_NO_SOS)},
      {"JPEG announcing 65535 x 65535, beyond libjpeg's limit", L"size-65535.jpg", JpegAnnouncing(65535, 65535),
       JpegErrorText(JERR_IMAGE_TOO_BIG)},
      {"JPEG announcing 20000 x 20000", L"size-20000.jpg", JpegAnnouncing(20000, 20000), TooLarge(L"20000 × 20000")},
      // Files that cannot be opened.
      {"deleted after the list was made", L"deleted.jpg", jpeg,
       OpenErrorText(InPictureFolder(L"deleted.jpg"), ERROR_FILE_NOT_FOUND), Before::kDelete},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Put(c.name, c.bytes));
  ASSERT_NO_FATAL_FAILURE(Start());

  int turn = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_NO_FATAL_FAILURE(Show(++turn));
    if (c.before == Before::kDelete) {
      ASSERT_TRUE(DeleteFileW(InPictureFolder(c.name).c_str()));
    }

    const Choice choice = Choose(parts_, c.name);
    ASSERT_TRUE(choice.handled) << "the program did not finish the choice";
    EXPECT_EQ(Describe({c.message}), Describe(choice.load_messages));
    EXPECT_TRUE(choice.paint_messages.empty()) << "after the load: " << Describe(choice.paint_messages);
    ExpectStillShown(turn);
    ASSERT_TRUE(picker_->Running());
  }
}

TEST_F(PreviewFailures, JpegDataErrorsAreReportedOnceAtTheFirstPaintingOfThePicture) {
  Bytes unknown_table = JpegFile(96, 64, kFourColours);
  // The scan's components name Huffman tables 3, which the file never defines.
  const std::size_t scan = MarkerAt(unknown_table, 0xDA);
  for (std::size_t component = 0; component < unknown_table[scan + 4]; ++component)
    unknown_table[scan + 6 + 2 * component] = 0x33;
  struct Case {
    const char* label;
    const wchar_t* name;
    Bytes bytes;
    int number;
  };
  const Case cases[] = {
      {"0 bytes", L"empty.jpg", {}, JERR_INPUT_EMPTY},
      {"scan naming an undefined Huffman table", L"no-table.jpg", unknown_table, JERR_NO_HUFF_TABLE},
  };
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(Put(c.name, c.bytes));
  ASSERT_NO_FATAL_FAILURE(Start());

  int turn = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<std::wstring> once = {JpegErrorText(c.number)};
    ASSERT_NO_FATAL_FAILURE(Show(++turn));
    // Each choice is a new picture: its first painting reports, once.
    for (int choice_number = 1; choice_number <= 2; ++choice_number) {
      SCOPED_TRACE("choice " + std::to_string(choice_number));
      const Choice choice = Choose(parts_, c.name);
      ASSERT_TRUE(choice.handled) << "the program did not finish the choice";
      EXPECT_TRUE(choice.load_messages.empty()) << "the load itself said " << Describe(choice.load_messages);
      EXPECT_EQ(Describe(once), Describe(choice.paint_messages));
      // Later paintings of the same picture say nothing.
      for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_EQ("no message", Describe(Repaint(parts_))) << "repaint " << repaint;
      ASSERT_TRUE(picker_->Running());
    }
  }
}

TEST_F(PreviewFailures, JpegDataThatEndsEarlyIsShownAsFarAsItGoesWithoutAMessage) {
  const Bytes whole = JpegFile(96, 64, kFourColours);
  // Cut well after the first two rows of blocks (the top quadrants), well
  // before the end of the data; the library warns and the warning is ignored.
  const std::size_t scan = MarkerAt(whole, 0xDA);
  ASSERT_NO_FATAL_FAILURE(Put(L"cut-data.jpg", Cut(whole, scan + (whole.size() - scan) * 3 / 4)));
  ASSERT_NO_FATAL_FAILURE(Start());

  const Choice choice = Choose(parts_, L"cut-data.jpg");
  ASSERT_TRUE(choice.handled);
  EXPECT_EQ("no message", Describe(choice.Messages()));
  // The top quadrants were decoded.
  std::string wrong;
  WaitUntil(
      [&] {
        const BoxOnScreen box(parts_.form);
        wrong.clear();
        for (int x : {22, 67, 112, 157}) {
          if (!SameColour(box.At(x, 15), x < 90 ? kRed : kGreen, 16))
            wrong.append("(").append(std::to_string(x)).append(",15) ");
        }
        return wrong.empty();
      },
      kScreenPatience);
  EXPECT_EQ("", wrong) << "the top of the picture is not shown";
  EXPECT_EQ("no message", Describe(Repaint(parts_)));
}

}  // namespace
}  // namespace wine_test
