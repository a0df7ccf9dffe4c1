/*
 * Builds the .wsb text as one string with CRLF line ends. The lambda writes one mapping for each
 * of the two folders and escapes only the host path, since the sandbox paths are constants without
 * special characters.
 */
#include "runner/sandbox_config.h"

namespace runner {

// Reads the input once and writes to a separate string, so an ampersand it adds is not escaped
// again: R&D<1 gives R&amp;D&lt;1. UTF-8 bytes above ASCII pass unchanged.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string SandboxConfiguration(const std::string& kit_folder, const std::string& results_folder) {
  const auto mapped = [](const std::string& host, const char* sandbox, bool read_only) {
    return std::string("    <MappedFolder>\r\n      <HostFolder>") + XmlEscaped(host) +
           "</HostFolder>\r\n      <SandboxFolder>" + sandbox + "</SandboxFolder>\r\n      <ReadOnly>" +
           (read_only ? "true" : "false") + "</ReadOnly>\r\n    </MappedFolder>\r\n";
  };
  // The command line has no quotes, so both sandbox paths must stay free of spaces.
  return std::string("<Configuration>\r\n  <MappedFolders>\r\n") + mapped(kit_folder, kSandboxKitFolder, true) +
         mapped(results_folder, kSandboxResultsFolder, false) +
         "  </MappedFolders>\r\n  <LogonCommand>\r\n    <Command>cmd.exe /c " + kSandboxKitFolder +
         "\\run-tests.cmd --results " + kSandboxResultsFolder + "</Command>\r\n  </LogonCommand>\r\n" +
         "</Configuration>\r\n";
}

}  // namespace runner
