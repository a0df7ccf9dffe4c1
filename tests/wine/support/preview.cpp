/*
 * Builds bitmap and JPEG files in memory, drives the program's list from outside, and compares
 * what it paints with what a case expects. File bytes go into the picture folder, a choice is sent
 * to the form as the combo box would send it, and the screen is then copied and checked point by
 * point. The painter of test files and the checker share one quadrant rule, so both agree on which
 * colour belongs where. Error boxes are read and closed along the way and sorted by whether they
 * opened before or after the change handler returned. The fixture ties this together: its start
 * must succeed before an entry can be chosen, because that fills in the window handles.
 */
#include "support/preview.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
#include <psapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/gui.h"

namespace wine_test {

// ---------------------------------------------------------------------------
// Picture files

namespace {

// Appends values in little-endian order, as bitmap files need them. Each call keeps just the low
// bits of its argument, so U16(0x1234) stores 34 12. A negative number cast to unsigned goes out
// in two's complement.
class ByteWriter {
 public:
  Bytes bytes;
  void U8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void Fill(std::size_t count, std::uint8_t v = 0) { bytes.insert(bytes.end(), count, v); }
};

// Halves are cut by integer division, so an odd size gives its middle line to the right or bottom:
// at width 5, columns 0 and 1 are left and 2 to 4 are right. PreviewMismatch also calls this on an
// 8 x 8 grid instead of real pixels.
COLORREF ColourAt(const Quadrants& q, int width, int height, int x, int y) {
  const bool left = x < width / 2, top = y < height / 2;
  return top ? (left ? q.top_left : q.top_right) : (left ? q.bottom_left : q.bottom_right);
}

// The picture's distinct colours, in quadrant order.
std::vector<COLORREF> DistinctColours(const Quadrants& q) {
  // The position in this list is the K that PaletteIndex takes, so the order must stay stable
  // between filling the table and looking a colour up.
  std::vector<COLORREF> colours;
  for (COLORREF c : {q.top_left, q.top_right, q.bottom_left, q.bottom_right})
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  return colours;
}

// Where the K-th distinct colour sits in a table of SIZE entries: scattered,
// so that a table read from the wrong place or in the wrong order shows.
int PaletteIndex(int k, int size) {
  // With two entries the colours are swapped: the first sits at 1, the second at 0, and K may not
  // exceed 1. A table of 16 gives 13, 2, 9 and 7; one of 256 gives 253, 2, 129 and 7. From 14
  // entries up the four spots are distinct and inside the table.
  if (size == 2) return 1 - k;
  const int spots[4] = {size - 3, 2, size / 2 + 1, 7};
  return spots[k];
}

// A colour channel (0-255) scaled into MASK's bits.
std::uint32_t IntoMask(int channel, std::uint32_t mask) {
  // An empty mask has no lowest set bit, so the search below would never end on it.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // The largest value the field holds, provided the mask's bits are contiguous. For mask 0xF800
  // the shift is 11 and the maximum 31; channel 128 becomes (128 * 31 + 127) / 255 = 16, stored as
  // 0x8000. Adding 127 rounds to the nearest step, and 255 reaches the maximum exactly.
  const std::uint32_t max = mask >> shift;
  return ((static_cast<std::uint32_t>(channel) * max + 127) / 255) << shift;
}

std::uint32_t PackBitFields(COLORREF c, const std::uint32_t masks[3]) {
  // The three fields are joined by OR, so the masks must not overlap.
  return IntoMask(GetRValue(c), masks[0]) | IntoMask(GetGValue(c), masks[1]) | IntoMask(GetBValue(c), masks[2]);
}

// One stored row of a run-length picture: the left half in absolute mode,
// the right half as encoded runs, then end of line.
void RleRow(ByteWriter& out, int bits, int half, int left, int right) {
  // HALF goes into one byte as the absolute-mode count, where 0, 1 and 2 are escape codes, so it
  // must lie between 3 and 255. At 8 bits and HALF 5 the row is 00 05, five left indexes, a
  // padding 00, then 05 and the right index, then 00 00.
  if (bits == 8) {
    out.U8(0);
    out.U8(static_cast<std::uint32_t>(half));
    for (int i = 0; i < half; ++i) out.U8(static_cast<std::uint32_t>(left));
    if (half % 2) out.U8(0);  // absolute runs end on a word boundary
    for (int done = 0; done < half;) {
      const int run = std::min(255, half - done);
      out.U8(static_cast<std::uint32_t>(run));
      out.U8(static_cast<std::uint32_t>(right));
      done += run;
    }
  } else {
    out.U8(0);
    out.U8(static_cast<std::uint32_t>(half));
    // Two pixels share a byte, rounded up for an odd count. The padding depends on these bytes and
    // not on the pixels: 6 pixels take 3 bytes and need one more, 8 pixels take 4 and need none.
    const int packed = (half + 1) / 2;
    for (int i = 0; i < packed; ++i) out.U8(static_cast<std::uint32_t>(left << 4 | left));
    if (packed % 2) out.U8(0);
    for (int done = 0; done < half;) {
      const int run = std::min(254, half - done);
      out.U8(static_cast<std::uint32_t>(run));
      out.U8(static_cast<std::uint32_t>(right << 4 | right));
      done += run;
    }
  }
  out.U8(0);
  out.U8(0);
}

}  // namespace

// The pixels are encoded before any header is written, because the headers carry the size of the
// pixel data, which for run-length rows is known only afterwards.
Bytes BitmapFile(int width, int height, const Quadrants& q, const BitmapLayout& layout) {
  using Header = BitmapLayout::Header;
  using Compression = BitmapLayout::Compression;
  const int bits = layout.bits;
  const bool core = layout.header == Header::kCore;
  const std::uint32_t header_size = core                             ? 12
                                    : layout.header == Header::kInfo ? 40
                                    : layout.header == Header::kV4   ? 108
                                                                     : 124;
  const bool bit_fields = layout.compression == Compression::kBitFields;
  const bool rle = layout.compression == Compression::kRle;

  // Colour table: the picture's colours at scattered places, dark grey around.
  const std::vector<COLORREF> colours = DistinctColours(q);
  // Above 8 bits there is no table. The palette then stays empty, nothing is written for it, and
  // index_of must not be called.
  const int table = bits <= 8 ? (layout.table_size ? layout.table_size : 1 << bits) : 0;
  std::vector<COLORREF> palette(static_cast<std::size_t>(table), RGB(64, 64, 64));
  auto index_of = [&](COLORREF c) {
    const auto k = std::find(colours.begin(), colours.end(), c) - colours.begin();
    return PaletteIndex(static_cast<int>(k), table);
  };
  for (std::size_t k = 0; k < colours.size() && table; ++k)
    palette[static_cast<std::size_t>(PaletteIndex(static_cast<int>(k), table))] = colours[k];

  // Pixels, in stored row order.
  ByteWriter pixels;
  // Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
  // 8 words, so 32 bytes, of which 30 are used.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  for (int stored = 0; stored < height; ++stored) {
    // Bitmaps store the bottom row first unless the height is negative, so stored row 0 of an
    // 8-row picture is y = 7.
    const int y = layout.top_down ? stored : height - 1 - stored;
    if (rle) {
      // A row has at most two colours, one per half, so its first and last pixels are enough to
      // describe it.
      RleRow(pixels, bits, width / 2, index_of(ColourAt(q, width, height, 0, y)),
             index_of(ColourAt(q, width, height, width - 1, y)));
      continue;
    }
    Bytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      const COLORREF c = ColourAt(q, width, height, x, y);
      const std::size_t bit = static_cast<std::size_t>(x) * bits;
      switch (bits) {
        case 1:
        case 4:
        case 8:
          // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0; at 1 bit, x = 0 shifts by 7. The values are merged by OR, which relies on the row
          // starting out as zeros.
          row[bit / 8] |= static_cast<std::uint8_t>(index_of(c) << (8 - bits - bit % 8));
          break;
        case 16: {
          // Without masks a 16-bit pixel is read as 5 bits per channel with the top bit unused,
          // red highest: pure red is 31 << 10 = 0x7C00.
          const std::uint32_t v = bit_fields ? PackBitFields(c, layout.masks)
                                             : (GetRValue(c) >> 3) << 10 | (GetGValue(c) >> 3) << 5 | GetBValue(c) >> 3;
          row[bit / 8] = static_cast<std::uint8_t>(v);
          row[bit / 8 + 1] = static_cast<std::uint8_t>(v >> 8);
          break;
        }
        case 24:
          row[bit / 8] = GetBValue(c);
          row[bit / 8 + 1] = GetGValue(c);
          row[bit / 8 + 2] = GetRValue(c);
          break;
        case 32: {
          const std::uint32_t v =
              bit_fields ? PackBitFields(c, layout.masks)
                         : static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
          for (int i = 0; i < 4; ++i) row[bit / 8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
          break;
        }
      }
    }
    pixels.bytes.insert(pixels.bytes.end(), row.begin(), row.end());
  }
  if (rle) {
    // Rows end in 00 00 and the picture in 00 01, so replacing the last byte is enough.
    pixels.bytes.pop_back();  // the last end of line becomes the end of the picture
    pixels.U8(1);
  }

