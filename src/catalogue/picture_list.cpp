#include "catalogue/picture_list.h"

#include "platform/system/windows_info.h"

namespace catalogue {

PictureSource SystemPictureSource(int majorVersion) {
  const auto buffer = platform::WindowsDirectoryBuffer();
  return PictureSourceFor(TakeUpToFirstZero(buffer.data(), buffer.size()), majorVersion);
}

void ListPictureFolder(platform::TFileListBox& list, const PictureSource& source) {
  list.SetMask(source.mask);
  list.SetSubfolders(source.subfolders);
  list.SetDirectory(source.folder);
}

int CopyEntries(platform::TFileListBox& list, platform::TComboBox& combo, const RegisteredName& registered) {
  combo.Clear();
  LastMatchingEntry matched(registered, platform::IsAnsiLeadByte);
  const int count = list.Count();  // read once; the names are read here at the latest
  for (int i = 0; i < count; ++i) {
    const std::string name = list.Item(i);
    combo.Add(name);
    matched.Add(name);
  }
  return matched.Index();
}

}  // namespace catalogue
