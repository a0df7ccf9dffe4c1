// Where the test programs find what they test, found at run time so that one
// build runs from any folder: from the build tree, and from the kit unpacked
// anywhere on a Windows.
#pragma once

#include <string>

namespace wine_test {

// The program under test: nuvelto.exe beside this test program.
const std::wstring& ProgramUnderTest();

// The folder of the public BMP conformance suite (subfolders g, q, b, x):
// "bmpsuite" beside this test program, or beside its folder (the kit keeps
// one copy for both architectures). Empty when neither is there.
std::wstring BitmapSuiteFolder();

// Whether this process runs under Wine rather than on Windows itself.
bool RunningUnderWine();

}  // namespace wine_test
