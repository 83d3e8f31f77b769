// The status line following the pointer: 10,000 pointer moves across eight buttons that each
// have a help text, each move handed to the input dispatcher, followed by the status bar's update
// pass (the help query and the new text) and the repaint of what changed, on the memory screen at
// 32 bits a pixel in the classic look; beside repainting the status line's rectangle once for
// each move.
// Target: the updates within 1.5 times the reference.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/input_event.h"
#include "toolkit/app/app_core.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/button.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/statusline.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kClassicTheme = 2;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kButtons = 8;
constexpr int kMoves = 10000;

std::u16string buttonText(int index) {
  const std::u16string number(1, char16_t(u'1' + index));
  return u"Button " + number + u"\t\tWhat button " + number + u" does";
}

// A window covering the screen: a row of buttons over a status bar at its foot.
struct Scene {
  FXFont* font = MadeFont::instance().font.get();
  MemoryScreenApp opened{grtest::kHeadless32, kClassicTheme};
  FXVerticalFrame* window = nullptr;
  FXStatusbar* bar = nullptr;
  std::vector<FXButton*> buttons;

  Scene() {
    window = new FXVerticalFrame(opened.app->getRootWindow(), 0, 0, 0, kWidth, kHeight, 0, 0, 0,
                                 0, 0, 0);
    for (int index = 0; index < kButtons; ++index) {
      auto* button = new FXButton(window, FXUnicodeString::fromUtf16(buttonText(index).c_str()),
                                  nullptr, nullptr, 0, FrameOutset, 0, 0, 0, 0, 4, 4, 2, 2);
      button->setFont(font);
      buttons.push_back(button);
    }
    bar = new FXStatusbar(window, LayoutFarSide | LayoutStretchX, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
    bar->getStatusLine()->setFont(font);
    window->create();
    window->show();
    window->position(0, 0, kWidth, kHeight);
    UpdateAndShowTree(window);
    MemoryScreenApp::paintExposes();
  }
  // A pointer record at the middle of a button, as the graphics layer hands it over.
  void movePointerTo(const FXButton* button) {
    GrInputEvent record;
    record.code = GrEventMotion;
    record.window = button->platformWindow();
    record.x = button->getX() + button->getWidth() / 2;
    record.y = button->getY() + button->getHeight() / 2;
    opened.app->getCore()->dispatchEvent(&record);
  }
};

std::unique_ptr<Scene> made;

Scene& scene() {
  if (!made) made = std::make_unique<Scene>();
  return *made;
}

void Fx_StatusLineFollowsPointer(benchmark::State& state) {
  Scene& shown = scene();
  for (auto _ : state) {
    for (int move = 0; move < kMoves; ++move) {
      shown.movePointerTo(shown.buttons[size_t(move % kButtons)]);
      UpdateAndShowTree(shown.bar);
      MemoryScreenApp::paintExposes();
    }
  }
  // The last move's button answered: the line shows its help text.
  if (shown.bar->getStatusLine()->getText() != shown.buttons[(kMoves - 1) % kButtons]->getHelpText())
    state.SkipWithError("the status line does not follow the pointer");
  state.SetItemsProcessed(state.iterations() * kMoves);
}

void Ref_RepaintStatusLineRectangle(benchmark::State& state) {
  Scene& shown = scene();
  FXStatusline* line = shown.bar->getStatusLine();
  for (auto _ : state) {
    for (int move = 0; move < kMoves; ++move) {
      line->update();
      MemoryScreenApp::paintExposes();
    }
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}

BENCHMARK(Fx_StatusLineFollowsPointer)->Unit(benchmark::kMillisecond);
BENCHMARK(Ref_RepaintStatusLineRectangle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
