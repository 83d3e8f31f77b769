// Repaint of a 640 x 480 window holding 200 controls (100 labels and 100 framed push buttons in a
// grid of 10 x 20 cells), each painted at its place through the classic look, beside the graphics
// layer filling the same area and drawing the same strings at the same places with drawText16.
// Target: the controls within 2 times the reference.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/screen.h"
#include "graphics/window.h"
#include "toolkit/bench/bench_surface.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/font.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr int kCellWidth = kWidth / kColumns;
constexpr int kCellHeight = kHeight / kRows;

// The one place the bench's screen is made: an image surface of the window's size under a root
// window of that size, and a paint device on it. No display is opened.
struct BenchScreen {
  GrImage surface;
  std::unique_ptr<BenchSurface> drawable;
  std::unique_ptr<BenchPaintDevice> device;
};

std::unique_ptr<BenchScreen> makeBenchScreen(FXApp& app) {
  grScreen.width = kWidth;
  grScreen.height = kHeight;
  GrOpenRootWindow();
  auto screen = std::make_unique<BenchScreen>();
  screen->surface.init(kWidth, kHeight, GrImageRGBA);
  screen->drawable = std::make_unique<BenchSurface>(&app, screen->surface);
  screen->device = std::make_unique<BenchPaintDevice>(&app, screen->drawable.get());
  return screen;
}

std::u16string cellText(int index) {
  std::u16string text = index % 2 ? u"Button " : u"Label ";
  for (char digit : std::to_string(index)) text += char16_t(digit);
  return text;
}

struct Controls {
  FXApp app;
  std::unique_ptr<BenchScreen> screen = makeBenchScreen(app);
  FXComposite* window = nullptr;
  std::vector<FXLabel*> cells;

  Controls() {
    window = new FXComposite(app.getRootWindow(), 0, 0, 0, kWidth, kHeight);
    FXFont* font = MadeFont::instance().font.get();
    for (int index = 0; index < kColumns * kRows; ++index) {
      const int x = index % kColumns * kCellWidth;
      const int y = index / kColumns * kCellHeight;
      const FXUnicodeString text = FXUnicodeString::fromUtf16(cellText(index).c_str());
      FXLabel* cell =
          index % 2 ? new FXButton(window, text, nullptr, nullptr, 0, FrameOutset, x, y,
                                   kCellWidth, kCellHeight, 4, 4, 2, 2)
                    : new FXLabel(window, text, nullptr, LabelCut, x, y, kCellWidth, kCellHeight,
                                  2, 2, 2, 2);
      cell->setFont(font);
      cell->setLabelStyle(LabelEllipsis);
      cell->layoutContents(kCellWidth);
      cells.push_back(cell);
    }
  }
  ~Controls() { delete window; }

  static Controls& instance() {
    static Controls made;
    return made;
  }
};

void Fx_RepaintLabelsAndButtons(benchmark::State& state) {
  Controls& controls = Controls::instance();
  FXPaintDevice& device = *controls.screen->device;
  const FXRectangle whole(0, 0, kCellWidth, kCellHeight);
  for (auto _ : state) {
    for (FXLabel* cell : controls.cells) {
      device.setOrigin(cell->getX(), cell->getY());
      cell->paint(&device, whole);
    }
    device.setOrigin(0, 0);
  }
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void Gr_FillAndDrawText16(benchmark::State& state) {
  Controls& controls = Controls::instance();
  GrContext& context = *controls.screen->device->getContext();
  GrFont* font = MadeFont::instance().font->getGrFont();
  const int32_t ascent = MadeFont::instance().font->getFontAscent();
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
  state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

BENCHMARK(Fx_RepaintLabelsAndButtons);
BENCHMARK(Gr_FillAndDrawText16);

}  // namespace

BENCHMARK_MAIN();
