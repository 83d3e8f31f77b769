// The element tree and the cell texts at list sizes, on the memory screen at 800x600, 32 bits a
// pixel, classic look. Targets, against references in the same run:
// - repainting the 800x600 viewport of a window holding 100,000 leaves (rows of 20 pixels) within
//   2 times the same repaint with 1,000 leaves, and within 3 times the graphics layer filling the
//   viewport; the repaint halfway down the 100,000 rows is timed too;
// - elementAt at the last of 100,000 leaves within 2 times a linear scan of a plain array of as
//   many rectangles;
// - fitting 100,000 file names into two lines of 80 pixels within 3 times measuring their full
//   widths once with the same font.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/window.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/font.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"
#include "widgets/elements/container_window.h"
#include "widgets/elements/icon_item_text.h"

namespace {

constexpr int kClassicTheme = 2;
constexpr grtest::HeadlessMode kScreen{"800x600x32", 800, 600, 32};
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kRow = 20;
constexpr int32_t kManyRows = 100000;
constexpr int32_t kFewRows = 1000;
constexpr int32_t kTextWidth = 80;

class RowsWindow : public FXVContainerWindow {
 public:
  RowsWindow(FXComposite* parent, int32_t rows) : FXVContainerWindow(parent, 0) {
    for (int32_t row = 0; row < rows; ++row)
      (new FXVTerminal(this))->position(0, row * kRow, kWidth, kRow);
  }
  int32_t contentWidth() override { return kWidth; }
  int32_t contentHeight() override { return root.count() * kRow; }
};

// Varied names, some with blanks where lines may break.
std::u16string fileName(int32_t index) {
  static const char16_t* const stems[] = {u"Quarterly report ", u"IMG_", u"backup-set-",
                                          u"Notes on the disk layout ", u"setup"};
  std::u16string name = stems[index % 5];
  name += std::u16string(u"0000000").substr(0, 7 - std::to_string(index).size());
  for (char digit : std::to_string(index)) name += char16_t(digit);
  name += index % 3 == 0 ? u".txt" : u" final version.docx";
  return name;
}

struct Scene {
  MadeFont& fontFile = MadeFont::instance();
  MemoryScreenApp opened{kScreen, kClassicTheme};
  std::unique_ptr<FXFontDevice> font;
  FXComposite* shell = nullptr;
  RowsWindow* many = nullptr;
  RowsWindow* few = nullptr;
  std::vector<FXVRect> rectangles;
  std::vector<FXUnicodeString> names;

  Scene() {
    font = std::make_unique<FXFontDevice>(&*opened.app, FXUnicodeString::fromUtf16(u"helvetica"),
                                          14, 400, 1, 0, 0, 0);
    font->create();
    shell = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, kWidth, kHeight);
    many = new RowsWindow(shell, kManyRows);
    few = new RowsWindow(shell, kFewRows);
    shell->create();
    shell->show();
    shell->position(0, 0, kWidth, kHeight);
    for (RowsWindow* window : {many, few}) window->position(0, 0, kWidth, kHeight);
    few->hide();
    UpdateAndShowTree(shell);
    MemoryScreenApp::paintExposes();
    for (int32_t row = 0; row < kManyRows; ++row) rectangles.push_back({0, row * kRow, kWidth, kRow});
    for (int32_t i = 0; i < kManyRows; ++i)
      names.push_back(FXUnicodeString::fromUtf16(fileName(i).c_str()));
  }
  void show(RowsWindow* shown) {
    for (RowsWindow* window : {many, few}) {
      if (window == shown) {
        window->show();
      } else {
        window->hide();
      }
    }
    UpdateAndShowTree(shell);
    MemoryScreenApp::paintExposes();
  }

  static Scene& instance();
};

std::unique_ptr<Scene> made;

Scene& Scene::instance() {
  if (!made) made = std::make_unique<Scene>();
  return *made;
}

void repaint(benchmark::State& state, RowsWindow* window, int32_t top) {
  Scene& scene = Scene::instance();
  scene.show(window);
  window->setPosition(0, -top);
  MemoryScreenApp::paintExposes();
  for (auto _ : state) {
    window->update();
    MemoryScreenApp::paintExposes();
  }
  window->setPosition(0, 0);
}

void Fx_Repaint100000Leaves(benchmark::State& state) {
  repaint(state, Scene::instance().many, 0);
}

void Fx_Repaint1000Leaves(benchmark::State& state) { repaint(state, Scene::instance().few, 0); }

void Fx_Repaint100000LeavesHalfway(benchmark::State& state) {
  repaint(state, Scene::instance().many, kManyRows / 2 * kRow);
}

void Gr_FillViewport(benchmark::State& state) {
  Scene& scene = Scene::instance();
  scene.show(scene.many);
  GrWindow* platform = scene.many->platformWindow();
  GrContext& context = *platform->getContext();
  GrRegion viewport;
  viewport.setRect(0, 0, scene.many->getViewportWidth(), scene.many->getViewportHeight());
  for (auto _ : state) {
    context.setForeground(0xff0000ffu);
    context.fillRegion(viewport);
  }
  platform->releaseContext(&context);
}

void Fx_ElementAtLastOf100000(benchmark::State& state) {
  FXVContainer& root = Scene::instance().many->getRootContainer();
  const int32_t y = (kManyRows - 1) * kRow + 5;
  for (auto _ : state) benchmark::DoNotOptimize(root.elementAt(10, y));
}

void Std_ScanRectanglesToLast(benchmark::State& state) {
  const std::vector<FXVRect>& rectangles = Scene::instance().rectangles;
  const int32_t y = (kManyRows - 1) * kRow + 5;
  for (auto _ : state) {
    const FXVRect* found = nullptr;
    for (const FXVRect& r : rectangles) {
      if (r.x <= 10 && 10 < r.x + r.w && r.y <= y && y < r.y + r.h) {
        found = &r;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}

void Fx_FitNamesIntoTwoLines(benchmark::State& state) {
  Scene& scene = Scene::instance();
  std::vector<FXVIconItemTextSimple> texts(scene.names.size());
  for (size_t i = 0; i < texts.size(); ++i) texts[i].setText(scene.names[i]);
  for (auto _ : state) {
    int32_t widest = 0;
    for (FXVIconItemTextSimple& text : texts)
      widest = std::max(widest, text.fit(scene.font.get(), kTextWidth, 2, false));
    benchmark::DoNotOptimize(widest);
  }
  state.SetItemsProcessed(state.iterations() * kManyRows);
}

void Fx_MeasureNamesOnce(benchmark::State& state) {
  Scene& scene = Scene::instance();
  for (auto _ : state) {
    int32_t widest = 0;
    for (const FXUnicodeString& name : scene.names)
      widest = std::max(widest, scene.font->getTextWidth(name));
    benchmark::DoNotOptimize(widest);
  }
  state.SetItemsProcessed(state.iterations() * kManyRows);
}

BENCHMARK(Fx_Repaint100000Leaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_Repaint1000Leaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_Repaint100000LeavesHalfway)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillViewport)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_ElementAtLastOf100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Std_ScanRectanglesToLast)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_FitNamesIntoTwoLines)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_MeasureNamesOnce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
