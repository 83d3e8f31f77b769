// Showing a dialog of 40 widgets (making its windows, creating it with its frame, laying it out
// and painting it the first time) beside one full repaint of the same dialog, on the memory
// screen at 640 x 480 and 32 bits a pixel in the plain look: showing within 2.5 times the repaint.

#include <benchmark/benchmark.h>

#include <memory>

#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/dialog_box.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"640x480x32", 640, 480, 32};
constexpr int kRows = 10;
constexpr uint32_t kDecorations = 0xFE0000;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// Ten rows of a frame, a label, a check button and a push button: 40 widgets.
FXDialogBox* makeDialog(FXApp& app) {
  auto* dialog = new FXDialogBox(&app, text(u"Forty"), kDecorations, 0, 0, 0, 0, 8, 8, 8, 8, 4, 4);
  for (int row = 0; row < kRows; ++row) {
    auto* line =
        new FXHorizontalFrame(dialog, LayoutStretchX | FrameEtched, 0, 0, 0, 0, 2, 2, 2, 2, 4, 4);
    new FXLabel(line, text(u"A setting:"), nullptr, 0, 0, 0, 0, 0, 2, 2, 1, 1);
    new FXCheckButton(line, text(u"&Keep"), nullptr, 0, 0, 0, 0, 0, 0, 2, 2, 1, 1);
    new FXButton(line, text(u"&Change..."), nullptr, nullptr, 0, FrameOutset, 0, 0, 0, 0, 4, 4, 2,
                 2);
  }
  return dialog;
}

// Created, placed over the root, laid out by the update walk and painted.
void showDialog(FXDialogBox* dialog) {
  dialog->create();
  dialog->showPlaced(FXTopWindow::PlaceOverOwner);
  UpdateAndShowTree(dialog->getApp()->getRootWindow());
  MemoryScreenApp::paintExposes();
}

std::unique_ptr<MemoryScreenApp> opened;

MemoryScreenApp& screen() {
  if (!opened) opened = std::make_unique<MemoryScreenApp>(kScreen, 2);
  return *opened;
}

void Fx_ShowFortyWidgetDialog(benchmark::State& state) {
  FXApp& app = *screen().app;
  for (auto _ : state) {
    FXDialogBox* dialog = makeDialog(app);
    showDialog(dialog);
    state.PauseTiming();
    delete dialog;
    MemoryScreenApp::paintExposes();
    state.ResumeTiming();
  }
}

void Fx_RepaintFortyWidgetDialog(benchmark::State& state) {
  FXApp& app = *screen().app;
  FXDialogBox* dialog = makeDialog(app);
  showDialog(dialog);
  for (auto _ : state) {
    dialog->handle(dialog, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
    MemoryScreenApp::paintExposes();
  }
  delete dialog;
  MemoryScreenApp::paintExposes();
}

BENCHMARK(Fx_ShowFortyWidgetDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_RepaintFortyWidgetDialog)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { opened.reset(); });
}
