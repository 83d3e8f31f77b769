// The pending dialog's worker-side setter on the memory screen at 640x480x32. One locked step
// progress report (GUI lock, the step bar's handler, unlock with wake-up, then the exposes it
// queued painted) beside the least such an update can cost: a bare lock/unlock pair with
// wake-up and a repaint of the same bar. The setter should stay within 2 times of it. A second
// reference puts the lock pair around the bar's own setter, which repaints only the strip that
// changed. All alternate between two values, so every call changes what the bar shows.
// Counters: pixels of the bar, and exposes painted and their pixels per call (what each side
// really repainted).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "graphics/event_wait.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/layout/switcher.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/pending_dialog.h"

namespace {

constexpr uint32_t kLow = 30;
constexpr uint32_t kHigh = 70;
constexpr int32_t kDialogWidth = 370;
constexpr int32_t kDialogHeight = 400;

int64_t exposesPainted = 0;
int64_t pixelsExposed = 0;

// The memory screen app's expose painter, counting what it paints.
void CountAndPaintExpose(GrInputEvent* event) {
  if (event->code == GrEventExpose && event->window != nullptr) {
    ++exposesPainted;
    pixelsExposed += int64_t(event->x2 - event->x1) * (event->y2 - event->y1);
  }
  PaintBenchExpose(event);
}

// One application over the memory screen with the dialog shown and painted once.
class PendingScene {
 public:
  PendingScene() : opened(grtest::kHeadless32) {
    dialog = new FXVPendingDialog(opened.app->getRootWindow(), FXUnicodeString(), 0, 0, 0, 0, 0, 4,
                                  4, 4, 4, 4, 4);
    dialog->create();
    dialog->show();
    // The plain application has no resource folder, so the banner column comes out empty and
    // the dialog too short to show its bars: give it the size it has without a banner, wholly
    // on the screen.
    dialog->position(0, 0, kDialogWidth, kDialogHeight);
    UpdateAndShowTree(dialog);
    // The loop's first pass maps the dialog's windows on the screen.
    opened.app->runWhileEvents(nullptr);
    GrSetEventCallback(CountAndPaintExpose);
    MemoryScreenApp::paintExposes();
    // Panel 0 of the switcher is the step bar.
    stepBar = static_cast<FXProgressBar*>(dialog->getSwitcher()->getFirst());
  }
  uint32_t nextValue() {
    value = value == kLow ? kHigh : kLow;
    return value;
  }

  MemoryScreenApp opened;
  FXVPendingDialog* dialog = nullptr;
  FXProgressBar* stepBar = nullptr;

 private:
  uint32_t value = kLow;
};

std::unique_ptr<PendingScene> made;

PendingScene& scene() {
  if (!made) made = std::make_unique<PendingScene>();
  return *made;
}

// Exposes and their pixels counted since `start`, per iteration.
struct ExposeCount {
  int64_t exposes = exposesPainted;
  int64_t pixels = pixelsExposed;
};

void setCounters(benchmark::State& state, const FXProgressBar* bar, const ExposeCount& start) {
  state.counters["pixels"] = double(bar->getWidth()) * bar->getHeight();
  state.counters["exposes"] = benchmark::Counter(double(exposesPainted - start.exposes),
                                                 benchmark::Counter::kAvgIterations);
  state.counters["exposed"] =
      benchmark::Counter(double(pixelsExposed - start.pixels), benchmark::Counter::kAvgIterations);
}

void Fxv_PendingSetProgressLocked(benchmark::State& state) {
  PendingScene& shown = scene();
  const ExposeCount start;
  for (auto _ : state) {
    shown.dialog->setProgressLocked(shown.nextValue());
    MemoryScreenApp::paintExposes();
  }
  setCounters(state, shown.stepBar, start);
}

// The reference: the lock pair with wake-up, then the whole bar repainted at the same value.
void Ref_LockPairAndBarRepaint(benchmark::State& state) {
  PendingScene& shown = scene();
  const ExposeCount start;
  for (auto _ : state) {
    GrLockGui();
    GrUnlockGui(true);
    shown.stepBar->update();
    MemoryScreenApp::paintExposes();
  }
  setCounters(state, shown.stepBar, start);
}

// The tighter reference: the lock pair around the bar's own setter, so the same strip is
// repainted; what is left between it and the dialog's setter is the command dispatch.
void Ref_LockPairAndBarSetProgress(benchmark::State& state) {
  PendingScene& shown = scene();
  const ExposeCount start;
  for (auto _ : state) {
    GrLockGui();
    shown.stepBar->setProgress(shown.nextValue());
    GrUnlockGui(true);
    MemoryScreenApp::paintExposes();
  }
  setCounters(state, shown.stepBar, start);
}

}  // namespace

BENCHMARK(Fxv_PendingSetProgressLocked);
BENCHMARK(Ref_LockPairAndBarRepaint);
BENCHMARK(Ref_LockPairAndBarSetProgress);

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
