/*
 * Checks the Windows Sandbox configuration built from two host folders, and the XML escaping it
 * relies on. The expected pieces are searched for with their line breaks and indents, so a change
 * of layout fails here too.
 */
#include "runner/sandbox_config.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(KitSandboxConfig, MapsTheKitReadOnlyAndTheResultsWritableAndStartsTheKit) {
  // The folder names hold an ampersand, angle brackets and apostrophes, all of which a Windows
  // path may contain.
  const std::string wsb = SandboxConfiguration("D:\\kits\\a&b <new>", "D:\\kits\\results 'x'");
  EXPECT_NE(wsb.find("<HostFolder>D:\\kits\\a&amp;b &lt;new&gt;</HostFolder>\r\n"
                     "      <SandboxFolder>C:\\nuvelto-tests</SandboxFolder>\r\n"
                     "      <ReadOnly>true</ReadOnly>"),
            std::string::npos)
      << wsb;
  EXPECT_NE(wsb.find("<HostFolder>D:\\kits\\results &apos;x&apos;</HostFolder>\r\n"
                     "      <SandboxFolder>C:\\nuvelto-results</SandboxFolder>\r\n"
                     "      <ReadOnly>false</ReadOnly>"),
            std::string::npos)
      << wsb;
  EXPECT_NE(wsb.find("<LogonCommand>\r\n    <Command>cmd.exe /c C:\\nuvelto-tests\\run-tests.cmd --results "
                     "C:\\nuvelto-results</Command>"),
            std::string::npos)
      << wsb;
  // The raw ampersand must appear nowhere, not just be escaped in the one place checked above.
  EXPECT_EQ(wsb.find("a&b"), std::string::npos);
  EXPECT_EQ(wsb.compare(0, 15, "<Configuration>"), 0);
}

TEST(KitSandboxConfig, EscapesEveryMarkupCharacter) {
  // The last three bytes are one UTF-8 character and pass through unchanged.
  EXPECT_EQ(XmlEscaped("a&b<c>d\"e'f\xE5\xA3\x81"), "a&amp;b&lt;c&gt;d&quot;e&apos;f\xE5\xA3\x81");
}

}  // namespace
}  // namespace runner
