// The picture folder and its list, the first steps of the window's creation.
#include "catalogue/picture_folder_rules.h"
#include "platform/system.h"
#include "shell/form1.h"

int TForm1::GetOsMajorVersion() { return platform::OsMajorVersion(); }

void TForm1::ListPictureFolder() {
  const auto buffer = platform::WindowsDirectoryBuffer();
  PictureFolder = catalogue::TakeUpToFirstZero(buffer.data(), buffer.size());
  const catalogue::PictureSource source = catalogue::PictureSourceFor(PictureFolder, GetOsMajorVersion());
  FileListBox1.SetMask(source.mask);
  PictureFolder = source.folder;
  FileListBox1.SetDirectory(PictureFolder);
}

void TForm1::CopyEntriesToComboBox() {
  ComboBox1.Clear();
  const int count = FileListBox1.Count();
  for (int i = 0; i < count; ++i) ComboBox1.Add(FileListBox1.Item(i));
}
