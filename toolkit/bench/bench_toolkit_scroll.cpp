// Scrolling a scroll window whose content is 100 times its viewport, by a line and by a page,
// beside a full repaint of the viewport, on the memory screen at 640x480x32. Each step moves the
// content and paints what the move exposed; a step should cost no more than 1.2 times the full
// repaint.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/scroll_window.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr int32_t kViewWidth = 400;
constexpr int32_t kViewHeight = 300;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kContentHeight = 100 * kViewHeight;

// Content drawn as text-like rows: a band per row and a rule under it, only where asked.
class Rows : public FXWindow {
 public:
  explicit Rows(FXScrollWindow* parent) : FXWindow(parent, 0, 0, 0, 0, 0), view(parent) {
    flags |= FlagShown;
  }
  // Exactly the width beside the theme's vertical bar: only that bar shows.
  int32_t getDefaultWidth() override {
    return kViewWidth - view->verticalScrollbar()->getDefaultWidth();
  }
  int32_t getDefaultHeight(int32_t) override { return kContentHeight; }
  void paint(FXPaintDevice* device, const FXRectangle& area) override {
    const int32_t first = area.y / kRowHeight;
    const int32_t last = (area.y + area.h - 1) / kRowHeight;
    paintedPixels += int64_t(area.w) * area.h;
    for (int32_t row = first; row <= last; ++row) {
      device->setForeColor(row % 2 ? 0xFFF0E0D0u : 0xFFFFFFFFu);
      device->paintRect(area.x, row * kRowHeight, area.w, kRowHeight - 1);
      device->setForeColor(0xFF808080u);
      device->paintRect(area.x, row * kRowHeight + kRowHeight - 1, area.w, 1);
    }
  }
  int64_t paintedPixels = 0;

 private:
  FXScrollWindow* view;
};

class TopLevel : public FXComposite {
 public:
  using FXComposite::FXComposite;
};

// One application over the memory screen with the scroll window shown and painted.
class ScrollScene {
 public:
  ScrollScene() : opened(grtest::kHeadless32) {
    auto* top = new TopLevel(&*opened.app, nullptr, 0, 0, 0, kViewWidth, kViewHeight);
    view = new FXScrollWindow(top, 0, 0, 0, kViewWidth, kViewHeight);
    content = new Rows(view);
    top->create();
    top->show();
    UpdateAndShowTree(top);
    settle();
  }
  static void settle() { MemoryScreenApp::paintExposes(); }
  // Moves down by `step`, back to the top past the end.
  void scrollBy(int32_t step) {
    int32_t next = view->getYPosition() - step;
    if (next < view->getViewportHeight() - kContentHeight) next = 0;
    view->setPosition(0, next);
    settle();
  }
  void repaintViewport() {
    content->updateRect(0, -view->getYPosition(), view->getViewportWidth(),
                        view->getViewportHeight());
    settle();
  }

  MemoryScreenApp opened;
  FXScrollWindow* view = nullptr;
  Rows* content = nullptr;
};

// Made on first use and dropped before the program's statics go, the screen's among them.
std::unique_ptr<ScrollScene> made;

ScrollScene& scene() {
  if (!made) made = std::make_unique<ScrollScene>();
  return *made;
}

// Pixels the content painted per step: the line step should paint a line's band, not the view.
void countPixels(benchmark::State& state, int64_t before) {
  state.counters["pixels"] = benchmark::Counter(double(scene().content->paintedPixels - before),
                                                benchmark::Counter::kAvgIterations);
}

void Fx_ScrollByLine(benchmark::State& state) {
  ScrollScene& shown = scene();
  const int64_t before = shown.content->paintedPixels;
  for (auto _ : state) shown.scrollBy(kRowHeight);
  countPixels(state, before);
}

void Fx_ScrollByPage(benchmark::State& state) {
  ScrollScene& shown = scene();
  const int64_t before = shown.content->paintedPixels;
  for (auto _ : state) shown.scrollBy(shown.view->verticalScrollbar()->getPage());
  countPixels(state, before);
}

// The reference: the whole viewport painted again in place.
void Fx_RepaintViewport(benchmark::State& state) {
  ScrollScene& shown = scene();
  const int64_t before = shown.content->paintedPixels;
  for (auto _ : state) shown.repaintViewport();
  countPixels(state, before);
}

}  // namespace

BENCHMARK(Fx_ScrollByLine);
BENCHMARK(Fx_ScrollByPage);
BENCHMARK(Fx_RepaintViewport);

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
