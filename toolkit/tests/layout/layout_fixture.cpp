#include "toolkit/tests/layout/layout_fixture.h"

#include <algorithm>
#include <memory>

#include "graphics/input_event.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "graphics/testing/test_images.h"
#include "graphics/window.h"

namespace layouttest {

SizedChild::SizedChild(FXWindow* parent, uint32_t hints, int32_t defaultWidth,
                       int32_t defaultHeight)
    : FXWindow(parent, hints, 0, 0, 0, 0),
      defaultWidth(defaultWidth),
      defaultHeight(defaultHeight) {
  flags |= FlagShown;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(" << rect.x << ", " << rect.y << ", " << rect.w << ", " << rect.h << ")";
}

Rect rectOf(const FXWindow* window) {
  return {window->getX(), window->getY(), window->getWidth(), window->getHeight()};
}

}  // namespace layouttest

namespace layouttest {

int countExposes(const FXWindow* window) {
  int count = 0;
  GrInputEvent event;
  for (int taken = 0; taken < 100000 && GrTakeExpose(&event); ++taken)
    if (event.window == window->platformWindow()) ++count;
  return count;
}

}  // namespace layouttest

namespace layouttest {

namespace {

std::unique_ptr<grtest::OwnedImage> screenArea(const grtest::HeadlessMode& mode, int32_t x,
                                               int32_t y, int32_t width, int32_t height) {
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  auto area = std::make_unique<grtest::OwnedImage>(grtest::HeadlessFormat(mode), width, height);
  const size_t pixelBytes = area->image.bytesPerPixel;
  const size_t rowBytes = size_t(width) * pixelBytes;
  for (int32_t row = 0; row < height; ++row)
    std::copy_n(shown->image.pixels +
                    (size_t(y + row) * shown->image.width + size_t(x)) * pixelBytes,
                rowBytes, area->image.pixels + size_t(row) * rowBytes);
  return area;
}

}  // namespace

::testing::AssertionResult cardMatchesGolden(const grtest::HeadlessMode& mode, int32_t width,
                                             int32_t height, const std::string& name) {
  return areaMatchesGolden(mode, Rect{0, 0, width, height}, name);
}

::testing::AssertionResult areaMatchesGolden(const grtest::HeadlessMode& mode, const Rect& area,
                                             const std::string& name) {
  const std::unique_ptr<grtest::OwnedImage> card = screenArea(mode, area.x, area.y, area.w, area.h);
  return grtest::MatchesGolden(card->image, name + "_" + mode.name, "toolkit/tests/golden");
}

}  // namespace layouttest
