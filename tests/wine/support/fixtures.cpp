#include "support/fixtures.h"

#include <gtest/gtest.h>

#include "support/ansi_text.h"
#include "support/file_bytes.h"
#include "support/folders.h"
#include "support/picture_files.h"
#include "window_reader/report_text.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

// The colour of the pictures AddFile makes: whatever reads a listed file
// finds a picture, not an empty file.
constexpr COLORREF kFileColour = RGB(0xE0, 0x80, 0x20);

// Sets ATTRIBUTES (none when 0) and checks that they stuck.
void SetAttributes(const std::wstring& path, DWORD attributes) {
  if (attributes == 0) return;
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), attributes)) << Narrow(path) << ": error " << GetLastError();
  ASSERT_EQ(attributes, GetFileAttributesW(path.c_str()) & attributes)
      << "the attributes did not stick on " << Narrow(path);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

PictureFiles::PictureFiles(Wallpaper wallpaper) {
  if (wallpaper == Wallpaper::kUntouched) return;
  // Left over by a case that could not clean up: start from Wine's own state.
  RemoveTree(WebFolder());
  EXPECT_FALSE(Exists(WebFolder())) << "could not remove " << Narrow(WebFolder());
  if (wallpaper == Wallpaper::kAbsentNoWeb) return;
  AddFolder(WindowsFolder(), L"Web");
  if (wallpaper == Wallpaper::kPresent) AddFolder(WebFolder(), L"Wallpaper");
}

PictureFiles::~PictureFiles() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
    const DWORD attributes = GetFileAttributesW(it->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) continue;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(*it);
    } else {
      SetFileAttributesW(it->c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(it->c_str());
    }
    EXPECT_FALSE(Exists(*it)) << "could not remove " << Narrow(*it);
  }
}

void PictureFiles::AddFile(const std::wstring& folder, const std::wstring& name, DWORD attributes, int width,
                           int height) {
  const std::wstring path = folder + L"\\" + name;
  ASSERT_NO_FATAL_FAILURE(Write(path, BitmapFile(width, height, Uniform(kFileColour))));
  ASSERT_NO_FATAL_FAILURE(SetAttributes(path, attributes));
}

void PictureFiles::AddBitmap(const std::string& folder, const std::string& name, COLORREF colour, int width,
                             int height) {
  Write(FromAnsi(folder + "\\" + name), BitmapFile(width, height, Uniform(colour)));
}

void PictureFiles::AddGarbage(const std::string& folder, const std::string& name) {
  static constexpr char kText[] = "not a picture, only text\r\n";
  Write(FromAnsi(folder + "\\" + name), Bytes(kText, kText + sizeof kText - 1));
}

void PictureFiles::Write(const std::wstring& path, const Bytes& bytes) {
  ASSERT_FALSE(Exists(path)) << Narrow(path) << " is there already";
  made_.push_back(path);
  WriteFileBytes(path, bytes);
}

void PictureFiles::AddFolder(const std::wstring& folder, const std::wstring& name, DWORD attributes) {
  const std::wstring path = folder + L"\\" + name;
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr))
      << "could not create " << Narrow(path) << ": error " << GetLastError();
  made_.push_back(path);
  ASSERT_NO_FATAL_FAILURE(SetAttributes(path, attributes));
}

}  // namespace wine_test
