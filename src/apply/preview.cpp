// The preview handler: the selected entry's picture file into the preview box.
#include "catalogue/entry_path.h"
#include "shell/form1.h"

void TForm1::ComboBox1Change() {
  const int index = ComboBox1.ItemIndex();
  if (index < 0) return;  // no entry selected: the box keeps its picture
  // Read anew on every change, also for the entry already shown. An error
  // passes on and leaves the previous picture in the box.
  Image1.LoadFromFile(catalogue::EntryPath(PictureFolder, ComboBox1.Item(index)));
}
