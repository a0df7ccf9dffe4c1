// The texts the program shows, as a case expects them, and the messages it
// showed, as failure texts print them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wine_test {

// The program's own message that the registered picture cannot be determined.
inline constexpr wchar_t kNoRegisteredPictureText[] = L"登録壁紙情報が得られません。=";

// The texts the program puts in its error box for load failures (with the
// full stop the box adds). The system's part is its description of the error
// code, without trailing blanks, line breaks and full stops.
std::wstring OpenErrorText(const std::wstring& path, DWORD code);
inline constexpr wchar_t kInvalidBitmapText[] = L"ビットマップイメージが不正です.";
inline constexpr wchar_t kReadErrorText[] = L"ストリームからの読み込みエラー.";
std::wstring SystemErrorText(DWORD code);
std::wstring JpegErrorText(int message_number);

// "no message", or the texts in quotes, for comparisons and failure texts.
std::string Describe(const std::vector<std::wstring>& messages);

}  // namespace wine_test
