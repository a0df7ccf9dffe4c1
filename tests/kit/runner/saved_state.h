// What a group may change, saved to disk before it starts and put back
// after it ends: the registry keys, the current desktop picture, the
// picture tree and the Windows folder's test entries. The state lives in
// %ProgramData%\nuvelto-tests\saved with a "pending" marker while a group
// runs, so that a runner cut off halfway puts it back at its next start.
#pragma once

#include <string>
#include <vector>

namespace runner {

// %ProgramData%\nuvelto-tests\saved.
std::wstring SavedFolder();

// Whether a cut-off run left its state to put back.
bool StatePending();

// Saves everything and sets the marker. MAKE_TREE: make a missing picture
// tree after recording it as missing (--force-fallback ownership). False,
// with ERROR, when it could not save: the group must not start then.
bool SaveState(bool make_tree, std::string& error);

// Puts back what SaveState saved and removes the marker. Gives what could
// not be put back, one line each (empty: all as it was).
std::vector<std::string> RestoreState();

}  // namespace runner
