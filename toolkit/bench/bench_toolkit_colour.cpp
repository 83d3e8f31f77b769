// The colour wheel's disc (104 x 104, one HSV conversion a pixel) computed and rendered into its
// image, beside the graphics layer filling the same pixels of a window (target: within 10 times
// the fill); and a full repaint of the colour dialog beside the graphics layer filling the
// dialog's whole frame (target: within 2 times). On the memory screen at 640 x 480 and 32 bits a
// pixel in the plain look, over a main window that owns the dialog.

#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/context.h"
#include "graphics/region.h"
#include "graphics/window.h"
#include "toolkit/bench/main_window_screen.h"
#include "toolkit/controls/colour/color_dialog.h"
#include "toolkit/controls/colour/color_wheel.h"
#include "toolkit/draw/image.h"
#include "toolkit/windows/top_mdi_child.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"640x480x32", 640, 480, 32};
constexpr int32_t kDial = 104;
// Layout hints: fixed width and height.
constexpr uint32_t kFixedSize = 0x300;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// The main window owns the wheel and the dialog.
MainWindowScreen opened;
FXColorWheel* wheel = nullptr;

void screen() {
  opened.open(kScreen, [](FXMainWindow* mainWindow) {
    wheel = new FXColorWheel(mainWindow, nullptr, 0, kFixedSize, 0, 0, kDial, kDial, 0, 0, 0, 0);
  });
}

// Fills the region of a window with the graphics layer's context, each iteration.
void fillWindow(benchmark::State& state, FXWindow* window, int32_t width, int32_t height) {
  GrWindow* platform = window->platformWindow();
  GrContext& context = *platform->getContextWithChildren();
  GrRegion area;
  area.setRect(0, 0, width, height);
  uint32_t colour = 0xff102030u;
  for (auto _ : state) {
    context.setForeground(colour);
    context.fillRegion(area);
    colour ^= 0x00010101u;
  }
  platform->releaseContext(&context);
  state.SetItemsProcessed(state.iterations() * width * height);
}

void Fx_RenderWheelDisc(benchmark::State& state) {
  screen();
  FXImage* dial = wheel->getDialImage();
  if (dial->getWidth() != kDial) state.SkipWithError("the dial is not 104 x 104");
  for (auto _ : state) {
    wheel->fillDial();
    dial->render();
  }
  state.SetItemsProcessed(state.iterations() * kDial * kDial);
}

void Gr_FillWheelPixels(benchmark::State& state) {
  screen();
  fillWindow(state, wheel, kDial, kDial);
}

FXColorDialog* shownDialog() {
  auto* dialog = new FXColorDialog(opened.mainWindow, text(u"Colour"), 0, 0, 0, 0, 0);
  ShowBenchDialog(dialog);
  return dialog;
}

void Fx_RepaintColourDialog(benchmark::State& state) {
  screen();
  FXColorDialog* dialog = shownDialog();
  FXWindow* frame = dialog->getFrame();
  for (auto _ : state) {
    // The frame's redraw damages its whole tree, each window once.
    frame->handle(frame, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
    MemoryScreenApp::paintExposes();
  }
  state.SetItemsProcessed(state.iterations() * frame->getWidth() * frame->getHeight());
  delete dialog;
  MemoryScreenApp::paintExposes();
}

void Gr_FillColourDialog(benchmark::State& state) {
  screen();
  FXColorDialog* dialog = shownDialog();
  FXWindow* frame = dialog->getFrame();
  fillWindow(state, frame, frame->getWidth(), frame->getHeight());
  delete dialog;
  MemoryScreenApp::paintExposes();
}

BENCHMARK(Fx_RenderWheelDisc)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillWheelPixels)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_RepaintColourDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillColourDialog)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { opened.close(); });
}
