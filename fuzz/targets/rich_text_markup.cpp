// Any bytes as UTF-16 rich-text markup (little-endian units; an odd last byte is dropped): parsed,
// laid out at widths 0, 1, 200 and 32767, drawn into a small image in window and windowless mode
// and hit-tested over a grid of points. The display opens once, over the memory screen, and stays
// for the process; each input gets a layout of its own, and the tag table never changes, so no
// input changes how the next one is read. Icon names reach only the memory screen's resources.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/headless_app.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/richtext/text_layout.h"

namespace {

constexpr int32_t kImageWidth = 96;
constexpr int32_t kImageHeight = 64;

struct Display {
  Display() {
    fuzz::OpenHeadlessApplication(app);
    image = new FXImage(&app, nullptr, 0, kImageWidth, kImageHeight);
    image->create();
  }
  FXApp app;
  FXImage* image;
};

// Kept for the whole run, never destroyed: the display belongs to the process.
Display& display() {
  static Display* shown = new Display;
  return *shown;
}

void exercise(FXVTextLayout& layout, int32_t width) {
  const int32_t height = layout.layout(width);
  // Positions run in 32 bits and clamp instead of wrapping: never negative.
  if (height < 0 || layout.getHeight() < 0) __builtin_trap();
  for (bool windowless : {false, true}) {
    auto dc = FXPaintDevice::forDrawable(display().image);
    layout.draw(dc.get(), FXRectangle(0, 0, kImageWidth, kImageHeight), windowless);
  }
  const int32_t right = std::max(layout.getWidth(), 1);
  const int32_t bottom = std::max(height, 1);
  for (int64_t row = -1; row <= int64_t{bottom} + 1; row += std::max(bottom / 7, 1)) {
    const auto y = static_cast<int32_t>(std::min<int64_t>(row, INT32_MAX));
    for (int32_t x = -1; x <= right + 1; x += std::max(right / 7, 1)) {
      const int32_t segment = layout.segmentAt(x, y);
      if (segment >= int32_t(layout.getSegments().size())) __builtin_trap();
      layout.styleAt(x, y);
      layout.linkAt(x, y);
    }
  }
  int32_t px = 0, py = 0;
  for (int32_t position = -1; position <= layout.getText().length(); position += 3)
    layout.positionOf(position, 0x3, px, py);
  for (const FXVTextLayout::anchor& anchor : layout.getAnchors()) layout.findAnchor(anchor.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> units(size / 2);
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  FXVTextLayout layout(&display().app);
  layout.parse(FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size())));
  if (layout.getText().length() > int32_t(units.size())) __builtin_trap();
  for (int32_t width : {0, 1, 200, 32767}) exercise(layout, width);
  return 0;
}
