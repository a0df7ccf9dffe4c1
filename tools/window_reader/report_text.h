// What the readers found, as text for reports and the console: failure
// messages of the tests, the probe's errors.
#pragma once

#include <windows.h>

#include <string>

namespace window_reader {

// A colour as 0x00BBGGRR.
std::string Hex(COLORREF colour);
// A rectangle as (left,top widthxheight).
std::string RectText(const RECT& rect);

// UTF-8, for reports and the console.
std::string Narrow(const std::wstring& text);

}  // namespace window_reader
