// For the kit's own tests only: changes such as a group leaves when it dies
// halfway, before any fixture could put them back, so that a test can show
// the runner putting them back.
#pragma once

namespace wine_test {

// The switch, given as --kit-test-abandon=fail or --kit-test-abandon=hang.
inline constexpr wchar_t kAbandonSwitch[] = L"--kit-test-abandon=";

// Makes the changes: a picture in the picture folder (made with its folders
// when missing) and one in the Windows folder, the stored desktop picture
// and the current one set to it, and a value under the tests' own key. Then
// returns 1 for "fail", or never returns for "hang". Returns -1, changing
// nothing, for anything else.
int AbandonChanges(const wchar_t* how);

}  // namespace wine_test
