// Layout of a 10-column matrix of 1,000 widgets, from scratch and again after one child's hints
// change, beside a plain loop that stores the same 1,000 rectangles from known sizes (the matrix
// should stay within 20 times it). The matrix measures into fixed tables and allocates nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graphics/screen.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kRows = 100;
constexpr int kColumns = 10;
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 12;

// A leaf of known default size.
class Cell : public FXWindow {
 public:
  Cell(FXWindow* parent, uint32_t hints) : FXWindow(parent, hints, 0, 0, kCellWidth, kCellHeight) {
    flags |= FlagShown;
  }
  int32_t getDefaultWidth() override { return kCellWidth; }
  int32_t getDefaultHeight(int32_t) override { return kCellHeight; }
};

class MatrixTree {
 public:
  MatrixTree() {
    grScreen.width = 1024;
    grScreen.height = 768;
    GrOpenRootWindow();
    root = app.getRootWindow();
    root->create();
  }
  // A new matrix of 1,000 cells, every other column stretching, not laid out. Layout is arithmetic
  // on the windows' rectangles: no platform windows are made.
  FXMatrix* build() {
    auto* grid = new FXMatrix(root, kColumns, MatrixByColumns, 0, 0, kColumns * kCellWidth + 40,
                              kRows * kCellHeight + 200, 1, 1, 1, 1, 1, 1);
    for (int index = 0; index < kRows * kColumns; ++index) {
      const bool stretching = index % kColumns % 2 != 0;
      new Cell(grid, stretching ? LayoutStretchColumn | LayoutStretchX : 0);
    }
    return grid;
  }

  FXApp app;
  FXRootWindow* root = nullptr;
};

MatrixTree& tree() {
  static MatrixTree made;
  return made;
}

void Fx_MatrixFirstLayout(benchmark::State& state) {
  MatrixTree& trees = tree();
  for (auto _ : state) {
    state.PauseTiming();
    FXMatrix* grid = trees.build();
    state.ResumeTiming();
    grid->layout();
    state.PauseTiming();
    delete grid;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void Fx_MatrixRelayoutAfterOneHint(benchmark::State& state) {
  FXMatrix* grid = tree().build();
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

// The fair floor: the same 1,000 rectangles stored from column starts and sizes known beforehand.
void Plain_StoreMatrixRectangles(benchmark::State& state) {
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

BENCHMARK(Fx_MatrixFirstLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_MatrixRelayoutAfterOneHint)->Unit(benchmark::kMicrosecond);
BENCHMARK(Plain_StoreMatrixRectangles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
