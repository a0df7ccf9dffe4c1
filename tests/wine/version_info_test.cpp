// What the program file says about itself: version information and icon.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_paths.h"

#include "window_reader/owners.h"

namespace wine_test {
namespace {

// Empty when the program has no version resource or reading it fails.
std::vector<BYTE> VersionBlock() {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(ProgramUnderTest().c_str(), &ignored);
  std::vector<BYTE> block(size);
  if (size == 0 || !GetFileVersionInfoW(ProgramUnderTest().c_str(), 0, size, block.data())) block.clear();
  return block;
}

TEST(VersionInfo, VersionOneTwoInTheFixedPartAndAJapaneseStringTable) {
  // VerQueryValue gives pointers into this block, so it must stay alive and unresized while they
  // are in use.
  std::vector<BYTE> block = VersionBlock();
  ASSERT_FALSE(block.empty()) << "no version information in the program";

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // MAKELONG takes the low word first: 2 low and 1 high make 0x00010002, version 1.2. The zero in
  // the low half completes 1.2.0.0.
  EXPECT_EQ(MAKELONG(2, 1), fixed->dwFileVersionMS);
  EXPECT_EQ(0u, fixed->dwFileVersionLS);
  EXPECT_EQ(MAKELONG(2, 1), fixed->dwProductVersionMS);
  EXPECT_EQ(0u, fixed->dwProductVersionLS);
  EXPECT_EQ(static_cast<DWORD>(VFT_APP), fixed->dwFileType);
  EXPECT_EQ(static_cast<DWORD>(VOS__WINDOWS32), fixed->dwFileOS);

  struct Translation {
    WORD language, code_page;
  }* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  // The length here is in bytes: 4 for one pair of WORDs, so a second translation would give 8.
  ASSERT_EQ(sizeof(Translation), length) << "one translation entry";
  EXPECT_EQ(0x0411, translation->language);
  EXPECT_EQ(932, translation->code_page);

  const struct {
    const wchar_t* name;
    const wchar_t* value;
  } strings[] = {
      {L"FileVersion", L"1.2.0.0"}, {L"ProductVersion", L"1.2.0.0"}, {L"CompanyName", L""},
      {L"FileDescription", L""},    {L"InternalName", L""},          {L"LegalTrademarks", L""},
      {L"OriginalFilename", L""},   {L"ProductName", L""},
  };
  for (const auto& entry : strings) {
    wchar_t* value = nullptr;
    // The table's name is the translation pair in hexadecimal: language 0411, then code page 03A4,
    // which is 932.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041103A4\\") + entry.name;
    ASSERT_TRUE(VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        << "missing field " << testing::PrintToString(std::wstring(entry.name));
    EXPECT_EQ(std::wstring(entry.value), std::wstring(value, length ? length - 1 : 0));
  }
}

TEST(VersionInfo, IconIs32By32With16Colours) {
  // Loaded as data, the program's resources can be read without running its code. The module must
  // outlive the pointers below, which lead into its mapping.
  const window_reader::UniqueModule program(
      LoadLibraryExW(ProgramUnderTest().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(program);
  const HRSRC group = FindResourceW(program.Get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  ASSERT_TRUE(group) << "no icon group 1";
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(program.Get(), group)));
  ASSERT_TRUE(data);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries.
  const WORD count = *reinterpret_cast<const WORD*>(data + 4);
  ASSERT_EQ(1, count);
  // The header is three WORDs, so the first entry starts at byte 6. Within it the bit count is the
  // WORD at offset 6, after four single bytes and the WORD for the planes.
  const BYTE* entry = data + 6;
  EXPECT_EQ(32, entry[0]);                                  // width
  EXPECT_EQ(32, entry[1]);                                  // height
  EXPECT_EQ(16, entry[2]);                                  // colours
  EXPECT_EQ(4, *reinterpret_cast<const WORD*>(entry + 6));  // bits per pixel
}

}  // namespace
}  // namespace wine_test
