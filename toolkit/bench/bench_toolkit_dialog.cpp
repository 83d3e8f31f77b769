// Showing a dialog of 40 widgets (making its windows, creating it with its frame, laying it out
// and painting it the first time) beside one full repaint of the same dialog, on the memory
// screen at 640 x 480 and 32 bits a pixel in the plain look, over a main window that owns the
// dialog: the target is showing within 2.5 times the repaint.

#include <benchmark/benchmark.h>

#include <memory>

#include "toolkit/bench/main_window_screen.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/top_mdi_child.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"640x480x32", 640, 480, 32};
constexpr int kRows = 10;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// Ten rows of a frame, a label, a check button and a push button: 40 widgets, at the dialog's
// default size once created.
FXDialogBox* makeDialog(FXWindow* owner) {
  auto* dialog = new FXDialogBox(owner, text(u"Forty"), MainWindowScreen::kDecorations, 0, 0, 0, 0,
                                 8, 8, 8, 8, 4, 4);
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

// The main window owns the dialogs.
MainWindowScreen opened;

void screen() {
  opened.open(kScreen, [](FXMainWindow*) {});
}

void Fx_ShowFortyWidgetDialog(benchmark::State& state) {
  screen();
  for (auto _ : state) {
    FXDialogBox* dialog = makeDialog(opened.mainWindow);
    ShowBenchDialog(dialog);
    state.PauseTiming();
    delete dialog;
    MemoryScreenApp::paintExposes();
    state.ResumeTiming();
  }
}

void Fx_RepaintFortyWidgetDialog(benchmark::State& state) {
  screen();
  FXDialogBox* dialog = makeDialog(opened.mainWindow);
  ShowBenchDialog(dialog);
  FXWindow* frame = dialog->getFrame();
  for (auto _ : state) {
    // The frame's redraw damages the title bar, border and caption buttons; the dialog's own
    // redraw every window of the dialog (they hang under the dialog, not under its frame): each
    // once.
    frame->handle(frame, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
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
  return RunBenchmarksThenDrop(argc, argv, [] { opened.close(); });
}
