// The platform's errors keep the code that the system gave at the failing
// call, beside a message that stays the one the user sees.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "catalogue/registered_picture.h"
#include "platform/loading/whole_file.h"
#include "platform/system/encoding.h"
#include "platform/system/errors.h"
#include "platform/system/handles.h"
#include "support/ansi_text.h"
#include "support/folders.h"
#include "support/registry_values.h"

namespace wine_test {
namespace {

// A folder of its own under the temporary folder, with one small file.
class ErrorCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TemporaryFolder() + L"nuvelto-error-codes";
    RemoveTree(folder_);
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr)) << GetLastError();
    file_ = folder_ + L"\\picture.bmp";
    const platform::UniqueFile file(
        CreateFileW(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), "BM", 2, &written, nullptr));
  }
  void TearDown() override { RemoveTree(folder_); }

  std::wstring folder_, file_;
};

TEST_F(ErrorCodes, APictureFileThatCannotBeOpenedKeepsCreateFilesCode) {
  // Held open for writing, which the picture file does not share.
  const platform::UniqueFile writer(CreateFileW(file_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(writer) << GetLastError();
  const struct {
    const char* label;
    std::wstring path;
    unsigned long code;
  } cases[] = {
      {"no such file", folder_ + L"\\missing.bmp", ERROR_FILE_NOT_FOUND},
      {"no such folder", folder_ + L"\\missing\\picture.bmp", ERROR_PATH_NOT_FOUND},
      {"a folder", folder_, ERROR_ACCESS_DENIED},
      {"a file open for writing", file_, ERROR_SHARING_VIOLATION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = ToAnsi(c.path);
    try {
      platform::PictureFile opened(path);
      ADD_FAILURE() << "opened";
    } catch (const platform::EFOpenError& error) {
      EXPECT_EQ(c.code, error.ErrorCode());
      // The user's message names the file, as before.
      const std::string head = "ファイル \"" + platform::AnsiToUtf8(path) + "\" は開けません。";
      EXPECT_EQ(head, error.Message().substr(0, head.size()));
    }
  }
}

TEST_F(ErrorCodes, AFailedMoveInAPictureFileKeepsItsCode) {
  platform::PictureFile opened(ToAnsi(file_));
  try {
    // A position that the system takes as negative.
    opened.Seek(std::uint64_t{1} << 63);
    ADD_FAILURE() << "moved";
  } catch (const platform::EReadError& error) {
    EXPECT_EQ(static_cast<unsigned long>(ERROR_NEGATIVE_SEEK), error.ErrorCode());
    EXPECT_EQ("ストリームからの読み込みエラー", error.Message());
  }
}

TEST(ErrorCodesOfTheRegistry, AWallPaperValueOfAnotherTypeKeepsTheCodeOfTheRead) {
  RegisteredWallPaper registered(WallPaperValue::Bytes(REG_DWORD, std::string("\x01\x00\x00\x00", 4)));
  try {
    catalogue::ReadDesktopPicturePath();
    ADD_FAILURE() << "read";
  } catch (const platform::ERegistryException& error) {
    EXPECT_EQ(static_cast<unsigned long>(ERROR_UNSUPPORTED_TYPE), error.ErrorCode());
    EXPECT_EQ("'WallPaper' のデータ型が不正です", error.Message());
  }
}

}  // namespace
}  // namespace wine_test
