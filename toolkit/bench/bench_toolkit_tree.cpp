// The tree list with 100,000 items (1,000 roots of 100 children each, all expanded) on the
// memory screen at 32 bits a pixel: filling it, selecting every item, one range selection across
// all, and the repaint of one page scrolled to the top and to the bottom. References in the same
// run: a std::vector of the same 100,000 strings (fill; target within 3 times), and the graphics
// layer filling the viewport and drawing the same visible rows with drawText16, transparent and
// opaque as the tree draws them (repaint; target within 2 times, the bottom as fast as the top).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/window.h"
#include "toolkit/bench/bench_scene.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/scroll_area.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kClassicTheme = 2;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRoots = 1000;
constexpr int kChildren = 100;
constexpr int kItems = kRoots * (kChildren + 1) - kRoots;

std::vector<FXUnicodeString> makeTexts() {
  std::vector<FXUnicodeString> texts;
  texts.reserve(kRoots * (kChildren + 1));
  for (int root = 0; root < kRoots; ++root) {
    const std::string name = "Folder " + std::to_string(root);
    texts.push_back(FXUnicodeString::fromCodepage(name.c_str(), "US-ASCII"));
    for (int child = 0; child < kChildren; ++child) {
      const std::string leaf = "Item " + std::to_string(root) + "." + std::to_string(child);
      texts.push_back(FXUnicodeString::fromCodepage(leaf.c_str(), "US-ASCII"));
    }
  }
  return texts;
}

struct Scene {
  FXFont* font = MadeFont::instance().font.get();
  MemoryScreenApp opened{grtest::kHeadless32, kClassicTheme};
  std::vector<FXUnicodeString> texts = makeTexts();
  FXComposite* window = nullptr;
  FXTreeList* tree = nullptr;

  Scene() {
    window = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, kWidth, kHeight);
    tree = makeTree(window, TreeListMultipleSelect);
    window->create();
    window->show();
    window->position(0, 0, kWidth, kHeight);
    UpdateAndShowTree(window);
    repaint();
  }
  FXTreeList* makeTree(FXComposite* parent, uint32_t options) {
    auto* made =
        new FXTreeList(parent, 0, nullptr, 0, options | TreeListShowsLines | TreeListShowsBoxes, 0,
                       0, kWidth, kHeight);
    made->setFont(font);
    fill(made);
    return made;
  }
  void fill(FXTreeList* target) {
    size_t next = 0;
    for (int root = 0; root < kRoots; ++root) {
      FXTreeItem* folder = target->addItemLast(nullptr, texts[next++]);
      for (int child = 0; child < kChildren; ++child) target->addItemLast(folder, texts[next++]);
      target->expandTree(folder, true);
    }
  }
  void repaint() {
    tree->handle(tree, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
    MemoryScreenApp::paintExposes();
  }
  void scrollTo(bool bottom) {
    tree->setPosition(0, bottom ? -(tree->getContentHeight() - tree->getViewportHeight()) : 0);
    MemoryScreenApp::paintExposes();
  }
};

void Fx_TreeFill(benchmark::State& state) {
  Scene& scene = SharedScene<Scene>::get();
  for (auto _ : state) {
    auto* tree = new FXTreeList(scene.window, 0, nullptr, 0, TreeListMultipleSelect, 0, 0, 10, 10);
    tree->setFont(scene.font);
    scene.fill(tree);
    state.PauseTiming();
    delete tree;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kRoots + kItems));
}

void Ref_VectorOfStrings(benchmark::State& state) {
  CopyTextsIntoVector(state, SharedScene<Scene>::get().texts);
}

void Fx_TreeSelectAll(benchmark::State& state) {
  Scene& scene = SharedScene<Scene>::get();
  FXTreeList* tree = scene.tree;
  tree->setListOptions(TreeListMultipleSelect | TreeListShowsLines | TreeListShowsBoxes);
  UpdateAndShowTree(scene.window);
  for (auto _ : state) {
    for (FXTreeItem* item = tree->getFirstItem(); item != nullptr; item = item->getBelow())
      tree->selectItem(item);
    state.PauseTiming();
    tree->clearSelection();
    MemoryScreenApp::paintExposes();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kRoots + kItems));
}

