// A rectangle in pixels: where a control sits on its form's client area, or
// where a picture is drawn on a device context.
#pragma once

namespace platform {

struct Bounds {
  int left, top, width, height;
};

}  // namespace platform
