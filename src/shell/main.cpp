// Program entry: the application object, its title, the picker window, and
// the event loop until the window closes. A window that the system does not
// create ends the program at once: the error box says why, and the exit code
// is 1.
#include <windows.h>

#include "platform/toolkit/application.h"
#include "shell/form1.h"
#include "shell/texts.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  platform::TApplication application;
  return application.Execute([&application] {
    application.SetTitle(shell::texts::kApplicationTitle);
    application.Initialize();
    TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
  });
}
