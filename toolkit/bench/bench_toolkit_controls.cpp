// Repaint of a 640 x 480 window on the memory screen at 32 bits a pixel holding 200 controls (100
// labels and 100 framed push buttons in a grid of 10 x 20 cells), redrawn through the toolkit's
// paint pass in the classic look, beside the graphics layer filling the same area and drawing the
// same strings at the same places with drawText16.
// Target: the controls within 2 times the reference.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/window.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/font.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

// The look the controls are painted in, as the image-surface version of this bench painted them.
constexpr int kClassicTheme = 2;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr int kCellWidth = kWidth / kColumns;
constexpr int kCellHeight = kHeight / kRows;

std::u16string cellText(int index) {
  std::u16string text = index % 2 ? u"Button " : u"Label ";
  for (char digit : std::to_string(index)) text += char16_t(digit);
  return text;
}

// The controls on a top-level window covering the memory screen, as an application shows them:
// each control with its platform window, or all of them windowless in the window's back buffer.
// The made font comes first: opening the screen loads the font substitutes from the same store.
struct Controls {
  FXFont* font = MadeFont::instance().font.get();
  MemoryScreenApp opened{grtest::kHeadless32, kClassicTheme};
  FXComposite* window = nullptr;
  std::vector<FXLabel*> cells;

  explicit Controls(bool windowless) {
    window = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, kWidth, kHeight);
    for (int index = 0; index < kColumns * kRows; ++index) {
      const int x = index % kColumns * kCellWidth;
      const int y = index / kColumns * kCellHeight;
      const FXUnicodeString text = FXUnicodeString::fromUtf16(cellText(index).c_str());
      FXLabel* cell = index % 2 ? new FXButton(window, text, nullptr, nullptr, 0, FrameOutset, x, y,
                                               kCellWidth, kCellHeight, 4, 4, 2, 2)
                                : new FXLabel(window, text, nullptr, LabelCut, x, y, kCellWidth,
                                              kCellHeight, 2, 2, 2, 2);
      cell->setFont(font);
      cell->setLabelStyle(LabelEllipsis);
      if (windowless) cell->makeWindowless();
      cells.push_back(cell);
    }
    if (windowless) window->setFlagBits(FXWindow::FlagDoubleBuffered, true);
    window->create();
    window->show();
    window->position(0, 0, kWidth, kHeight);
    UpdateAndShowTree(window);
    repaint();
  }
  // The toolkit's redraw of the window and its controls, painted at once.
  void repaint() {
    window->handle(window, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
    MemoryScreenApp::paintExposes();
  }

  static Controls& instance(bool windowless = false);
};

// Made on first use and dropped before the program's statics go, the screen's among them. One
// scene at a time: the memory screen is opened once.
std::unique_ptr<Controls> made;
bool madeWindowless = false;

Controls& Controls::instance(bool windowless) {
  if (made && madeWindowless != windowless) made.reset();
  if (!made) made = std::make_unique<Controls>(windowless);
  madeWindowless = windowless;
  return *made;
}

void repaintControls(benchmark::State& state, bool windowless) {
  Controls& controls = Controls::instance(windowless);
  for (auto _ : state) controls.repaint();
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void Fx_RepaintLabelsAndButtons(benchmark::State& state) { repaintControls(state, false); }
void Fx_RepaintWindowlessLabelsAndButtons(benchmark::State& state) { repaintControls(state, true); }

// The same area filled and the same strings drawn at the same places on the window's context.
// The context reaches over the children: the plain one leaves out their windows, which cover the
// whole window, and would draw nothing.
void Gr_FillAndDrawText16(benchmark::State& state) {
  Controls& controls = Controls::instance();
  GrWindow* platform = controls.window->platformWindow();
  GrContext& context = *platform->getContextWithChildren();
  GrFont* font = controls.font->getGrFont();
  const int32_t ascent = controls.font->getFontAscent();
  GrRegion whole;
  whole.setRect(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    context.setForeground(0xffd4d0c8u);
    context.fillRegion(whole);
    context.setForeground(0xff000000u);
    for (const FXLabel* cell : controls.cells) {
      const FXUnicodeString& text = cell->getText();
      context.drawText16(cell->getX() + cell->getTextX(), cell->getY() + cell->getTextY() + ascent,
                         reinterpret_cast<const uint16_t*>(text.array()),
                         uint32_t(cell->getShownLength()), font, 1);
    }
  }
  platform->releaseContext(&context);
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

BENCHMARK(Fx_RepaintLabelsAndButtons);
BENCHMARK(Fx_RepaintWindowlessLabelsAndButtons);
BENCHMARK(Gr_FillAndDrawText16);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