  // With the 40-byte header the masks follow as 12 separate bytes. The longer headers have fields
  // for them, so writing them again would shift the table and the pixels.
  const bool masks_after_header = bit_fields && layout.header == Header::kInfo;
  const std::size_t table_bytes = static_cast<std::size_t>(table) * (core ? 3 : 4);
  // Pixels start after the 14-byte file header, the info header, any masks and the table: 14 + 40
  // = 54 for a plain 24-bit file, and 54 + 256 * 4 = 1078 for an 8-bit one with a full table.
  const std::uint32_t offset =
      static_cast<std::uint32_t>(14 + header_size + (masks_after_header ? 12 : 0) + table_bytes);

  ByteWriter file;
  file.U8('B');
  file.U8('M');
  file.U32(offset + static_cast<std::uint32_t>(pixels.bytes.size()));
  file.U32(0);
  file.U32(offset);
  file.U32(header_size);
  if (core) {
    file.U16(static_cast<std::uint32_t>(width));
    file.U16(static_cast<std::uint32_t>(height));
    file.U16(1);
    file.U16(static_cast<std::uint32_t>(bits));
  } else {
    file.U32(static_cast<std::uint32_t>(width));
    // A negative height marks the rows as stored top first and must agree with the row order used
    // above. The 12-byte header has no sign for it and is written with the plain height.
    file.U32(static_cast<std::uint32_t>(layout.top_down ? -height : height));
    file.U16(1);
    file.U16(static_cast<std::uint32_t>(bits));
    file.U32(rle ? (bits == 8 ? BI_RLE8 : BI_RLE4) : bit_fields ? BI_BITFIELDS : BI_RGB);
    file.U32(static_cast<std::uint32_t>(pixels.bytes.size()));
    file.U32(2835);  // 72 dots per inch
    file.U32(2835);
    file.U32(static_cast<std::uint32_t>(layout.table_size));
    file.U32(0);
    // These fields must bring the header to its declared size: 40 + 12 for masks + 4 + 4 + 36 + 12
    // = 108, and another 16 make 124. The offset above already counts on that.
    if (layout.header != Header::kInfo) {
      for (std::uint32_t mask : layout.masks) file.U32(bit_fields ? mask : 0);
      file.U32(0);           // alpha mask
      file.U32(0x73524742);  // colour space 'sRGB'
      file.Fill(36 + 12);    // end points, gamma
      if (layout.header == Header::kV5) {
        file.U32(4);  // LCS_GM_IMAGES
        file.Fill(12);
      }
    }
    if (masks_after_header)
      for (std::uint32_t mask : layout.masks) file.U32(mask);
  }
  for (COLORREF c : palette) {
    file.U8(GetBValue(c));
    file.U8(GetGValue(c));
    file.U8(GetRValue(c));
    // The 12-byte header goes with three-byte table entries, the others with four. This must match
    // the entry size used for table_bytes.
    if (!core) file.U8(0);
  }
  file.bytes.insert(file.bytes.end(), pixels.bytes.begin(), pixels.bytes.end());
  return file.bytes;
}

