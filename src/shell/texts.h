// The program's own texts: its title, the picker window's caption, font and
// button captions, and its one message. UTF-8, like the platform's texts; the
// window layer shows them through the wide calls.
#pragma once

namespace shell::texts {

inline constexpr char kApplicationTitle[] = "nuvelto";
inline constexpr char kFormCaption[] = "nuvelto   V1.2 2008.4";

inline constexpr char kButton1Caption[] = "一時変更";
inline constexpr char kButton2Caption[] = "恒久変更";
inline constexpr char kButton3Caption[] = "戻る";

inline constexpr char kFontName[] = "ＭＳ Ｐゴシック";

// When the registered desktop picture matches no entry.
inline constexpr char kNoRegisteredPicture[] = "登録壁紙情報が得られません。=";

}  // namespace shell::texts
