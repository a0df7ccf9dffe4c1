// The preview box from outside the program: picture files written byte by
// byte for it, choosing an entry as the list does, the boxes the program
// opens meanwhile, and what the box shows on the screen.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/picker.h"

namespace wine_test {

using Bytes = std::vector<std::uint8_t>;

// A picture in four quadrants, one colour each: a mirrored, upside-down or
// wrongly coloured picture shows in the box as a quadrant in the wrong place.
struct Quadrants {
  COLORREF top_left, top_right, bottom_left, bottom_right;
};
inline Quadrants Uniform(COLORREF colour) { return {colour, colour, colour, colour}; }

// How a bitmap file stores its pixels.
struct BitmapLayout {
  enum class Header { kCore, kInfo, kV4, kV5 };  // 12, 40, 108 and 124 bytes
  enum class Compression { kNone, kRle, kBitFields };
  int bits = 24;
  Header header = Header::kInfo;
  Compression compression = Compression::kNone;
  bool top_down = false;
  // Red, green and blue masks of a bit-field picture.
  std::uint32_t masks[3] = {};
  // Entries of a palette picture's colour table (biClrUsed); 0 for all
  // 2^bits. The picture's colours sit at scattered indexes, the rest of the
  // table is dark grey.
  int table_size = 0;
};

// A bitmap file of WIDTH x HEIGHT (both even) in the four colours. A palette
// of 2 entries holds two colours only: QUADRANTS may use no more.
Bytes BitmapFile(int width, int height, const Quadrants& quadrants, const BitmapLayout& layout = {});

// A JPEG file made with libjpeg at quality 95. For clean colours in the box,
// keep the quadrants' sizes multiples of 16 (whole blocks, also for the
// colour planes, which are sampled at half resolution).
enum class JpegKind { kBaseline, kProgressive, kGrayscale };
Bytes JpegFile(int width, int height, const Quadrants& quadrants, JpegKind kind = JpegKind::kBaseline);

// Reads a whole file; fails the test when it cannot.
Bytes ReadFileBytes(const std::wstring& path);
// Writes BYTES to PATH, replacing what was there.
void WriteFileBytes(const std::wstring& path, const Bytes& bytes);
// PATH in the picture folder (C:\windows\Web\Wallpaper).
std::wstring InPictureFolder(const std::wstring& name);

// What the box should show: the picture fitted into WIDTH x HEIGHT at the
// box's top-left (0 x 0: nothing drawn), the window's colour elsewhere. The
// colours of a JPEG picture come back within TOLERANCE per channel.
struct ExpectedPreview {
  int width = 0;
  int height = 0;
  Quadrants colours{};
  int tolerance = 0;
};
inline ExpectedPreview NothingDrawn() { return {}; }

// Whether two colours differ by no more than TOLERANCE in any channel.
bool SameColour(COLORREF a, COLORREF b, int tolerance);

// The box as the screen shows it now.
class BoxOnScreen {
 public:
  explicit BoxOnScreen(HWND form);
  COLORREF At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kBoxWidth + x]; }
  // How many pixels of the box differ from COLOUR.
  int CountOtherThan(COLORREF colour) const;

 private:
  std::vector<COLORREF> pixels_;
};

// What is wrong with the box against EXPECTED, or "" when it matches. Looks
// at each quadrant's inner points, at the picture's corner pixels and at the
// first pixels beyond its right and bottom edges.
std::string PreviewMismatch(const BoxOnScreen& box, const ExpectedPreview& expected);
// PreviewMismatch once the box matches or kScreenPatience has run out.
std::string WaitForPreview(HWND form, const ExpectedPreview& expected);

// Index of the entry NAME in the list; -1 (and a failure) when not listed.
int EntryIndex(HWND combo, const std::wstring& name);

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

// A grey picture that covers the whole box: chosen between cases, so that
// each case starts from a screen that no expectation matches by chance.
inline constexpr wchar_t kNeutralEntry[] = L"0-neutral.bmp";
inline constexpr COLORREF kNeutralGrey = RGB(128, 128, 128);
inline ExpectedPreview NeutralShown() { return {kBoxWidth, kBoxHeight, Uniform(kNeutralGrey)}; }

// A case that runs the program on a picture folder of its own under Windows
// version 6 (folder C:\windows\Web\Wallpaper, mask *.bmp;*.jpg), with the
// neutral picture in it and registered as the desktop picture, so that the
// program opens on it without a message. Everything is taken away after the
// case.
class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest();
  // Writes a picture file into the folder (before or after the start).
  void Put(const std::wstring& name, const Bytes& bytes);
  // Starts the program and waits for its window showing the neutral picture.
  void Start();
  // Chooses the neutral picture and waits until it shows.
  void Neutral();

  ProgramWindowsVersion version_{L"win7"};
  PictureFiles files_;
  RegisteredDesktopPicture registered_;
  std::optional<RunningPicker> picker_;
  PickerWindow parts_;
};

// The texts the program puts in its error box for load failures (with the
// full stop the box adds). The system's part is its description of the error
// code, without trailing blanks, line breaks and full stops.
std::wstring OpenErrorText(const std::wstring& path, DWORD code);
std::wstring SystemErrorText(DWORD code);
std::wstring JpegErrorText(int message_number);

// "no message", or the texts in quotes, for comparisons and failure texts.
std::string Describe(const std::vector<std::wstring>& messages);

// The memory of another process as the system reports it (under Wine: its
// anonymous resident memory and its resident set, from /proc).
struct ProcessMemory {
  bool known = false;
  SIZE_T pagefile = 0;     // PagefileUsage: private memory
  SIZE_T working_set = 0;  // WorkingSetSize
};
ProcessMemory MemoryOf(DWORD process_id);

}  // namespace wine_test
