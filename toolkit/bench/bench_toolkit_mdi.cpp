// Moving an MDI frame of 400x300 by its title bar in 100 pointer steps on the memory screen at
// 640x480x32: each step takes the inverted band away and draws it at the pointer, the release
// takes it away, moves the frame and paints what changed. Beside it the graphics layer's own
// inverted strokes of the same 200 rectangles on the client, without the toolkit. The drag should
// cost no more than twice the strokes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "graphics/context.h"
#include "graphics/window.h"
#include "toolkit/app/event.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_client.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kFrameX = 40;
constexpr int32_t kFrameY = 40;
constexpr int32_t kFrameWidth = 400;
constexpr int32_t kFrameHeight = 300;
constexpr int32_t kSteps = 100;
// Where the title bar is held.
constexpr int32_t kHoldX = 100;
constexpr int32_t kHoldY = 10;
constexpr int32_t kRasterInvert = 6;

class TopLevel : public FXComposite {
 public:
  using FXComposite::FXComposite;
};

// One application over the memory screen with a client over the screen and one frame in it.
class MdiScene {
 public:
  MdiScene() : opened(grtest::kHeadless32, 2) {
    auto* top = new TopLevel(&*opened.app, nullptr, 0, 0, 0, kScreenWidth, kScreenHeight);
    client = new FXMDIClient(top, 0, 0, 0, kScreenWidth, kScreenHeight);
    frame = new FXMDIChild(client, FXUnicodeString::fromUtf16(u"Moved"), nullptr, nullptr, 0,
                           kFrameX, kFrameY, kFrameWidth, kFrameHeight);
    new FXWindow(frame, 0, 0, 0, 10, 10);
    top->create();
    top->show();
    UpdateAndShowTree(top);
    MemoryScreenApp::paintExposes();
  }

  // A press on the title bar, 100 one-pixel steps right (left on the way back), the release.
  void drag(int32_t direction) {
    FXEvent event;
    event.clickCount = 1;
    event.winX = int16_t(kHoldX);
    event.winY = int16_t(kHoldY);
    frame->handle(nullptr, fxsel(MsgLeftButtonPress, 0), &event);
    event.moved = 1;
    for (int32_t step = 1; step <= kSteps; ++step) {
      event.winX = int16_t(kHoldX + direction * step);
      frame->handle(nullptr, fxsel(MsgMotion, 0), &event);
    }
    frame->handle(nullptr, fxsel(MsgLeftButtonRelease, 0), &event);
    UpdateAndShowTree(frame);
    MemoryScreenApp::paintExposes();
  }

  // The same rectangles as the drag's band, drawn and taken away by the graphics layer.
  void rawStrokes(int32_t direction) {
    GrWindow* window = client->platformWindow();
    GrContext* context = window->getContextWithChildren();
    context->setRasterOp(kRasterInvert);
    context->setForeground(client->getBackColor().getColor());
    const int32_t border = frame->getFrameBorder();
    const int32_t w = kFrameWidth - border;
    const int32_t h = kFrameHeight - border;
    const int32_t y = frame->getY() + border / 2;
    int32_t previous = 0;
    for (int32_t step = 1; step <= kSteps + 1; ++step) {
      if (step > 1) stroke(context, previous, y, w, h);
      if (step > kSteps) break;
      previous = frame->getX() + direction * step + border / 2;
      stroke(context, previous, y, w, h);
    }
    window->releaseContext(context);
  }

  static void stroke(GrContext* context, int32_t x, int32_t y, int32_t w, int32_t h) {
    context->drawLine(x, y, x + w - 1, y);
    context->drawLine(x + w, y, x + w, y + h - 1);
    context->drawLine(x + w, y + h, x + 1, y + h);
    context->drawLine(x, y + h, x, y + 1);
  }

  MemoryScreenApp opened;
  FXMDIClient* client = nullptr;
  FXMDIChild* frame = nullptr;
};

// Made on first use and dropped before the program's statics go, the screen's among them.
std::unique_ptr<MdiScene> made;

MdiScene& scene() {
  if (!made) made = std::make_unique<MdiScene>();
  return *made;
}

void Fx_MdiMoveDrag(benchmark::State& state) {
  MdiScene& shown = scene();
  for (auto _ : state) shown.drag(shown.frame->getX() == kFrameX ? 1 : -1);
  if (shown.frame->getX() != kFrameX && shown.frame->getX() != kFrameX + kSteps)
    state.SkipWithError("the frame did not follow the drag");
}

// The reference: the band's 200 rectangles stroked inverted straight on the graphics layer.
void Gr_RawInvertedStrokes(benchmark::State& state) {
  MdiScene& shown = scene();
  int32_t direction = 1;
  for (auto _ : state) {
    shown.rawStrokes(direction);
    direction = -direction;
  }
}

}  // namespace

BENCHMARK(Fx_MdiMoveDrag)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_RawInvertedStrokes)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
