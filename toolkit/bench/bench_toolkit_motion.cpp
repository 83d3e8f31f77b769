// Pointer motion over a tree of 1,000 windows: the window base's part of each motion (hit test,
// crossing with leave and enter from the deepest common ancestor, the pointer shape, the motion
// message) beside the graphics layer's hit test alone on the same tree and the same path. The
// dispatch should stay within 3 times the bare hit test.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/screen.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/draw/visual.h"
#include "toolkit/windows/crossing.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/window.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kMotions = 100000;

struct Point {
  int x;
  int y;
};

// A window tree made and shown over the graphics layer's root window, with no display behind it:
// hit tests and crossings need the window tree only.
class MotionTree {
 public:
  MotionTree() {
    grScreen.width = kScreenWidth;
    grScreen.height = kScreenHeight;
    GrOpenRootWindow();
    root = std::make_unique<FXRootWindow>(&app, &visual);
    root->create();
    // 1 top window, 10 x 10 groups of 100 x 70, each with 3 x 3 cells: 1,001 windows.
    top = new FXWindow(root.get(), 0, 0, 0, 1000, 700);
    for (int group = 0; group < 100; ++group) {
      auto* box = new FXWindow(top, 0, (group % 10) * 100, (group / 10) * 70, 100, 70);
      for (int cell = 0; cell < 9; ++cell)
        new FXWindow(box, 0, (cell % 3) * 33, (cell / 3) * 23, 30, 20);
    }
    createAndShow(top);
    path = makePath();
  }
  ~MotionTree() {
    destroyAndDelete(top);
    root.reset();
    GrResetRootWindow();
  }

  std::vector<Point> path;
  FXApp app;
  // Without a display the visual stays uncreated; the windows only need one to name.
  FXVisual visual{&app, 0, 32};
  std::unique_ptr<FXRootWindow> root;
  FXWindow* top = nullptr;

 private:
  static void createAndShow(FXWindow* window) {
    window->create();
    window->layout();
    window->show();
    for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
      createAndShow(child);
  }
  static void destroyAndDelete(FXWindow* window) {
    while (window->getFirst() != nullptr) destroyAndDelete(window->getFirst());
    window->destroy();
    delete window;
  }
  // A wandering pointer: steps of up to 8 pixels, kept on the screen.
  static std::vector<Point> makePath() {
    std::vector<Point> points;
    points.reserve(kMotions);
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 16) % 17) - 8;
    };
    Point at{500, 350};
    for (int i = 0; i < kMotions; ++i) {
      at.x = std::clamp(at.x + next(), 0, kScreenWidth - 1);
      at.y = std::clamp(at.y + next(), 0, kScreenHeight - 1);
      points.push_back(at);
    }
    return points;
  }
};

MotionTree& tree() {
  static MotionTree made;
  return made;
}

void Gr_WindowAt(benchmark::State& state) {
  MotionTree& motion = tree();
  for (auto _ : state)
    for (const Point& point : motion.path)
      benchmark::DoNotOptimize(GrWindowAt(point.x, point.y, false));
  state.SetItemsProcessed(state.iterations() * kMotions);
}

void Fx_MotionDispatch(benchmark::State& state) {
  MotionTree& motion = tree();
  FXAppCore& core = *motion.app.getCore();
  FXEvent event;
  FXWindow* under = nullptr;
  size_t crossings = 0;
  for (auto _ : state) {
    for (const Point& point : motion.path) {
      GrWindow* hit = GrWindowAt(point.x, point.y, false);
      FXWindow* window = hit != nullptr ? static_cast<FXWindow*>(hit->owner()) : nullptr;
      if (window == nullptr) window = motion.root.get();
      int16_t x = int16_t(point.x);
      int16_t y = int16_t(point.y);
      window->translateFromScreen(x, y);
      if (window != under) {
        if (!core.isWaitCursorShowing())
          if (FXCursor* cursor = window->getDefaultCursor()) cursor->showAsPointer();
        fxsendcrossing(under, window, &event);
        under = window;
        ++crossings;
      }
      event.type = MsgMotion;
      event.rootX = int16_t(point.x);
      event.rootY = int16_t(point.y);
      event.winX = x;
      event.winY = y;
      benchmark::DoNotOptimize(window->handle(&motion.app, fxsel(MsgMotion, 0), &event));
    }
  }
  state.SetItemsProcessed(state.iterations() * kMotions);
  state.counters["crossings"] = double(crossings) / double(state.iterations());
}

BENCHMARK(Gr_WindowAt)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_MotionDispatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
