// Full repaint of a 1,024 x 768 root covered by frames nested six deep, on the memory screen at 32
// bits a pixel, beside the bytes such a repaint must write at the least. Single-buffered, every
// frame has its platform window and paints the part of the screen it shows: within 3 times a
// memset of the screen. Double-buffered, the outer frame paints itself and its windowless nested
// frames into its back buffer and copies that to the screen: within 3.5 times a memset plus a
// memcpy of the screen.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"1024x768x32", 1024, 768, 32};
constexpr int kDepth = 6;
constexpr size_t kScreenBytes = size_t(kScreen.width) * kScreen.height * 4;

// Every level splits its frame in two, across and down by turns, each half in another style.
void nest(FXComposite* parent, int depth) {
  if (depth > kDepth) return;
  static constexpr uint32_t kStyles[] = {FrameInset, FrameOutset, FrameEtched, FrameOutline,
                                         FrameDoubleInset, FrameDoubleOutset};
  for (int half = 0; half < 2; ++half) {
    const uint32_t options = LayoutStretchX | LayoutStretchY | kStyles[(depth + half) % 6];
    FXPacker* frame;
    if (depth % 2 != 0)
      frame = new FXHorizontalFrame(parent, options, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1);
    else
      frame = new FXVerticalFrame(parent, options, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1);
    nest(frame, depth + 1);
  }
}

void makeWindowlessBelow(FXWindow* top) {
  for (FXWindow* child = top->getFirst(); child != nullptr; child = child->getNext())
    child->makeWindowless();
}

// The application opened over the memory screen with one frame tree covering the root.
class Screen {
 public:
  explicit Screen(bool doubleBuffered) : opened(kScreen) {
    top = new FXVerticalFrame(opened.app->getRootWindow(), FrameOutset, 0, 0, kScreen.width,
                              kScreen.height, 2, 2, 2, 2, 1, 1);
    nest(top, 1);
    if (doubleBuffered) {
      makeWindowlessBelow(top);
      top->setFlagBits(FXWindow::FlagDoubleBuffered, true);
    }
    top->create();
    top->position(0, 0, kScreen.width, kScreen.height);
    UpdateAndShowTree(top);
    repaint();
  }

  // The toolkit's redraw of the whole tree, painted at once.
  void repaint() {
    top->handle(top, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
    MemoryScreenApp::paintExposes();
  }

  MemoryScreenApp opened;
  FXVerticalFrame* top = nullptr;
};

void Fx_FullRepaintSingleBuffered(benchmark::State& state) {
  Screen screen(false);
  for (auto _ : state) screen.repaint();
  state.SetBytesProcessed(int64_t(state.iterations() * kScreenBytes));
}

void Fx_FullRepaintDoubleBuffered(benchmark::State& state) {
  Screen screen(true);
  for (auto _ : state) screen.repaint();
  state.SetBytesProcessed(int64_t(state.iterations() * kScreenBytes));
}

// The floors: the screen's bytes written once, and written into a buffer then copied out.
void Plain_MemsetScreen(benchmark::State& state) {
  std::vector<uint8_t> screen(kScreenBytes);
  uint8_t value = 0;
  for (auto _ : state) {
    std::memset(screen.data(), ++value, screen.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kScreenBytes));
}

void Plain_MemsetAndMemcpyScreen(benchmark::State& state) {
  std::vector<uint8_t> back(kScreenBytes);
  std::vector<uint8_t> screen(kScreenBytes);
  uint8_t value = 0;
  for (auto _ : state) {
    std::memset(back.data(), ++value, back.size());
    std::memcpy(screen.data(), back.data(), screen.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kScreenBytes));
}

BENCHMARK(Fx_FullRepaintSingleBuffered)->Unit(benchmark::kMicrosecond);
BENCHMARK(Plain_MemsetScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_FullRepaintDoubleBuffered)->Unit(benchmark::kMicrosecond);
BENCHMARK(Plain_MemsetAndMemcpyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
