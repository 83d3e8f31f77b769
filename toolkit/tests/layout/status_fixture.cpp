#include "toolkit/tests/layout/status_fixture.h"

#include <algorithm>
#include <memory>

#include "graphics/testing/headless_screen.h"

#include "core/message_catalogue.h"
#include "toolkit/layout/packer.h"

namespace statustest {

void StatusTest::SetUpTestSuite() {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
}

void StatusTest::SetUp() {
  themeOption = look;
  TopWindowTest::SetUp();
}

void StatusTest::buildMainWindow() {
  window = topWindow(u"Main", 120, 100, kWindowWidth, kWindowHeight);
  bar = new FXStatusbar(window, LayoutFarSide | LayoutStretchX | StatusbarWithCorner, 0, 0, 0, 0,
                        0, 0, 0, 0, 4, 0);
}

void StatusTest::showMainWindow() {
  window->create();
  window->show();
  settle();
}

FXEvent pointerAt(int32_t x, int32_t y) {
  FXEvent event;
  event.rootX = int16_t(x);
  event.rootY = int16_t(y);
  return event;
}

void StatusTest::screenOrigin(const FXWindow* window, int32_t& x, int32_t& y) {
  int16_t sx = 0;
  int16_t sy = 0;
  window->translateToScreen(sx, sy);
  x = sx;
  y = sy;
}

Snapshot StatusTest::snapshot() {
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  const GrImage& image = shown->image;
  const size_t bytes = size_t(image.width) * size_t(image.height) * size_t(image.bytesPerPixel);
  return {image.width, image.height, image.bytesPerPixel,
          std::vector<uint8_t>(image.pixels, image.pixels + bytes)};
}

layouttest::Rect StatusTest::changedSince(const Snapshot& before) {
  const Snapshot now = snapshot();
  int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  const size_t pixelBytes = size_t(before.bytesPerPixel);
  for (int32_t row = 0; row < before.height; ++row) {
    for (int32_t column = 0; column < before.width; ++column) {
      const size_t at = (size_t(row) * size_t(before.width) + size_t(column)) * pixelBytes;
      if (std::equal(now.pixels.begin() + at, now.pixels.begin() + at + pixelBytes,
                     before.pixels.begin() + at))
        continue;
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  }
  if (right < left) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace statustest
