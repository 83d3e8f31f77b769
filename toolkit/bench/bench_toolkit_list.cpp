// A list of 100,000 items on the memory screen at 32 bits a pixel, classic look: filling it,
// selecting every item one by one, one range selection across all of them, and a one-page scroll
// with its repaint at the top and at the bottom. References in the same run: building a
// std::vector of the same 100,000 strings (fill; target within 3 times; the strings are shared
// handles, so a vector of std::u16string copies is timed as well), and the graphics layer
// filling the viewport and drawing the same visible rows with drawText16 (scroll; target within
// 2 times, the bottom as fast as the top).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/window.h"
#include "toolkit/bench/bench_scene.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/controls/list.h"
#include "toolkit/draw/font.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kClassicTheme = 2;
constexpr int32_t kItems = 100000;
constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 400;

// Zero-padded, so that the rows at the bottom draw as many glyphs as those at the top.
std::u16string itemText(int32_t index) {
  std::u16string text = u"Item 000000";
  for (size_t at = text.size(); index > 0; index /= 10) text[--at] = char16_t(u'0' + index % 10);
  return text;
}

// The shown list, filled once, and the texts every benchmark starts from.
struct Scene {
  FXFont* font = MadeFont::instance().font.get();
  MemoryScreenApp opened{grtest::kHeadless32, kClassicTheme};
  FXComposite* window = nullptr;
  FXList* list = nullptr;
  std::vector<FXUnicodeString> texts;

  Scene() {
    texts.reserve(kItems);
    for (int32_t i = 0; i < kItems; ++i)
      texts.push_back(FXUnicodeString::fromUtf16(itemText(i).c_str()));
    window = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, kWidth, kHeight);
    list = new FXList(window, 0, nullptr, 0, ListToggleSelect, 0, 0, kWidth, kHeight);
    list->setFont(font);
    fill(*list);
    window->create();
    window->show();
    window->position(0, 0, kWidth, kHeight);
    list->position(0, 0, kWidth, kHeight);
    UpdateAndShowTree(window);
    MemoryScreenApp::paintExposes();
  }
  void fill(FXList& target) const {
    for (const FXUnicodeString& text : texts) target.appendItem(text);
  }
  // Down one page and back, starting at `top`: each move paints one viewport of rows.
  void pageAt(int32_t top) {
    const int32_t page = list->getViewportHeight();
    list->setPosition(0, top - page);
    MemoryScreenApp::paintExposes();
    list->setPosition(0, top);
    MemoryScreenApp::paintExposes();
  }
  int32_t bottomPosition() const {
    return list->getViewportHeight() - list->getItemHeight() * list->getNumItems() +
           list->getViewportHeight();
  }

};

void Fx_FillList(benchmark::State& state) {
  Scene& scene = SharedScene<Scene>::get();
  for (auto _ : state) {
    FXList list(scene.window, 0, nullptr, 0, 0, 0, 0, kWidth, kHeight);
    list.setFont(scene.font);
    scene.fill(list);
    benchmark::DoNotOptimize(list.getNumItems());
    state.PauseTiming();
    list.clearItems();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void Std_FillVector(benchmark::State& state) {
  CopyTextsIntoVector(state, SharedScene<Scene>::get().texts);
}

// The same texts as std::u16string copies: each text longer than the short-string buffer is a
// block of its own, as each list item is.
void Std_FillVectorOfU16Strings(benchmark::State& state) {
  std::vector<std::u16string> sources;
  for (const FXUnicodeString& text : SharedScene<Scene>::get().texts)
    sources.emplace_back(text.array(), size_t(text.length()));
  CopyTextsIntoVector(state, sources);
}

void Fx_SelectAllOneByOne(benchmark::State& state) {
  FXList& list = *SharedScene<Scene>::get().list;
  for (auto _ : state) {
    for (int32_t i = 0; i < kItems; ++i) list.selectItem(i, true);
    state.PauseTiming();
    list.clearSelection();
    MemoryScreenApp::paintExposes();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void Fx_RangeSelectAll(benchmark::State& state) {
  FXList& list = *SharedScene<Scene>::get().list;
  list.setListOptions(ListRangeSelect);
  for (auto _ : state) {
    list.setAnchorItem(0);
    list.selectRangeTo(kItems - 1, true);
    state.PauseTiming();
    list.clearSelection();
    MemoryScreenApp::paintExposes();
    state.ResumeTiming();
  }
  list.setListOptions(ListToggleSelect);
  state.SetItemsProcessed(state.iterations() * kItems);
}

void Fx_ScrollPageAtTop(benchmark::State& state) {
  Scene& scene = SharedScene<Scene>::get();
  for (auto _ : state) scene.pageAt(0);
}

void Fx_ScrollPageAtBottom(benchmark::State& state) {
  Scene& scene = SharedScene<Scene>::get();
  const int32_t bottom = scene.bottomPosition();
  for (auto _ : state) scene.pageAt(bottom);
  scene.list->setPosition(0, 0);
  MemoryScreenApp::paintExposes();
}

// The same two viewports of rows as a page step from the top (or the bottom): the area filled,
// each visible row's text drawn in its place.
void fillAndDrawRows(benchmark::State& state, bool atBottom) {
  Scene& scene = SharedScene<Scene>::get();
  FXList& list = *scene.list;
  GrWindow* platform = list.platformWindow();
  GrContext& context = *platform->getContext();
  GrFont* font = scene.font->getGrFont();
  const int32_t rowHeight = list.getItemHeight();
  const int32_t baseline =
      (rowHeight - scene.font->getFontHeight()) / 2 + scene.font->getFontAscent();
  const int32_t rows = list.getViewportHeight() / rowHeight + 1;
  const int32_t firstRow = atBottom ? kItems - 2 * rows : 0;
  GrRegion viewport;
  viewport.setRect(0, 0, list.getViewportWidth(), list.getViewportHeight());
  for (auto _ : state) {
    for (int32_t page = 0; page < 2; ++page) {
      context.setForeground(0xffffffffu);
      context.fillRegion(viewport);
      context.setForeground(0xff000000u);
      for (int32_t row = 0; row < rows; ++row) {
        const FXUnicodeString& text = scene.texts[size_t(firstRow + page * rows + row)];
        context.drawText16(3, row * rowHeight + baseline,
                           reinterpret_cast<const uint16_t*>(text.array()), uint32_t(text.length()),
                           font, 1);
      }
    }
  }
  platform->releaseContext(&context);
}

void Gr_FillAndDrawText16AtTop(benchmark::State& state) { fillAndDrawRows(state, false); }
void Gr_FillAndDrawText16AtBottom(benchmark::State& state) { fillAndDrawRows(state, true); }

BENCHMARK(Fx_FillList)->Unit(benchmark::kMillisecond);
BENCHMARK(Std_FillVector)->Unit(benchmark::kMillisecond);
BENCHMARK(Std_FillVectorOfU16Strings)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_SelectAllOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_RangeSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_ScrollPageAtTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_ScrollPageAtBottom)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillAndDrawText16AtTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(Gr_FillAndDrawText16AtBottom)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { SharedScene<Scene>::drop(); });
}