Bytes JpegFile(int width, int height, const Quadrants& q, JpegKind kind) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager has to be in place before the compressor is created, since creation can
  // already report errors. The standard one ends the process on a fatal error, so the calls below
  // have no results to check.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, libjpeg allocates and grows the output itself. The pointer and
  // size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &out, &size);
  const bool grey = kind == JpegKind::kGrayscale;
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. They also reset the
  // quality and scan settings, so the calls that change those come after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (kind == JpegKind::kProgressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * info.input_components);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      const COLORREF c = ColourAt(q, width, height, x, y);
      if (grey) {
        // A grey picture takes its sample from red alone, so its quadrants should have equal
        // channels, as in RGB(90, 90, 90).
        row[static_cast<std::size_t>(x)] = GetRValue(c);
      } else {
        row[static_cast<std::size_t>(x) * 3] = GetRValue(c);
        row[static_cast<std::size_t>(x) * 3 + 1] = GetGValue(c);
        row[static_cast<std::size_t>(x) * 3 + 2] = GetBValue(c);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Destroying the compressor does not release the output buffer. It is copied here and then freed
  // with the C library's free, matching how libjpeg allocated it.
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// Failures are recorded without stopping the test, since a function that returns a value cannot
// use the ASSERT macros. An unopened file gives an empty result; a failed read still returns a
// buffer of the file's size.
Bytes ReadFileBytes(const std::wstring& path) {
  Bytes bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot open " << Narrow(path) << ": error " << GetLastError();
    return bytes;
  }
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty() &&
      (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
    ADD_FAILURE() << "cannot read " << Narrow(path);
  CloseHandle(file);
  return bytes;
}

void WriteFileBytes(const std::wstring& path, const Bytes& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file) << "cannot create " << Narrow(path) << ": error " << GetLastError();
  DWORD written = 0;
  // Nothing is written for empty contents; creating the file has already truncated it.
  const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  // Closed before the assertion, which returns from this function on failure and would otherwise
  // leave the file open with no sharing allowed.
  CloseHandle(file);
  ASSERT_TRUE(ok && (bytes.empty() || written == bytes.size())) << "cannot write " << Narrow(path);
}

