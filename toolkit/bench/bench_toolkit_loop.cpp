// The event loop's hot paths: the dispatcher over 100,000 motion records on a tree of 1,000
// windows (hit test, crossing with leave and enter from the deepest common ancestor, the pointer
// shape, the motion message) beside the graphics layer's bare hit test (within 3 times) and the
// hit test plus one message send per record (within 1.5 times); adding and removing 10,000
// timers; and a message through FXObject::handle beside a plain virtual call (within 3 times).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/input_event.h"
#include "graphics/screen.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/window.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kMotions = 100000;
constexpr int kTimers = 10000;

// The application's own root window over the graphics layer's root, without a display, and
// 1,001 windows under it: one top window, 10 x 10 boxes with 3 x 3 cells each.
class DispatchTree {
 public:
  DispatchTree() {
    grScreen.width = kScreenWidth;
    grScreen.height = kScreenHeight;
    GrOpenRootWindow();
    root = app.getRootWindow();
    root->create();
    top = new FXWindow(root, 0, 0, 0, 1000, 700);
    for (int box = 0; box < 100; ++box) {
      auto* group = new FXWindow(top, 0, (box % 10) * 100, (box / 10) * 70, 100, 70);
      for (int cell = 0; cell < 9; ++cell)
        new FXWindow(group, 0, (cell % 3) * 33, (cell / 3) * 23, 30, 20);
    }
    createAndShow(top);
    uint32_t seed = 4242;
    auto step = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 16) % 17) - 8;
    };
    int x = 500;
    int y = 350;
    for (int i = 0; i < kMotions; ++i) {
      x = std::clamp(x + step(), 0, kScreenWidth - 1);
      y = std::clamp(y + step(), 0, kScreenHeight - 1);
      GrInputEvent record;
      record.code = GrEventMotion;
      record.x = x;
      record.y = y;
      record.window = GrWindowAt(x, y, false);
      records.push_back(record);
    }
  }

  FXApp app;
  FXRootWindow* root = nullptr;
  FXWindow* top = nullptr;
  std::vector<GrInputEvent> records;

 private:
  static void createAndShow(FXWindow* window) {
    window->create();
    window->layout();
    window->show();
    for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
      createAndShow(child);
  }
};

DispatchTree& tree() {
  static DispatchTree made;
  return made;
}

void Gr_WindowAt(benchmark::State& state) {
  DispatchTree& dispatch = tree();
  for (auto _ : state)
    for (const GrInputEvent& record : dispatch.records)
      benchmark::DoNotOptimize(GrWindowAt(record.x, record.y, false));
  state.SetItemsProcessed(state.iterations() * kMotions);
}

void Gr_WindowAtAndOneSend(benchmark::State& state) {
  DispatchTree& dispatch = tree();
  FXEvent* event = dispatch.app.getCurrentEvent();
  for (auto _ : state) {
    for (const GrInputEvent& record : dispatch.records) {
      GrWindow* hit = GrWindowAt(record.x, record.y, false);
      auto* window = hit != nullptr ? static_cast<FXWindow*>(hit->owner()) : dispatch.root;
      benchmark::DoNotOptimize(window->handle(&dispatch.app, fxsel(MsgMotion, 0), event));
    }
  }
  state.SetItemsProcessed(state.iterations() * kMotions);
}

void Fx_DispatchMotion(benchmark::State& state) {
  DispatchTree& dispatch = tree();
  FXAppCore& core = *dispatch.app.getCore();
  for (auto _ : state) {
    for (GrInputEvent record : dispatch.records) {
      record.window = GrWindowAt(record.x, record.y, false);
      benchmark::DoNotOptimize(core.dispatchEvent(&record));
    }
  }
  state.SetItemsProcessed(state.iterations() * kMotions);
}

void Fx_AddAndRemove10000Timers(benchmark::State& state) {
  FXAppCore& core = *tree().app.getCore();
  std::vector<FXTimer> handles(kTimers);
  FXObject target;
  for (auto _ : state) {
    uint32_t seed = 99;
    for (FXTimer& handle : handles) {
      seed = seed * 1103515245u + 12345u;
      handle = core.addTimeout((seed >> 16) % 5000, &target, 1);
    }
    for (const FXTimer& handle : handles) core.removeTimeout(handle);
  }
  state.SetItemsProcessed(state.iterations() * kTimers);
}

// The same work behind a plain virtual function. Kept out of line: otherwise the compiler
// guesses the one override, inlines it and times a compare instead of a call.
class Receiver : public FXObject {
 public:
  [[gnu::noipa]] virtual int32_t plain(uint32_t selector) { return int32_t(selector & 1) + 1; }
};

void Plain_VirtualCall(benchmark::State& state) {
  Receiver receiver;
  Receiver* through = &receiver;
  benchmark::DoNotOptimize(through);
  for (auto _ : state) benchmark::DoNotOptimize(through->plain(fxsel(MsgCommand, 1)));
}

void Fx_ObjectHandle(benchmark::State& state) {
  FXApp& app = tree().app;
  FXObject* through = &app;
  benchmark::DoNotOptimize(through);
  // FXApp's map answers its quit command: a real lookup through the class's selector tree.
  for (auto _ : state) benchmark::DoNotOptimize(through->handle(nullptr, fxsel(MsgCommand, 1), nullptr));
}

BENCHMARK(Gr_WindowAt)->Unit(benchmark::kMillisecond);
BENCHMARK(Gr_WindowAtAndOneSend)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_DispatchMotion)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_AddAndRemove10000Timers)->Unit(benchmark::kMillisecond);
BENCHMARK(Plain_VirtualCall);
BENCHMARK(Fx_ObjectHandle);

}  // namespace

BENCHMARK_MAIN();
