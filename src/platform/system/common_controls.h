// The system's own controls. The program's manifest asks for version 6 of
// the common controls, which draws buttons, lists and boxes in the theme of
// the system. The classes of version 6 live in comctl32.dll of the system's
// side-by-side store, under the names that the manifest redirects "Button",
// "ComboBox" and the others to.
#pragma once

namespace platform {

// What LoadCommonControls found.
enum class CommonControls {
  // The manifest redirects comctl32.dll, and the redirected module is
  // loaded, its standard classes registered.
  kVersion6,
  // Nothing redirects comctl32.dll (no manifest, or a system that reads
  // none): the system's classic controls, which user32 registers.
  kClassic,
  // The manifest redirects comctl32.dll, but the module could not be loaded.
  kNotLoaded,
};

// Loads version 6 of the common controls from where the process's
// activation context redirects comctl32.dll, the side-by-side store, and
// registers its standard classes. Never loads comctl32.dll when nothing
// redirects it: the loader would then look for it beside the program first,
// since it is no KnownDLL. Windows XP creates no redirected window of a class
// whose module the process has not loaded, so this runs before the first
// window is created.
CommonControls LoadCommonControls() noexcept;

}  // namespace platform