std::wstring InPictureFolder(const std::wstring& name) { return std::wstring(kWallpaperFolder) + L"\\" + name; }

// ---------------------------------------------------------------------------
// The screen

bool SameColour(COLORREF a, COLORREF b, int tolerance) {
  // The channels are bytes promoted to int, so a difference can go negative and abs gives the
  // distance. The limit is inclusive: at tolerance 3, 250 matches 253 but not 254.
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

namespace {

std::string Rgb(COLORREF c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

}  // namespace

// The pixels start as CLR_INVALID, a value no RGB() colour has, so CountOtherThan counts them all
// if no bitmap memory was obtained.
BoxOnScreen::BoxOnScreen(HWND form) : pixels_(static_cast<std::size_t>(kBoxWidth) * kBoxHeight, CLR_INVALID) {
  POINT origin{kBoxLeft, kBoxTop};
  ClientToScreen(form, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kBoxWidth;
  // A negative height puts the top row first, which lets At index by y * width + x.
  info.bmiHeader.biHeight = -kBoxHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, kBoxWidth, kBoxHeight, screen, origin.x, origin.y, SRCCOPY);
  // GDI may batch drawing calls. The copy must be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  const auto* words = static_cast<const DWORD*>(bits);
  for (std::size_t i = 0; words && i < pixels_.size(); ++i)
    pixels_[i] = RGB(words[i] >> 16 & 0xFF, words[i] >> 8 & 0xFF, words[i] & 0xFF);
  // A bitmap cannot be deleted properly while it is selected, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

int BoxOnScreen::CountOtherThan(COLORREF colour) const {
  return static_cast<int>(std::count_if(pixels_.begin(), pixels_.end(), [&](COLORREF c) { return c != colour; }));
}

std::string PreviewMismatch(const BoxOnScreen& box, const ExpectedPreview& expected) {
  struct Point {
    int x, y;
    COLORREF colour;
    int tolerance;
    const char* what;
  };
  std::vector<Point> points;
  const int w = expected.width, h = expected.height;
  const int t = expected.tolerance;
  const Quadrants& q = expected.colours;
  if (w > 0 && h > 0) {
    // Inner points of each quadrant, away from the picture's colour edges.
    for (int fy : {1, 3, 5, 7}) {
      for (int fx : {1, 3, 5, 7}) {
        // The points lie at odd eighths: a width of 80 gives x = 10, 30, 50 and 70, clear of the
        // edge at 40. The colour is looked up on the 8 x 8 grid, so rounding in a small picture
        // cannot change the expected quadrant.
        const int x = w * fx / 8, y = h * fy / 8;
        points.push_back({x, y, ColourAt(q, 8, 8, fx, fy), t, "inside the picture"});
      }
    }
    // Its corner pixels: the extent of the drawn picture.
    points.push_back({0, 0, q.top_left, t, "the picture's top-left pixel"});
    points.push_back({w - 1, 0, q.top_right, t, "the picture's top-right pixel"});
    points.push_back({0, h - 1, q.bottom_left, t, "the picture's bottom-left pixel"});
    points.push_back({w - 1, h - 1, q.bottom_right, t, "the picture's bottom-right pixel"});
  }
  // The window's colour beyond the picture's right and bottom edges.
  for (int y : {0, h / 2, h - 1, kBoxHeight - 1}) {
    // For an undrawn 0 x 0 picture h - 1 is -1 and is left out. The remaining points then check
    // the box's left column for the window's colour.
    if (w < kBoxWidth && y >= 0) points.push_back({w, y, kSkyBlue, 0, "right of the picture"});
  }
  for (int x : {0, w / 2, w - 1, kBoxWidth - 1}) {
    if (h < kBoxHeight && x >= 0) points.push_back({x, h, kSkyBlue, 0, "below the picture"});
  }
  if (w < kBoxWidth && h < kBoxHeight) points.push_back({kBoxWidth - 1, kBoxHeight - 1, kSkyBlue, 0, "box corner"});

  std::string wrong;
  for (const Point& p : points) {
    // Keeps At from being asked for a pixel outside its buffer when the expected picture is larger
    // than the box.
    if (p.x < 0 || p.y < 0 || p.x >= kBoxWidth || p.y >= kBoxHeight) continue;
    const COLORREF seen = box.At(p.x, p.y);
    if (SameColour(seen, p.colour, p.tolerance)) continue;
    if (!wrong.empty()) wrong += "; ";
    char where[32];
    std::snprintf(where, sizeof where, "(%d,%d) ", p.x, p.y);
    wrong.append(where).append(p.what).append(": ").append(Rgb(seen)).append(" instead of ").append(Rgb(p.colour));
  }
  return wrong;
}

std::string WaitForPreview(HWND form, const ExpectedPreview& expected) {
  std::string wrong;
  // Each try copies the screen afresh. The assignment inside the condition keeps the latest
  // mismatch, so a timeout reports what was last seen.
  WaitUntil([&] { return (wrong = PreviewMismatch(BoxOnScreen(form), expected)).empty(); }, kScreenPatience);
  return wrong;
}

// ---------------------------------------------------------------------------
// Choosing an entry

namespace {

// Polls CONDITION every millisecond or so: choices come one after another by
// the thousand in the soak test.
bool WaitBriefly(const std::function<bool()>& condition, DWORD timeout_ms = kPatience) {
  // The condition is tried at least once, even with a timeout of 0, and once more after time has
  // run out, so a thread that was held up does not miss a change made meanwhile.
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() - start >= timeout_ms) return condition();
    Sleep(1);
  }
}

std::vector<HWND> Boxes(const PickerWindow& parts) {
  // #32770 is the system's window class for dialogs, message boxes included. Limiting the search
  // to the form's process keeps out dialogs of other programs.
  DWORD process = 0;
  GetWindowThreadProcessId(parts.form, &process);
  return TopLevelWindows(process, L"#32770");
}

// Reads and closes every box of the program; their texts in order.
std::vector<std::wstring> CloseBoxes(const PickerWindow& parts) {
  std::vector<std::wstring> texts;
  for (HWND box : Boxes(parts)) {
    // A listed box may not be visible yet or may already be gone. It is waited for until either is
    // settled, and a vanished one is skipped without a failure.
    if (!WaitUntil([&] { return !IsWindow(box) || IsWindowVisible(box); })) continue;
    if (!IsWindow(box)) continue;
    const MessageBoxView view = ReadMessageBox(box);
    EXPECT_EQ(L"nuvelto", view.caption) << "a box that is not the program's error box";
    texts.push_back(view.text);
    if (!PressOk(box) || !WaitUntil([&] { return !IsWindow(box); }))
      ADD_FAILURE() << "the box \"" << Narrow(view.text) << "\" did not close";
  }
  return texts;
}

// FALSE asks for the update region without erasing the background, so looking does not disturb the
// painting being waited for.
bool UpdatePending(HWND form) { return GetUpdateRect(form, nullptr, FALSE) != FALSE; }

void CALLBACK HandlerReturned(HWND, UINT, ULONG_PTR returned, LRESULT) { *reinterpret_cast<bool*>(returned) = true; }

// Runs this thread's sent-message callbacks.
void RunCallbacks() {
  // The system calls HandlerReturned only while the sending thread retrieves messages. Without
  // this pumping the flag would stay false however long the handler had been finished.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace

int EntryIndex(HWND combo, const std::wstring& name) {
  const auto entries = ComboEntries(combo);
  const auto at = std::find(entries.begin(), entries.end(), name);
  EXPECT_NE(entries.end(), at) << Narrow(name) << " is not listed";
  return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
}

std::vector<std::wstring> Choice::Messages() const {
  std::vector<std::wstring> all = load_messages;
  all.insert(all.end(), paint_messages.begin(), paint_messages.end());
  return all;
}

// The two waits must stay in this order: a message answered before the painting would say nothing
// about boxes the painting opens. If the update region does not empty in time, the message is not
// sent.
bool Settle(const PickerWindow& parts) {
  // The painting is over once nothing of the form waits to be painted; a
  // box that it opens exists by the time the form answers a message, since
  // the box's own loop is what answers it.
  return WaitBriefly([&] { return !UpdatePending(parts.form); }) && SendAndWait(parts.form, WM_NULL);
}

Choice Choose(const PickerWindow& parts, int index) {
  Choice choice;
  // CB_SETCURSEL changes the selection without notifying the parent, so the notification has to be
  // sent separately below.
  if (!SendAndWait(parts.combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0)) {
    ADD_FAILURE() << "the combo box did not take CB_SETCURSEL";
    return choice;
  }
  // The notification as the combo box sends it, without waiting: an error
  // box may hold the handler up until it is closed. The handler's return is
  // queued to this thread the moment it happens, before the program can go
  // on to paint, so a box that opens while that has not come is the load's.
  // A handler that never returns would have its answer come later, into
  // this flag: it is only freed once the answer has come.
  bool* returned = new bool(false);
  if (!SendMessageCallbackW(parts.form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(parts.combo), CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(parts.combo), HandlerReturned,
                            reinterpret_cast<ULONG_PTR>(returned))) {
    // A send that failed brings no callback, so nothing else can still write to the flag.
    delete returned;
    ADD_FAILURE() << "could not send the change notification: error " << GetLastError();
    return choice;
  }
  WaitBriefly([&] {
    RunCallbacks();
    // With no box open, the flag decides alone. If a box is open and the flag turns true on the
    // second look, the box is left for the painting rounds below; otherwise it belongs to the load
    // and must be closed, or the handler could not go on.
    if (*returned || Boxes(parts).empty()) return *returned;
    RunCallbacks();  // the box may have opened after the handler returned
    if (*returned) return true;
    for (const auto& text : CloseBoxes(parts)) choice.load_messages.push_back(text);
    return false;
  });
  choice.handled = *returned;
  // Messages read so far are still returned, but the painting is not waited for while the handler
  // may be running.
  if (!choice.handled) return choice;
  delete returned;
  // Errors of the first painting come after the handler has returned.
  for (int round = 0; round < 8; ++round) {
    // Closing a box can let more painting happen and open another, so this repeats until a settled
    // program has no box. Eight rounds bound it for a painting that fails every time.
    if (!Settle(parts)) {
      ADD_FAILURE() << "the program did not settle after the choice";
      break;
    }
    const auto texts = CloseBoxes(parts);
    if (texts.empty()) break;
    choice.paint_messages.insert(choice.paint_messages.end(), texts.begin(), texts.end());
  }
  return choice;
}

Choice Choose(const PickerWindow& parts, const std::wstring& entry) {
  const int index = EntryIndex(parts.combo, entry);
  if (index < 0) return {};
  return Choose(parts, index);
}

std::vector<std::wstring> Repaint(const PickerWindow& parts) {
  std::vector<std::wstring> texts;
  // This only marks the window for painting; the program paints from its own message loop, which
  // is why the rounds below wait for it to settle.
  RedrawWindow(parts.form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  for (int round = 0; round < 8; ++round) {
    if (!Settle(parts)) {
      ADD_FAILURE() << "the program did not settle after the repaint";
      break;
    }
    const auto closed = CloseBoxes(parts);
    if (closed.empty()) break;
    texts.insert(texts.end(), closed.begin(), closed.end());
  }
  return texts;
}

// ---------------------------------------------------------------------------
// The program's texts

namespace {

std::wstring SystemDescription(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // On failure the length is 0 and the buffer may be null, so the text comes out empty and the
  // expectation below reports it.
  std::wstring text(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && wcschr(L" \t\r\n.", text.back())) text.pop_back();
  EXPECT_FALSE(text.empty()) << "the system has no text for error " << code;
  return text;
}

// The error box adds a full stop to a text that ends in a character above it.
std::wstring InErrorBox(std::wstring text) {
  // The comparison is by character code: a letter or the Japanese full stop lies above '.' and
  // gets one added, while ')' or '.' itself does not.
  if (!text.empty() && text.back() > L'.') text += L'.';
  return text;
}

}  // namespace

std::wstring OpenErrorText(const std::wstring& path, DWORD code) {
  return InErrorBox(L"ファイル \"" + path + L"\" は開けません。" + SystemDescription(code));
}

std::wstring SystemErrorText(DWORD code) {
  return InErrorBox(L"システムエラー。コード：" + std::to_wstring(code) + L".\r\n" + SystemDescription(code));
}

// It already ends in a full stop, which InErrorBox would leave unchanged.
std::wstring JpegErrorText(int message_number) { return L"JPEG エラー #" + std::to_wstring(message_number) + L"."; }

std::string Describe(const std::vector<std::wstring>& messages) {
  if (messages.empty()) return "no message";
  std::string text;
  for (const auto& m : messages) text += (text.empty() ? "\"" : ", \"") + Narrow(m) + "\"";
  return text;
}

ProcessMemory MemoryOf(DWORD process_id) {
  ProcessMemory memory;
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_id);
  if (!process) return memory;
  PROCESS_MEMORY_COUNTERS counters{};
  // The size must be filled in before the call, as it tells the system which form of the structure
  // is passed.
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
    memory.known = true;
    memory.pagefile = counters.PagefileUsage;
    memory.working_set = counters.WorkingSetSize;
  }
  CloseHandle(process);
  return memory;
}

// The registration is made before the file exists, as members are initialised ahead of the body.
// That is enough because the program is not run until Start.
PreviewTest::PreviewTest() : registered_(InPictureFolder(kNeutralEntry)) {
  WriteFileBytes(InPictureFolder(kNeutralEntry), BitmapFile(10, 8, Uniform(kNeutralGrey)));
}

void PreviewTest::Put(const std::wstring& name, const Bytes& bytes) { WriteFileBytes(InPictureFolder(name), bytes); }

// A failed assertion returns from here without stopping the calling test, so a caller that goes on
// must check for fatal failures first. The last wait makes sure later checks begin from a screen
// known to show grey.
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

// Needs a successful Start, which fills parts_. An unlisted entry comes back as not handled and
// stops at the first assertion.
void PreviewTest::Neutral() {
  const Choice choice = Choose(parts_, kNeutralEntry);
  ASSERT_TRUE(choice.handled);
  ASSERT_TRUE(choice.Messages().empty()) << Describe(choice.Messages());
  ASSERT_EQ("", WaitForPreview(parts_.form, NeutralShown()));
}

}  // namespace wine_test
