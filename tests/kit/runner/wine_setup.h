// What a Windows has and a fresh Wine prefix lacks, applied from inside
// before the first group (Wine reads some of it when a process starts):
// frames drawn by Wine itself (no window manager), Wine's own fonts for
// the caption buttons, and the Japanese UI font's name mapped to the
// installed one. Left in place after the run: a Wine prefix is thrown away.
#pragma once

#include <string>
#include <vector>

namespace runner {

// One line per value: what was set, or why it could not be.
std::vector<std::string> ApplyWineSetup();

}  // namespace runner
