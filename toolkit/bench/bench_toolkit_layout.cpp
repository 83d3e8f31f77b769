// Layout of a 1,000-widget window, as a vertical frame of 100 horizontal frames of 10 children
// each and as a 10-column matrix of 1,000, laid out from scratch and again after one child's hints
// change, beside a plain loop that stores the same 1,000 rectangles from known sizes (the layout
// should stay within 20 times it). The matrix measures into fixed tables and allocates nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kRows = 100;
constexpr int kColumns = 10;
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 12;

// A leaf of known default size, made at `width` x `height`.
class Cell : public FXWindow {
 public:
  Cell(FXWindow* parent, uint32_t hints, int32_t width = 0, int32_t height = 0)
      : FXWindow(parent, hints, 0, 0, width, height) {
    flags |= FlagShown;
  }
  int32_t getDefaultWidth() override { return kCellWidth; }
  int32_t getDefaultHeight(int32_t) override { return kCellHeight; }
};

class LayoutTree {
 public:
  // An initialised application, as on screen: destroying a window then takes its platform window
  // out of the graphics layer's tree, which would otherwise keep every dropped tree and grow.
  LayoutTree() : opened(grtest::HeadlessMode{"1024x768x32", 1024, 768, 32}) {
    root = opened.app->getRootWindow();
  }
  // A new window of 1,000 cells, every other one stretching, created and not laid out.
  FXVerticalFrame* buildFrames() {
    auto* top =
        new FXVerticalFrame(root, LayoutStretchX | LayoutStretchY, 0, 0, kColumns * kCellWidth + 20,
                            kRows * kCellHeight + 200, 1, 1, 1, 1, 0, 1);
    for (int row = 0; row < kRows; ++row) {
      auto* line = new FXHorizontalFrame(top, LayoutStretchX, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
      for (int column = 0; column < kColumns; ++column)
        new Cell(line, column % 2 ? LayoutStretchX : 0);
    }
    // Created, as on screen: a frame lays out its children when it is positioned.
    top->create();
    return top;
  }
  // A new matrix of 1,000 cells, every other column stretching, not laid out. Layout is arithmetic
  // on the windows' rectangles: no platform windows are made.
  FXMatrix* buildMatrix() {
    auto* grid = new FXMatrix(root, kColumns, MatrixByColumns, 0, 0, kColumns * kCellWidth + 40,
                              kRows * kCellHeight + 200, 1, 1, 1, 1, 1, 1);
    for (int index = 0; index < kRows * kColumns; ++index) {
      const bool stretching = index % kColumns % 2 != 0;
      new Cell(grid, stretching ? LayoutStretchColumn | LayoutStretchX : 0, kCellWidth,
               kCellHeight);
    }
    return grid;
  }

  MemoryScreenApp opened;
  FXRootWindow* root = nullptr;
};

// The window's destructor leaves the platform windows: they go first.
void drop(FXWindow* top) {
  top->destroy();
  delete top;
}

LayoutTree& tree() {
  static LayoutTree made;
  return made;
}

// First layouts, each of a window made just before it and not yet laid out, as on screen, where
// what the making touched is still in the cache. One stop of the timer per layout drops the last
// window and makes the next. Windows made beforehand in batches would need no stop, but wait cold
// in memory and take half as long again to lay out: that measures other work.
template <typename Build>
void firstLayouts(benchmark::State& state, Build build) {
  FXWindow* laidOut = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (laidOut != nullptr) drop(laidOut);
    FXWindow* top = build();
    state.ResumeTiming();
    top->layout();
    laidOut = top;
  }
  if (laidOut != nullptr) drop(laidOut);
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

// What one stop of the timer adds to each first layout above (a kernel call per clock read on
// some machines): take it off those figures before comparing them with the plain loop.
void Timer_PauseAndResume(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    state.ResumeTiming();
  }
}

void Fx_FramesFirstLayout(benchmark::State& state) {
  LayoutTree& layouts = tree();
  firstLayouts(state, [&layouts] { return layouts.buildFrames(); });
}

void Fx_FramesRelayoutAfterOneHint(benchmark::State& state) {
  LayoutTree& layouts = tree();
  FXVerticalFrame* top = layouts.buildFrames();
  top->layout();
  FXWindow* cell = top->getFirst()->getFirst();
  uint32_t hints = cell->getLayoutHints();
  for (auto _ : state) {
    hints ^= LayoutStretchX;
    cell->setLayoutHints(hints);
    top->layout();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  drop(top);
}

void Fx_MatrixFirstLayout(benchmark::State& state) {
  LayoutTree& trees = tree();
  firstLayouts(state, [&trees] { return trees.buildMatrix(); });
}

void Fx_MatrixRelayoutAfterOneHint(benchmark::State& state) {
  FXMatrix* grid = tree().buildMatrix();
  grid->layout();
  FXWindow* cell = grid->getFirst();
  uint32_t hints = cell->getLayoutHints();
  for (auto _ : state) {
    hints ^= LayoutStretchX;
    cell->setLayoutHints(hints);
    grid->layout();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  delete grid;
}

struct Placed {
  int32_t x, y, w, h;
};

// The fair floor: the same 1,000 rectangles stored from sizes known beforehand.
void Plain_Store1000Rectangles(benchmark::State& state) {
  std::vector<Placed> placed(kRows * kColumns);
  std::vector<int32_t> widths(kColumns);
  for (int column = 0; column < kColumns; ++column) widths[column] = kCellWidth + column % 2;
  benchmark::DoNotOptimize(widths.data());
  for (auto _ : state) {
    Placed* out = placed.data();
    for (int row = 0; row < kRows; ++row) {
      int32_t x = 1;
      for (int column = 0; column < kColumns; ++column) {
        *out++ = {x, 1 + row * (kCellHeight + 1), widths[column], kCellHeight};
        x += widths[column] + 1;
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

BENCHMARK(Fx_FramesFirstLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_FramesRelayoutAfterOneHint)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_MatrixFirstLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_MatrixRelayoutAfterOneHint)->Unit(benchmark::kMicrosecond);
BENCHMARK(Plain_Store1000Rectangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(Timer_PauseAndResume)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
