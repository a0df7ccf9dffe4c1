// The Windows Sandbox configuration (.wsb) that runs the kit inside a
// sandbox: the kit's folder mapped read-only, the results folder writable,
// and run-tests.cmd started at logon.
#pragma once

#include <string>

namespace runner {

// Where the sandbox sees the two folders.
inline constexpr char kSandboxKitFolder[] = "C:\\nuvelto-tests";
inline constexpr char kSandboxResultsFolder[] = "C:\\nuvelto-results";

// The .wsb text (UTF-8) for the kit in KIT_FOLDER and the results in
// RESULTS_FOLDER, both absolute host paths.
std::string SandboxConfiguration(const std::string& kit_folder, const std::string& results_folder);

// TEXT with & < > " ' written as references, for element text and
// attribute values alike.
std::string XmlEscaped(const std::string& text);

}  // namespace runner
