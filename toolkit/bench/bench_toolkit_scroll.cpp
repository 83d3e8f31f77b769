// Scrolling a scroll window whose content is 100 times its viewport, by a line and by a page,
// beside a full repaint of the viewport, on the memory screen at 640x480x32. Each step moves the
// content and paints what the move exposed; a step should cost no more than 1.2 times the full
// repaint. Two contents: bare bands, whose repaint is a plain fill (so a line step is bound by the
// screen copy of the kept rows), and list-like rows with a line of text each, as views scroll them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <memory>

#include "toolkit/bench/made_font.h"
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

// Content drawn as rows: a band per row and a rule under it, only where asked; with a font, a line
// of text on each band.
class Rows : public FXWindow {
 public:
  Rows(FXScrollWindow* parent, FXFont* textFont)
      : FXWindow(parent, 0, 0, 0, 0, 0), view(parent), font(textFont) {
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
      if (font) paintText(device, row);
    }
  }
  int64_t paintedPixels = 0;

 private:
  void paintText(FXPaintDevice* device, int32_t row) {
    static constexpr char16_t kText[] = u"Partition 12 of disk 3  NTFS  48.83 GB  17.02 GB used";
    device->setTextFont(font);
    device->setForeColor(0xFF000000u);
    device->drawString(4, row * kRowHeight + 2 + font->getFontAscent(), kText,
                       uint32_t(std::size(kText) - 1));
  }

  FXScrollWindow* view;
  FXFont* font;
};

class TopLevel : public FXComposite {
 public:
  using FXComposite::FXComposite;
};

// One application over the memory screen with the scroll window shown and painted.
class ScrollScene {
 public:
  explicit ScrollScene(bool withText) : opened(grtest::kHeadless32) {
    auto* top = new TopLevel(&*opened.app, nullptr, 0, 0, 0, kViewWidth, kViewHeight);
    view = new FXScrollWindow(top, 0, 0, 0, kViewWidth, kViewHeight);
    content = new Rows(view, withText ? MadeFont::instance().font.get() : nullptr);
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

// Made on first use and dropped before the program's statics go, the screen's among them; one
// scene at a time, since each opens the memory screen.
std::unique_ptr<ScrollScene> made;
bool madeWithText = false;

ScrollScene& scene(bool withText) {
  if (!made || madeWithText != withText) {
    made.reset();
    made = std::make_unique<ScrollScene>(withText);
    madeWithText = withText;
  }
  return *made;
}

// Pixels the content painted per step: the line step should paint a line's band, not the view.
template <class Step>
void measure(benchmark::State& state, bool withText, Step step) {
  ScrollScene& shown = scene(withText);
  const int64_t before = shown.content->paintedPixels;
  for (auto _ : state) step(shown);
  state.counters["pixels"] = benchmark::Counter(double(shown.content->paintedPixels - before),
                                                benchmark::Counter::kAvgIterations);
}

void byLine(ScrollScene& shown) { shown.scrollBy(kRowHeight); }
void byPage(ScrollScene& shown) { shown.scrollBy(shown.view->verticalScrollbar()->getPage()); }
// The reference: the whole viewport painted again in place.
void repaint(ScrollScene& shown) { shown.repaintViewport(); }

void Fx_ScrollByLine(benchmark::State& state) { measure(state, false, byLine); }
void Fx_ScrollByPage(benchmark::State& state) { measure(state, false, byPage); }
void Fx_RepaintViewport(benchmark::State& state) { measure(state, false, repaint); }
void Fx_TextRowsScrollByLine(benchmark::State& state) { measure(state, true, byLine); }
void Fx_TextRowsScrollByPage(benchmark::State& state) { measure(state, true, byPage); }
void Fx_TextRowsRepaintViewport(benchmark::State& state) { measure(state, true, repaint); }

}  // namespace

BENCHMARK(Fx_ScrollByLine);
BENCHMARK(Fx_ScrollByPage);
BENCHMARK(Fx_RepaintViewport);
BENCHMARK(Fx_TextRowsScrollByLine);
BENCHMARK(Fx_TextRowsScrollByPage);
BENCHMARK(Fx_TextRowsRepaintViewport);

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
