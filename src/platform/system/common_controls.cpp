#include "platform/system/common_controls.h"

#include <windows.h>

#include <commctrl.h>

namespace platform {
namespace {

constexpr wchar_t kCommonControlsDll[] = L"comctl32.dll";

using InitCommonControlsExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// Whether the process's activation context redirects comctl32.dll: the
// manifest's dependency on the common controls, resolved by the system to
// its side-by-side store.
bool Redirected() {
  ACTCTX_SECTION_KEYED_DATA data{};
  data.cbSize = sizeof data;
  return FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, kCommonControlsDll, &data) !=
         FALSE;
}

}  // namespace

CommonControls LoadCommonControls() noexcept {
  if (!Redirected()) return CommonControls::kClassic;
  // Loaded by bare name, so that the redirection applies: a full path would
  // bypass it. With the name redirected, the loader takes the store's module
  // and never searches the program's folder. The module stays loaded for
  // the life of the process.
  const HMODULE module = LoadLibraryW(kCommonControlsDll);
  if (!module) return CommonControls::kNotLoaded;
  const auto initialize = reinterpret_cast<InitCommonControlsExFunction>(
      reinterpret_cast<void*>(GetProcAddress(module, "InitCommonControlsEx")));
  if (initialize) {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_STANDARD_CLASSES;
    initialize(&classes);
  }
  return CommonControls::kVersion6;
}

}  // namespace platform
