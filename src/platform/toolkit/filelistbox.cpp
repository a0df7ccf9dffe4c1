#include "platform/toolkit/filelistbox.h"

#include <windows.h>

#include <vector>

#include "platform/system/directory.h"
#include "platform/system/errors.h"
#include "platform/system/file_listing.h"
#include "platform/system/handles.h"
#include "platform/toolkit/form.h"

namespace platform {
namespace {

// The file list puts up the hourglass once a name lands at this position.
constexpr LRESULT kHourglassPosition = 100;

std::vector<std::string> SplitMask(const std::string& mask) {
  std::vector<std::string> patterns;
  std::size_t from = 0;
  for (;;) {
    const std::size_t semicolon = mask.find(';', from);
    patterns.push_back(mask.substr(from, semicolon - from));
    if (semicolon == std::string::npos) return patterns;
    from = semicolon + 1;
  }
}

// Restores the cursor that was showing before the hourglass went up.
class HourglassCursor {
 public:
  void Show() {
    if (!shown_) previous_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    shown_ = true;
  }
  ~HourglassCursor() {
    if (shown_) SetCursor(previous_);
  }

 private:
  bool shown_ = false;
  HCURSOR previous_ = nullptr;
};

// Runs VISIT on each entry that PATTERN (relative to the current directory)
// finds, in the order the search finds them. No search fails the list:
// - nothing found (ERROR_FILE_NOT_FOUND; ERROR_PATH_NOT_FOUND for a
//   subfolder that went meanwhile) and the end of the search
//   (ERROR_NO_MORE_FILES) are no error: a pattern that matches nothing adds
//   nothing;
// - a search that the system refuses (a subfolder the user may not read,
//   ERROR_ACCESS_DENIED, or any other code) lists what it found before, if
//   anything, like a folder without more pictures: the folder was entered,
//   and one unreadable subfolder must not keep the pictures of the others
//   from the list. Only a folder that cannot be entered stops the read
//   (EnterDirectory raises then, with its code).
template <typename Visit>
void ForEachFound(const std::string& pattern, Visit visit) {
  WIN32_FIND_DATAA found;
  UniqueFind search(FindFirstFileA(pattern.c_str(), &found));
  if (!search) return;
  do {
    visit(found);
  } while (FindNextFileA(search.Get(), &found));
}

// The subfolders of the current directory whose pictures are listed, in the
// order the search finds them.
std::vector<std::string> SearchedSubfolders() {
  std::vector<std::string> subfolders;
  ForEachFound("*", [&](const WIN32_FIND_DATAA& found) {
    if (IsSearchedSubfolder(found.cFileName, found.dwFileAttributes)) subfolders.emplace_back(found.cFileName);
  });
  return subfolders;
}

// Adds every listed file that the search PATTERN (relative to the
// current directory) finds: under its own name, or as "SUBFOLDER\name".
void AddMatches(HWND list, const std::string& pattern, const std::string& subfolder, HourglassCursor& hourglass) {
  ForEachFound(pattern, [&](const WIN32_FIND_DATAA& found) {
    if (!IsListedFile(found.dwFileAttributes)) return;
    const std::string name =
        subfolder.empty() ? std::string(found.cFileName) : SubfolderEntry(subfolder, found.cFileName);
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (at == LB_ERR || at == LB_ERRSPACE) throw EOutOfResources();
    if (at == kHourglassPosition) hourglass.Show();
  });
}

}  // namespace

TFileListBox::TFileListBox(TForm& form, Bounds bounds, int tabOrder, int itemHeight)
    : TWinControl(form, bounds, tabOrder, false), itemHeight_(itemHeight), directory_(CurrentDirectory()) {
  // Never shown: it only enumerates the folder, in the order of a sorted list.
  // It keeps the height it is given rather than a whole number of lines.
  CreateHandle(L"LISTBOX", L"", LBS_SORT | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
               bounds.height);
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, form_.Scaled(itemHeight_));
}

void TFileListBox::DpiChanged() {
  TWinControl::DpiChanged();  // a new font sets the line height from the font
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, form_.Scaled(itemHeight_));
}

void TFileListBox::SetMask(const std::string& mask) {
  mask_ = mask;
  stale_ = true;
}

void TFileListBox::SetSubfolders(bool subfolders) {
  subfolders_ = subfolders;
  stale_ = true;
}

void TFileListBox::SetDirectory(const std::string& folder) {
  EnterDirectory(folder);
  directory_ = CurrentDirectory();
  stale_ = true;
}

int TFileListBox::Count() {
  if (stale_) ReadFileNames();
  return static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0));
}

std::string TFileListBox::Item(int index) {
  if (stale_) ReadFileNames();
  const LRESULT length = SendMessageA(Handle(), LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied =
      SendMessageA(Handle(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
  return text;
}

void TFileListBox::ReadFileNames() {
  EnterDirectory(directory_);
  SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
  HourglassCursor hourglass;
  const std::vector<std::string> patterns = SplitMask(mask_);
  for (const std::string& pattern : patterns) AddMatches(Handle(), pattern, {}, hourglass);
  if (subfolders_) {
    for (const std::string& subfolder : SearchedSubfolders()) {
      for (const std::string& pattern : patterns) {
        AddMatches(Handle(), SubfolderEntry(subfolder, pattern), subfolder, hourglass);
      }
    }
  }
  stale_ = false;
}

}  // namespace platform
