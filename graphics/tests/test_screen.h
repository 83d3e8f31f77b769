#pragma once
// A 32-bit screen over a memory frame buffer with its contexts, as screen start-up would leave
// it, for the window, cursor and mouse tests.

#include <memory>
#include <ostream>

#include "graphics/image_context.h"
#include "graphics/screen.h"
#include "graphics/screen_context.h"
#include "graphics/testing/test_images.h"
#include "graphics/tests/screen_frame.h"

inline bool operator==(const GrRect& a, const GrRect& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline void PrintTo(const GrRect& r, std::ostream* out) {
  *out << "{" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << "}";
}

namespace grtest {

inline constexpr const Format& kScreen32 = kFormats[5];

class TestScreen {
 public:
  TestScreen(int width, int height) : frame(kScreen32, width, height) {
    grScreen.screenContextFactory = GrNewScreenContext<GrScreenContext32>;
    grScreen.imageContextFactory = GrImageContext32::create;
    GrRegion whole;
    whole.setRect(0, 0, width, height);
    grScreen.screenContext = grScreen.screenContextFactory(whole, 0, 0);
    grScreen.consoleActive = true;
  }
  ~TestScreen() {
    grScreen.screenContext.reset();
    grScreen.screenContextFactory = nullptr;
    grScreen.imageContextFactory = nullptr;
    grScreen.consoleActive = false;
  }
  TestScreen(const TestScreen&) = delete;
  TestScreen& operator=(const TestScreen&) = delete;

  uint32_t pixel(int x, int y) {
    const uint8_t* at = frame.pixel(x, y);
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16;
  }

  ScreenFrame frame;
};

}  // namespace grtest
