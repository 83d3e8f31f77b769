#pragma once
// The application opened over the graphics layer's memory screen, for the benchmarks that repaint
// real windows: every expose goes to its window's paint pass, as the event loop would send it.

#include <benchmark/benchmark.h>

#include <optional>

#include "graphics/input_event.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/window.h"

inline void PaintBenchExpose(GrInputEvent* event) {
  if (event->code != GrEventExpose || event->window == nullptr) return;
  auto* window = static_cast<FXWindow*>(event->window->owner());
  if (window == nullptr) return;
  const FXRectangle area{int16_t(event->x1), int16_t(event->y1), int16_t(event->x2 - event->x1),
                         int16_t(event->y2 - event->y1)};
  window->paintTree(area, nullptr);
}

// The update walk as the event loop runs it: lays out and shows what waited for a layout.
inline void UpdateAndShowTree(FXWindow* window) {
  window->handle(window, fxsel(MsgUpdate, 0), nullptr);
  window->showAfterLayout();
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    UpdateAndShowTree(child);
}

class MemoryScreenApp {
 public:
  // Theme 2 is the classic look; 0 leaves the choice to the screen's depth.
  explicit MemoryScreenApp(const grtest::HeadlessMode& mode, int theme = 0) {
    grtest::PrepareHeadlessScreen(mode);
    char program[] = "bench";
    char defaults[] = "-defaults";
    char themeOption[] = "-theme";
    char themeChoice[] = {char('0' + theme), '\0'};
    char* arguments[] = {program, defaults, themeOption, themeChoice, nullptr};
    int32_t count = 4;
    app.emplace();
    app->init(count, arguments);
    app->create();
    GrSetEventCallback(PaintBenchExpose);
  }
  // Deleting the application deletes the root window and every tree under it.
  ~MemoryScreenApp() {
    app.reset();
    grtest::CloseHeadlessScreen();
  }
  MemoryScreenApp(const MemoryScreenApp&) = delete;
  MemoryScreenApp& operator=(const MemoryScreenApp&) = delete;

  // Paints every pending expose.
  static void paintExposes() { GrFlushExposes(nullptr, nullptr); }

  std::optional<FXApp> app;
};

// Runs the benchmarks, then `drop` (which deletes the scene holding a MemoryScreenApp) before the
// program's statics and the thread's region scratch go: closing the screen still combines
// regions.
inline int RunBenchmarksThenDrop(int argc, char** argv, void (*drop)()) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  drop();
  return 0;
}
