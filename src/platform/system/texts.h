// The texts that the platform shows: its error messages and the message
// dialog's button (the program's own captions and message are the shell's,
// shell/texts.h). Sources are UTF-8; the window layer converts to UTF-16 for
// display, so the Japanese texts read the same whatever the system's ANSI
// code page is.
#pragma once

namespace texts {

inline constexpr char kMessageDialogOk[] = "OK";

// Input/output errors by operating-system error code.
inline constexpr char kInOutFileNotFound[] = "ファイルが見つかりません";              // 2
inline constexpr char kInOutPathNotFound[] = "ファイル名の指定が間違っています";      // 3
inline constexpr char kInOutTooManyOpenFiles[] = "オープンしたファイルが多すぎます";  // 4
inline constexpr char kInOutAccessDenied[] = "ファイルへのアクセスが拒否されました";  // 5
inline constexpr char kInOutReadBeyondEnd[] = "ファイルの末尾以降を読み込みました";   // 100
inline constexpr char kInOutDiskFull[] = "ディスクがいっぱいです";                    // 101
inline constexpr char kInOutNotNumeric[] = "入力値が数値ではありません";              // 106
inline constexpr char kInOutOther[] = "I/O エラー (%d)";

inline constexpr char kCannotInsertLine[] = "行を挿入できません";

inline constexpr char kRegistryReadFailed[] = "'%s' の取得に失敗しました";
inline constexpr char kRegistryBadType[] = "'%s' のデータ型が不正です";

// Errors of the runtime itself, shown in the error box like any other.
inline constexpr char kOutOfMemory[] = "メモリが不足しています";
inline constexpr char kUnexpectedError[] = "予期しないエラーが発生しました";
// A window that the system did not create and gave no error code for.
inline constexpr char kWindowNotCreated[] = "システムエラー。ウィンドウを作成できません";

// Pictures in the preview box.
inline constexpr char kUnknownExtension[] = "拡張子 .%s の画像形式は処理できません";
inline constexpr char kCannotOpenFile[] = "ファイル \"%s\" は開けません。%s";
inline constexpr char kInvalidBitmap[] = "ビットマップイメージが不正です";
inline constexpr char kSystemError[] = "システムエラー。コード：%d.\r\n%s";
inline constexpr char kStreamReadError[] = "ストリームからの読み込みエラー";
inline constexpr char kJpegError[] = "JPEG エラー #%d";
inline constexpr char kPictureTooLarge[] = "画像が大きすぎて表示できません: %s";
// What kPictureTooLarge names: a file's size in bytes ("<n> バイト"), or a
// picture's width and height ("<w> × <h>").
inline constexpr char kByteUnit[] = " バイト";
inline constexpr char kSizeSeparator[] = " × ";
inline constexpr char kInvalidIcon[] = "アイコンイメージが不正です";
inline constexpr char kInvalidMetafile[] = "メタファイルが不正です";

}  // namespace texts
