/*
 * Builds the message texts that a case compares with what the program showed. The system's part is
 * fetched from Windows at run time, so the expectation follows the language of the system the
 * tests run on.
 */
#include "support/program_texts.h"

#include <gtest/gtest.h>

#include "platform/system/handles.h"
#include "window_reader/report_text.h"

namespace wine_test {

// Reading the program's windows from outside: the shared window reader.
using namespace window_reader;

namespace {

std::wstring SystemDescription(DWORD code) {
  wchar_t* buffer = nullptr;
  // No arguments are passed for placeholders such as %1, so they are left in the text as they are.
  // On failure the buffer stays null and the length is 0, which the check below reports.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  const platform::UniqueLocalMemory allocated(buffer);
  std::wstring text(buffer ? buffer : L"", length);
  while (!text.empty() && wcschr(L" \t\r\n.", text.back())) text.pop_back();
  EXPECT_FALSE(text.empty()) << "the system has no text for error " << code;
  return text;
}

// The error box adds a full stop to a text that ends in a character above it.
std::wstring InErrorBox(std::wstring text) {
  // A final letter or kana gets the full stop; a closing parenthesis, whose code is below that of
  // '.', does not.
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

std::wstring JpegErrorText(int message_number) { return L"JPEG エラー #" + std::to_wstring(message_number) + L"."; }

std::string Describe(const std::vector<std::wstring>& messages) {
  if (messages.empty()) return "no message";
  std::string text;
  for (const auto& m : messages) text += (text.empty() ? "\"" : ", \"") + Narrow(m) + "\"";
  return text;
}

}  // namespace wine_test
