// The value widgets' repaints on the memory screen at 640x480x32. One drag motion of the segment
// bar (the motion handler moving the left grip, the update walk's layout, the exposes painted)
// beside pixman filling the bar's whole area, which a step should stay within 3 times of; and a
// pie chart's repaint beside the graphics layer's own fillArc calls for the ellipse and the same
// slices, also within 3 times. Counters: pixels of the bar, steps that moved the grip (1 each),
// slices of the pie.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/context.h"
#include "toolkit/app/event.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/windows/composite.h"
#include "widgets/controls/follow_box.h"
#include "widgets/controls/pie_chart.h"

namespace {

constexpr int32_t kBarWidth = 400;
constexpr int32_t kBarHeight = 40;
constexpr int32_t kSlices[] = {4000, 3000, 6000, 2500, 5000};
constexpr uint32_t kSliceColours[] = {0xffc04000, 0xff00a000, 0xff0000c0, 0xff00a0a0, 0xffa000a0};

class TopLevel : public FXComposite {
 public:
  using FXComposite::FXComposite;
};

// One application over the memory screen with a bar (left grip held) and a pie shown.
class ValueScene {
 public:
  ValueScene() : opened(grtest::kHeadless32) {
    auto* top = new TopLevel(&*opened.app, nullptr, 0, 0, 0, 600, 200);
    bar = new FXVFollowBox(top, nullptr, 0, FollowBoxLeftGrip | FollowBoxRightGrip, 10, 10,
                           kBarWidth, kBarHeight);
    pie = new FXVPieChart(top, 0, 10, 80, 141, 78);
    for (size_t i = 0; i < std::size(kSlices); ++i) pie->addSlice(kSlices[i], kSliceColours[i]);
    top->create();
    top->show();
    UpdateAndShowTree(top);
    MemoryScreenApp::paintExposes();
    holdLeftGrip();
  }
  // A drag step: the grip between two places, so every step moves it.
  void dragStep() {
    const uint32_t before = bar->getStart();
    motion.winX = int16_t(motion.winX == nearX ? farX : nearX);
    bar->handle(bar, fxsel(MsgMotion, 0), &motion);
    // The update walk lays the bar out again, which queues the exposes of what moved.
    UpdateAndShowTree(bar);
    MemoryScreenApp::paintExposes();
    moved += bar->getStart() != before;
  }
  int64_t moved = 0;
  void repaintPie() {
    pie->update();
    MemoryScreenApp::paintExposes();
  }

  MemoryScreenApp opened;
  FXVFollowBox* bar = nullptr;
  FXVPieChart* pie = nullptr;

 private:
  void holdLeftGrip() {
    motion.winY = kBarHeight / 2;
    motion.winX = int16_t(bar->getSegmentX() - 3);
    bar->handle(bar, fxsel(MsgMotion, 0), &motion);
    bar->handle(bar, fxsel(MsgLeftButtonPress, 0), &motion);
    nearX = motion.winX - 60;
    farX = motion.winX - 20;
  }
  FXEvent motion;
  int32_t nearX = 0;
  int32_t farX = 0;
};

std::unique_ptr<ValueScene> made;

ValueScene& scene() {
  if (!made) made = std::make_unique<ValueScene>();
  return *made;
}

void Fxv_FollowBoxDragStep(benchmark::State& state) {
  ValueScene& shown = scene();
  const int64_t before = shown.moved;
  for (auto _ : state) shown.dragStep();
  state.counters["pixels"] = kBarWidth * kBarHeight;
  state.counters["moved"] =
      benchmark::Counter(double(shown.moved - before), benchmark::Counter::kAvgIterations);
}

// The reference: pixman filling the bar's area once.
void Ref_PixmanFillBarArea(benchmark::State& state) {
  std::vector<uint32_t> pixels(size_t(kBarWidth) * kBarHeight);
  for (auto _ : state) {
    pixman_fill(pixels.data(), kBarWidth, 32, 0, 0, kBarWidth, kBarHeight, 0xffc0c0c0);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = kBarWidth * kBarHeight;
}

void Fxv_PieChartRepaint(benchmark::State& state) {
  ValueScene& shown = scene();
  for (auto _ : state) shown.repaintPie();
  state.counters["slices"] = double(std::size(kSlices));
}

// The reference: the graphics layer's fillArc for the ellipse and each slice, in the pie's
// window.
void Ref_GraphicsFillArcs(benchmark::State& state) {
  ValueScene& shown = scene();
  for (auto _ : state) {
    auto dc = FXPaintDevice::forWindow(shown.pie);
    GrContext* context = dc->getContext();
    context->fillArc(10, 0, 121, 53, 0, 23040);
    int32_t acc = 0;
    for (int32_t size : kSlices) {
      context->fillArc(10, 0, 121, 53, -acc, -size);
      acc += size;
    }
  }
  state.counters["slices"] = double(std::size(kSlices));
}

}  // namespace

BENCHMARK(Fxv_FollowBoxDragStep);
BENCHMARK(Ref_PixmanFillBarArea);
BENCHMARK(Fxv_PieChartRepaint);
BENCHMARK(Ref_GraphicsFillArcs);

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
