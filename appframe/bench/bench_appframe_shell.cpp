// The shell window filled as a main window is (a top panel with the menu bar, the explorer
// column, the category view with 200 items in 4 groups, the status bar) on the memory screen at
// 800x600, 32 bits a pixel, repainted whole; beside the graphics layer's fill of the same bytes
// and drawText16 of the same 200 titles. Target: within 3 times.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/shell_window.h"
#include "appframe/velmora_app.h"
#include "graphics/context.h"
#include "graphics/region.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/window.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/font.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"800x600x32", 800, 600, 32};
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kGroups = 4;
constexpr int32_t kItems = 200;

std::string titleOf(int32_t index) { return "Operation number " + std::to_string(index); }

struct ShellScene {
  FXVelmoraApp* app = nullptr;
  FXVShellWindow* window = nullptr;
  FXVShellCategoryView* view = nullptr;

  ShellScene() {
    grtest::PrepareHeadlessScreen(kScreen);
    app = new FXVelmoraApp;
    openDisplayWithDefaults(*app);
    app->create();
    GrSetEventCallback(PaintBenchExpose);
    window = new FXVShellWindow(app, FXUnicodeString::fromUtf16(u"Shell"), nullptr, nullptr,
                                0xf0fe0000, 0, 0, kWidth, kHeight, 0, 0, 0, 0, 0, 0);
    window->getMenubar();
    view = static_cast<FXVShellCategoryView*>(window->makeCategoryView());
    window->create();
    for (int32_t group = 0; group < kGroups; ++group) {
      FXVShellCategoryGroup* made = view->addGroup("group" + std::to_string(group));
      made->setTitle(FXUnicodeString::fromUtf16((u"Group " + std::u16string(1, char16_t(u'A' + group))).c_str()));
      for (int32_t item = group; item < kItems; item += kGroups) {
        FXVVerbRecord* record = window->createVerbRecord("verb" + std::to_string(item), item + 1);
        record->setProperty("title", titleOf(item));
        window->insertVerbRecord(made, record);
      }
    }
    window->showPlaced(0);
    window->position(0, 0, kWidth, kHeight);
    // The window lives in a frame under the root: the walk starts there, as the loop's does.
    UpdateAndShowTree(app->getRootWindow());
    window->layout();
    UpdateAndShowTree(app->getRootWindow());
    MemoryScreenApp::paintExposes();
  }
  static ShellScene& instance() {
    static ShellScene* scene = new ShellScene;
    return *scene;
  }
};

// Every window of the tree damaged whole: each child has a platform window of its own, which a
// parent's damage does not reach.
void damageTree(FXWindow* window) {
  window->update();
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    damageTree(child);
}

void Fx_ShellWindowRepaint200(benchmark::State& state) {
  ShellScene& scene = ShellScene::instance();
  if (scene.view->countElements() != kItems) {
    state.SkipWithError("the category view does not show 200 items");
    return;
  }
  for (auto _ : state) {
    damageTree(scene.window);
    MemoryScreenApp::paintExposes();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(Fx_ShellWindowRepaint200)->Unit(benchmark::kMicrosecond);

// The window's bytes filled through the graphics layer and the 200 titles drawn in rows.
void Ref_FillAndDrawTitles200(benchmark::State& state) {
  ShellScene& scene = ShellScene::instance();
  GrWindow* platform = scene.window->platformWindow();
  GrContext& context = *platform->getContext();
  const FXFont* font = scene.app->getFont(0);
  std::vector<std::u16string> titles;
  for (int32_t item = 0; item < kItems; ++item) {
    const std::string title = titleOf(item);
    titles.emplace_back(title.begin(), title.end());
  }
  GrRegion whole;
  whole.init();
  whole.setRect(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    context.setForeground(0xffffffffu);
    context.fillRegion(whole);
    context.setForeground(0xff000000u);
    for (int32_t item = 0; item < kItems; ++item) {
      const std::u16string& title = titles[size_t(item)];
      context.drawText16(10 + (item % 4) * 190, 20 + (item / 4) * 11,
                         reinterpret_cast<const uint16_t*>(title.data()), uint32_t(title.size()),
                         font->getGrFont(), 1);
    }
  }
  whole.free();
  platform->releaseContext(&context);
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(Ref_FillAndDrawTitles200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