void Fx_TreeRangeSelectAll(benchmark::State& state) {
  Scene& scene = SharedScene<Scene>::get();
  FXTreeList* tree = scene.tree;
  tree->setListOptions(TreeListExtendedSelect | TreeListShowsLines | TreeListShowsBoxes);
  UpdateAndShowTree(scene.window);
  FXTreeItem* last = tree->getLastItem()->getLast();
  for (auto _ : state) {
    tree->setAnchorItem(tree->getFirstItem());
    tree->selectRangeTo(last);
    state.PauseTiming();
    tree->clearSelection();
    MemoryScreenApp::paintExposes();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (kRoots + kItems));
}

// One page scrolled and the viewport repainted, alternately away from the end and back.
void repaintPage(benchmark::State& state, bool bottom) {
  Scene& scene = SharedScene<Scene>::get();
  FXTreeList* tree = scene.tree;
  scene.scrollTo(bottom);
  const int32_t end = tree->getYPosition();
  const int32_t page = tree->getViewportHeight();
  const int32_t other = bottom ? end + page : end - page;
  bool away = false;
  for (auto _ : state) {
    away = !away;
    tree->setPosition(0, away ? other : end);
    MemoryScreenApp::paintExposes();
  }
}

void Fx_TreeRepaintTop(benchmark::State& state) { repaintPage(state, false); }
void Fx_TreeRepaintBottom(benchmark::State& state) { repaintPage(state, true); }

// The viewport filled and the visible rows' texts drawn where the tree draws them, with
// transparent text or, as the tree draws its texts, opaque text.
void referencePage(benchmark::State& state, bool bottom, uint8_t transparent = 1) {
  Scene& scene = SharedScene<Scene>::get();
  scene.scrollTo(bottom);
  FXTreeList* tree = scene.tree;
  std::vector<const FXTreeItem*> rows;
  for (int32_t y = 0; y < tree->getViewportHeight(); y += 17)
    if (const FXTreeItem* item = tree->getItemAt(0, y)) rows.push_back(item);
  GrWindow* platform = tree->platformWindow();
  GrContext& context = *platform->getContextWithChildren();
  GrFont* font = scene.font->getGrFont();
  const int32_t ascent = scene.font->getFontAscent();
  GrRegion whole;
  whole.setRect(0, 0, tree->getViewportWidth(), tree->getViewportHeight());
  for (auto _ : state) {
    context.setForeground(0xffffffffu);
    context.fillRegion(whole);
    context.setForeground(0xff000000u);
    for (const FXTreeItem* item : rows) {
      const FXUnicodeString& text = item->getText();
      context.drawText16(item->getX() + tree->getXPosition() + 4,
                         item->getY() + tree->getYPosition() + 2 + ascent,
                         reinterpret_cast<const uint16_t*>(text.array()), uint32_t(text.length()),
                         font, transparent);
    }
  }
  platform->releaseContext(&context);
}

void Gr_FillAndDrawText16Top(benchmark::State& state) { referencePage(state, false); }
void Gr_FillAndDrawText16Bottom(benchmark::State& state) { referencePage(state, true); }
void Gr_FillAndDrawText16OpaqueTop(benchmark::State& state) { referencePage(state, false, 0); }
void Gr_FillAndDrawText16OpaqueBottom(benchmark::State& state) { referencePage(state, true, 0); }

BENCHMARK(Fx_TreeFill)->Unit(benchmark::kMillisecond);
BENCHMARK(Ref_VectorOfStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_TreeSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_TreeRangeSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_TreeRepaintTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_TreeRepaintBottom)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillAndDrawText16Top)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillAndDrawText16Bottom)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillAndDrawText16OpaqueTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillAndDrawText16OpaqueBottom)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { SharedScene<Scene>::drop(); });
}
