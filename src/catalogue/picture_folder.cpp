// The picture folder and its list, the first steps of the window's creation.
#include "catalogue/match.h"
#include "catalogue/picture_folder_rules.h"
#include "platform/system.h"
#include "shell/form1.h"

int TForm1::GetOsMajorVersion() { return platform::OsMajorVersion(); }

void TForm1::ListPictureFolder() {
  const auto buffer = platform::WindowsDirectoryBuffer();
  PictureFolder = catalogue::TakeUpToFirstZero(buffer.data(), buffer.size());
  const catalogue::PictureSource source = catalogue::PictureSourceFor(PictureFolder, GetOsMajorVersion());
  FileListBox1.SetMask(source.mask);
  FileListBox1.SetSubfolders(source.subfolders);
  PictureFolder = source.folder;
  FileListBox1.SetDirectory(PictureFolder);
}

int TForm1::CopyEntriesToComboBox(const catalogue::RegisteredName& registered) {
  ComboBox1.Clear();
  int matchedIndex = -1;
  // Both lists sort alike, so names copied in order keep their indexes.
  const int count = FileListBox1.Count();
  for (int i = 0; i < count; ++i) {
    const std::string name = FileListBox1.Item(i);
    ComboBox1.Add(name);
    if (catalogue::EntryMatchesRegisteredName(name, registered, platform::IsAnsiLeadByte)) matchedIndex = i;  // the last match wins
  }
  return matchedIndex;
}
