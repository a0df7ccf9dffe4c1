/* A program that calls one function Windows XP x64 does not have
   (GetTickCount64, Vista and later), linked as the shipped program is: the
   import check must refuse it, naming that function. */
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  return (int)(GetTickCount64() & 1);
}
