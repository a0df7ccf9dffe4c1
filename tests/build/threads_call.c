/* A program that starts a thread (imported), and looks up a timer call by
   its ANSI name and a thread-pool call by its UTF-16 name at run time,
   linked as the shipped program is: the one-thread check must refuse it,
   naming all three. */
#include <windows.h>

static DWORD WINAPI Nothing(LPVOID parameter) { return 0; }

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  static const wchar_t wideName[] = L"QueueUserWorkItem";
  HANDLE thread = CreateThread(NULL, 0, Nothing, NULL, 0, NULL);
  FARPROC timer = GetProcAddress(GetModuleHandleA("user32.dll"), "SetTimer");
  OutputDebugStringW(wideName);
  if (thread) CloseHandle(thread);
  return timer != NULL;
}
