/*
 * Builds small picture files in memory and puts them on disk for one test case. The two Add
 * methods prepare the bytes and hand them to Write, which creates the file and notes its path in
 * made_. The destructor walks that list backwards and deletes what it names, so the program must
 * have let go of the files by then.
 */
#include "support/painted_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace wine_test {
namespace {

std::vector<BYTE> SolidBitmap(int width, int height, COLORREF colour) {
  // Bitmap rows are padded to a multiple of four bytes: width 5 needs 15 bytes and gets (15 + 3) /
  // 4 * 4 = 16.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t pixels = row * static_cast<std::size_t>(height);
  std::vector<BYTE> bytes(14 + 40 + pixels, 0);
  auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<std::uint32_t>(bytes.size()), 4);
  put(10, 14 + 40, 4);
  put(14, 40, 4);  // BITMAPINFOHEADER
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);   // planes
  put(28, 24, 2);  // bits per pixel
  put(34, static_cast<std::uint32_t>(pixels), 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + row * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * 3;
      bytes[at] = GetBValue(colour);
      bytes[at + 1] = GetGValue(colour);
      bytes[at + 2] = GetRValue(colour);
    }
  }
  return bytes;
}

}  // namespace

PaintedPictures::~PaintedPictures() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    // DeleteFileA refuses a read-only file, so the attributes are reset first.
    SetFileAttributesA(it->c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileA(it->c_str())) << "could not remove " << *it << ": error " << GetLastError();
  }
}

void PaintedPictures::AddBitmap(const std::string& folder, const std::string& name, COLORREF colour, int width,
                                int height) {
  Write(folder + "\\" + name, SolidBitmap(width, height, colour));
}

void PaintedPictures::AddGarbage(const std::string& folder, const std::string& name) {
  static constexpr char kText[] = "not a picture, only text\r\n";
  // The - 1 keeps the string's terminating zero out of the file.
  Write(folder + "\\" + name, std::vector<BYTE>(kText, kText + sizeof kText - 1));
}

void PaintedPictures::Write(const std::string& path, const std::vector<BYTE>& bytes) {
  // CREATE_NEW fails on an existing path, so a file made elsewhere is neither overwritten nor
  // later deleted.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, file) << "could not create " << path << ": error " << GetLastError();
  // Noted before the write, so that a file left incomplete is removed too.
  made_.push_back(path);
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_TRUE(ok && written == bytes.size()) << "could not write " << path;
}

}  // namespace wine_test
