// Program entry: the application object, its title, the picker window, and
// the event loop until the window closes.
#include <windows.h>

#include "platform/system/texts.h"
#include "platform/toolkit/application.h"
#include "shell/form1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  platform::TApplication application;
  application.SetTitle(texts::kApplicationTitle);
  application.Initialize();
  TForm1* Form1 = nullptr;
  application.CreateForm(Form1);
  application.Run();
  return 0;
}
