// The side bar in the skinned look on the memory screen at 640x480x32: three task groups of four
// commands each. A full repaint of the bar and its groups (every expose painted) beside pixman
// compositing the same pictures (title skin, fold button, body skin) stretched onto the same
// areas over the bar's ground, which the repaint should stay within 4 times of; and one step of
// the fold animation (items: steps), which should stay within 2 times of the repaint. The
// animation runs on a clock that moves on by one step's time at every reading.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/monotonic_clock.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/composite.h"
#include "widgets/controls/explorer_bar.h"
#include "widgets/controls/explorer_bar_art.h"
#include "widgets/controls/explorer_bar_command.h"
#include "widgets/controls/group_box.h"

namespace {

constexpr int32_t kBarWidth = 240;
constexpr int32_t kBarHeight = 460;
constexpr int32_t kGroups = 3;
constexpr int32_t kCommands = 4;
constexpr int32_t kButton = 19;

class TopLevel : public FXComposite {
 public:
  using FXComposite::FXComposite;
};

// The animation's clock: each reading is one step of a fold of `distance` pixels later.
uint64_t clockNow = 1'000'000;
uint64_t clockStep = 5'000;
int64_t clockReadings = 0;
uint64_t steppingClock() {
  ++clockReadings;
  return clockNow += clockStep;
}

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

class SideBarScene {
 public:
  SideBarScene() : opened(grtest::kHeadless32, 1) {
    auto* top = new TopLevel(&*opened.app, nullptr, 0, 0, 0, kBarWidth, kBarHeight);
    bar = new FXVExplorerBar(top, LayoutStretchX | LayoutStretchY);
    bar->position(0, 0, kBarWidth, kBarHeight);
    for (int32_t g = 0; g < kGroups; ++g) {
      auto* box = new FXVGroupBox(bar, text(u"Tasks"), LayoutStretchX, 0, 0, 0, 0, 10, 10, 4, 4,
                                  4, 4);
      box->show();
      for (int32_t c = 0; c < kCommands; ++c)
        new FXVExplorerBarCommand(box, text(u"Make a new image"));
      groups.push_back(box);
    }
    top->create();
    top->show();
    bar->layout();
    UpdateAndShowTree(top);
    MemoryScreenApp::paintExposes();
    unfoldedHeight = groups.back()->getHeight();
  }
  void repaint() {
    bar->update();
    for (FXVGroupBox* box : groups) box->update();
    MemoryScreenApp::paintExposes();
  }
  // Folds or unfolds the last group; answers the steps the animation drew.
  int64_t toggleLast() {
    FXVGroupBox* box = groups.back();
    const auto distance = uint64_t(std::max(1, unfoldedHeight - FXVGroupBox::TitleHeight));
    // At least one step of the fold per reading: whole milliseconds, as the animation reads them.
    clockStep = (500 + distance - 1) / distance * 1000;
    const int64_t before = clockReadings;
    Processor::MonotonicSource previous = Processor::SetMonotonicSource(&steppingClock);
    box->setBoxState(box->getBoxState() ^ FXVGroupBox::BoxCollapsed);
    Processor::SetMonotonicSource(previous);
    bar->layout();
    MemoryScreenApp::paintExposes();
    // The first reading is the start, the last the one past the end.
    return clockReadings - before - 2;
  }

  MemoryScreenApp opened;
  FXVExplorerBar* bar = nullptr;
  std::vector<FXVGroupBox*> groups;
  int32_t unfoldedHeight = 0;
};

std::unique_ptr<SideBarScene> made;

SideBarScene& scene() {
  if (!made) made = std::make_unique<SideBarScene>();
  return *made;
}

void Fxv_SideBarRepaint(benchmark::State& state) {
  SideBarScene& shown = scene();
  for (auto _ : state) shown.repaint();
  state.counters["pixels"] = kBarWidth * kBarHeight;
}

void Fxv_GroupFoldStep(benchmark::State& state) {
  SideBarScene& shown = scene();
  int64_t steps = 0;
  for (auto _ : state) steps += shown.toggleLast();
  state.SetItemsProcessed(steps);
  state.counters["steps"] = benchmark::Counter(double(steps), benchmark::Counter::kAvgIterations);
}

// A picture as pixman's premultiplied a8r8g8b8, decoded once by the toolkit's PNG reader.
struct Picture {
  Picture(FXApp* application, const FXEmbeddedArt& art) {
    // Kept after create (0x1) so the pixels can be read back.
    FXPNGImage image(application, art.bytes, art.size, 0x19);
    image.create();
    width = image.getWidth();
    height = image.getHeight();
    pixels.resize(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t c = image.pixelAt(x, y);
        const uint32_t a = c >> 24;
        const uint32_t r = (c & 0xff) * a / 255;
        const uint32_t g = ((c >> 8) & 0xff) * a / 255;
        const uint32_t b = ((c >> 16) & 0xff) * a / 255;
        pixels[size_t(y) * size_t(width) + size_t(x)] = a << 24 | r << 16 | g << 8 | b;
      }
    }
    picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
  }
  ~Picture() { pixman_image_unref(picture); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Composites the picture (or a frame of it) stretched over the area, nearest pixel.
  void stretchOnto(pixman_image_t* target, int32_t x, int32_t y, int32_t w, int32_t h,
                   int32_t frameHeight = 0) const {
    const int32_t sourceHeight = frameHeight > 0 ? frameHeight : height;
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_int_to_fixed(width) / w,
                                pixman_int_to_fixed(sourceHeight) / h);
    pixman_image_set_transform(picture, &scale);
    pixman_image_set_filter(picture, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_OVER, picture, nullptr, target, 0, 0, 0, 0, x, y, w, h);
  }

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  pixman_image_t* picture = nullptr;
};

// The reference: the bar's ground filled, then for each group its title skin, its button frame
// and its body skin composited onto the same rectangles as the side bar's.
void Ref_PixmanSkinsOntoSideBar(benchmark::State& state) {
  SideBarScene& shown = scene();
  FXApp* application = &*shown.opened.app;
  const Picture title(application, fxart_group_title);
  const Picture button(application, fxart_group_collapse);
  const Picture body(application, fxart_group_body);
  std::vector<uint32_t> pixels(size_t(kBarWidth) * kBarHeight);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kBarWidth, kBarHeight, pixels.data(), kBarWidth * 4);
  for (auto _ : state) {
    pixman_fill(pixels.data(), kBarWidth, 32, 0, 0, kBarWidth, kBarHeight, 0xff6f8ddf);
    for (const FXVGroupBox* box : shown.groups) {
      const int32_t x = box->getX();
      const int32_t y = box->getY();
      const int32_t w = box->getWidth();
      const int32_t h = box->getHeight();
      title.stretchOnto(target, x, y, w, FXVGroupBox::TitleHeight);
      button.stretchOnto(target, x + w - 10 - kButton, y + 1, kButton, kButton, kButton);
      body.stretchOnto(target, x, y + FXVGroupBox::TitleHeight, w, h - FXVGroupBox::TitleHeight);
    }
    benchmark::ClobberMemory();
  }
  pixman_image_unref(target);
  state.counters["pixels"] = kBarWidth * kBarHeight;
}

}  // namespace

BENCHMARK(Fxv_SideBarRepaint);
BENCHMARK(Ref_PixmanSkinsOntoSideBar);
BENCHMARK(Fxv_GroupFoldStep);

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
