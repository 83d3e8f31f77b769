// The icon list at list sizes, on the memory screen at 800x600, 32 bits a pixel, classic look,
// over a browser of 100,000 items in 10 groups. Targets, against references in the same run:
// - filling the list from the browser (items made, measured and laid out) within 3 times
//   iterating the browser and measuring each item's name once with the list's font;
// - scrolling one page down in DETAILS and in ICONS within 3 times a copy of the viewport's bytes
//   plus the graphics layer drawing that page's names, and within 1.2 times the same page scroll
//   over 1,000 items;
// - sorting by the name column (each run the other way) within 2 times std::stable_sort of the
//   same names in the same groups with the browser's comparator;
// - Shift+End from the first item (the aim: within 2 times) beside putting the items it leaves
//   selected into the browser's selection set directly, taken from a run of the keys: the first
//   and the last, as the browser does not extend ranges. Two set insertions cost far less than
//   the page the key must paint at the end of the list, so the scroll to the last row and that
//   page's repaint, which no key handling can avoid, are measured beside both;
// - one Down key (with its repaint) in the middle of the list within 1.2 times the same over 1,000
//   items; a run is a Down and an Up, so the focus stays where it started.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/tests/counted_iterator.h"
#include "graphics/context.h"
#include "graphics/window.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/font.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/root_window.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"

namespace {

constexpr int kClassicTheme = 2;
constexpr grtest::HeadlessMode kScreen{"800x600x32", 800, 600, 32};
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kManyItems = 100000;
constexpr int32_t kFewItems = 1000;
constexpr int32_t kFewFirstNumber = 10000;
constexpr int32_t kGroups = 10;
constexpr int32_t kRootIndex = -1;

// Item i of the flat list, in group i % kGroups; the root has index -1.
class BenchItem : public FXVBrowserItem {
 public:
  explicit BenchItem(int32_t index) : index(index) {}
  int32_t relation(const FXVBrowserItem* other) const override {
    auto* item = dynamic_cast<const BenchItem*>(other);
    return item != nullptr && item->index == index ? Same : Unrelated;
  }
  FXVBrowserItem* clone() const override { return new BenchItem(index); }
  uint64_t identityKey() const override { return uint64_t(index + 2); }
  int32_t index;
};

// Names are numbered from `firstNumber`: the short list's names are as long as those a page
// of the long list shows (five digits), so that the two scrolls draw the same amount of text and
// differ only in the length of the list.
class BenchBrowser : public FXVBrowser {
 public:
  BenchBrowser(int32_t count, int32_t firstNumber) : FXVBrowser(nullptr), count(count) {
    root = new BenchItem(kRootIndex);
    location = root->clone();
    for (int32_t i = 0; i < count; ++i) {
      std::string name = "Backup volume " + std::to_string(firstNumber + i) +
                         (i % 3 ? ".tib" : " part.img");
      names.push_back(FXUnicodeString::fromUtf16(std::u16string(name.begin(), name.end()).c_str()));
    }
  }
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t) override {
    const bool isRoot = static_cast<const BenchItem*>(parent)->index == kRootIndex;
    return new apptest::CountedIterator(parent, map, isRoot ? count : 0,
                                       [](int32_t index) { return new BenchItem(index); });
  }
  FXUnicodeString getItemText(const FXVBrowserItem* item) override {
    const int32_t index = static_cast<const BenchItem*>(item)->index;
    return index >= 0 ? names[size_t(index)] : FXUnicodeString();
  }
  int32_t count;
  std::vector<FXUnicodeString> names;
};

class BenchList : public FXVIconList {
 public:
  using FXVIconList::FXVIconList;
  int32_t groupIdOf(const FXVBrowserItem* item) override {
    return static_cast<const BenchItem*>(item)->index % kGroups;
  }
};

struct Scene {
  // The browsers outlive the application, whose root window takes the lists with it.
  std::unique_ptr<BenchBrowser> many = std::make_unique<BenchBrowser>(kManyItems, 0);
  std::unique_ptr<BenchBrowser> few = std::make_unique<BenchBrowser>(kFewItems, kFewFirstNumber);
  MadeFont& fontFile = MadeFont::instance();
  MemoryScreenApp opened{kScreen, kClassicTheme};
  FXComposite* shell = nullptr;
  std::vector<BenchList*> lists;

  Scene() {
    shell = new FXComposite(opened.app->getRootWindow(), 0, 0, 0, kWidth, kHeight);
    shell->create();
    shell->show();
    shell->position(0, 0, kWidth, kHeight);
  }
  // A created list of one mode over a browser, alone on the screen, filled and painted.
  BenchList* makeList(BenchBrowser* browser, int32_t mode) {
    for (BenchList* list : lists) list->hide();
    auto* list = new BenchList(shell, browser, FXVIconList::ListKeepOrder);
    list->pushViewMode(mode);
    list->addColumnById(ColumnName);
    list->addColumnById(ColumnDetails);
    list->position(0, 0, kWidth, kHeight);
    list->create();
    list->update(FXVBrowser::ChangeItems);
    UpdateAndShowTree(shell);
    MemoryScreenApp::paintExposes();
    lists.push_back(list);
    return list;
  }
  static Scene& instance();
};

std::unique_ptr<Scene> made;

Scene& Scene::instance() {
  if (!made) made = std::make_unique<Scene>();
  return *made;
}

void Fx_FillList100000(benchmark::State& state) {
  Scene& scene = Scene::instance();
  BenchList* list = scene.makeList(scene.many.get(), FXVIconList::ModeDetails);
  for (auto _ : state) {
    list->update(FXVBrowser::ChangeItems);
    list->layout();
  }
  state.SetItemsProcessed(state.iterations() * kManyItems);
  delete list;
  scene.lists.pop_back();
}

void Ref_IterateAndMeasure100000(benchmark::State& state) {
  Scene& scene = Scene::instance();
  BenchBrowser* browser = scene.many.get();
  const FXFont* font = scene.opened.app->getFont(0);
  for (auto _ : state) {
    int32_t widest = 0;
    FXVBrowserIterator* children = browser->createIterator(browser->getLocation(), 1);
    for (; children != nullptr && children->isValid(); children->next())
      widest = std::max(widest, font->getTextWidth(browser->getItemText(children->current())));
    delete children;
    benchmark::DoNotOptimize(widest);
  }
  state.SetItemsProcessed(state.iterations() * kManyItems);
}

// Page after page down from the top, back to the top at the end; one page per iteration.
void scrollPages(benchmark::State& state, BenchBrowser* browser, int32_t mode) {
  Scene& scene = Scene::instance();
  BenchList* list = scene.makeList(browser, mode);
  const int32_t page = list->getViewportHeight();
  const int32_t last = list->contentHeight() - page;
  int32_t y = 0;
  for (auto _ : state) {
    y = y + page > last ? 0 : y + page;
    list->setPosition(0, -y);
    MemoryScreenApp::paintExposes();
  }
  list->hide();
}

void Fx_ScrollPageDetails100000(benchmark::State& state) {
  scrollPages(state, Scene::instance().many.get(), FXVIconList::ModeDetails);
}
void Fx_ScrollPageDetails1000(benchmark::State& state) {
  scrollPages(state, Scene::instance().few.get(), FXVIconList::ModeDetails);
}
void Fx_ScrollPageIcons100000(benchmark::State& state) {
  scrollPages(state, Scene::instance().many.get(), FXVIconList::ModeIcons);
}
void Fx_ScrollPageIcons1000(benchmark::State& state) {
  scrollPages(state, Scene::instance().few.get(), FXVIconList::ModeIcons);
}

// A copy of the viewport's bytes and the page's names drawn by the graphics layer: 30 rows of
// 20 pixels, as a DETAILS page shows them.
void Ref_CopyViewportAndDrawPage(benchmark::State& state) {
  Scene& scene = Scene::instance();
  const size_t bytes = size_t(kWidth) * kHeight * 4;
  std::vector<uint8_t> from(bytes, 0x5a), to(bytes);
  GrWindow* platform = scene.shell->platformWindow();
  GrContext& context = *platform->getContext();
  const FXFont* font = scene.opened.app->getFont(0);
  constexpr int32_t kRows = kHeight / 20;
  std::vector<std::vector<uint16_t>> page;
  for (int32_t row = 0; row < kRows; ++row) {
    const FXUnicodeString& name = scene.many->names[size_t(row)];
    page.emplace_back(name.array(), name.array() + name.length());
  }
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    for (int32_t row = 0; row < kRows; ++row)
      context.drawText16(20, row * 20 + 14, page[size_t(row)].data(),
                         uint32_t(page[size_t(row)].size()), font->getGrFont(), 1);
    benchmark::DoNotOptimize(to.data());
  }
  platform->releaseContext(&context);
}

void Fx_SortByName100000(benchmark::State& state) {
  Scene& scene = Scene::instance();
  BenchList* list = scene.makeList(scene.many.get(), FXVIconList::ModeDetails);
  for (auto _ : state) list->sortByColumnId(ColumnName);
  state.SetItemsProcessed(state.iterations() * kManyItems);
  delete list;
  scene.lists.pop_back();
}

int32_t sign(int32_t value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

void Ref_StableSortNames100000(benchmark::State& state) {
  BenchBrowser* browser = Scene::instance().many.get();
  struct Key {
    std::unique_ptr<BenchItem> item;
    FXUnicodeString text;
  };
  std::vector<std::vector<Key>> groups(kGroups);
  for (int32_t i = 0; i < kManyItems; ++i)
    groups[size_t(i % kGroups)].push_back({std::make_unique<BenchItem>(i), browser->names[size_t(i)]});
  int32_t order = 1;
  for (auto _ : state) {
    order = -order;
    for (std::vector<Key>& group : groups)
      std::stable_sort(group.begin(), group.end(), [&](const Key& a, const Key& b) {
        return sign(browser->compareItems(a.item.get(), a.text, b.item.get(), b.text)) + order == 0;
      });
  }
  state.SetItemsProcessed(state.iterations() * kManyItems);
}

int32_t pressKey(FXVIconList* list, uint32_t code, uint32_t modifiers) {
  FXEvent event;
  event.type = MsgKeyPress;
  event.code = code;
  event.state = modifiers;
  const int32_t answer = list->handle(list, fxsel(MsgKeyPress, 0), &event);
  // The browser has no application to deliver its notice.
  list->update(FXVBrowser::ChangeCurrent);
  return answer;
}

constexpr uint32_t kHome = 0xFF50, kEnd = 0xFF57, kUp = 0xFF52, kDown = 0xFF54, kShift = 0x1;

// A list over the long browser in extended selection mode; dropSelecting restores the mode.
BenchList* makeSelecting(Scene& scene) {
  scene.many->setMode(FXVBrowser::ModeExtended | FXVBrowser::ModeSelect);
  return scene.makeList(scene.many.get(), FXVIconList::ModeDetails);
}

void dropSelecting(Scene& scene, BenchList* list, uint32_t mode) {
  scene.many->clearItemState(FXVBrowser::SetSelected, false);
  scene.many->setMode(mode);
  delete list;
  scene.lists.pop_back();
}

// Nothing selected, the first item focused and selected by Home, the top of the list painted.
void startFromFirst(BenchList* list) {
  list->getBrowser()->clearItemState(FXVBrowser::SetSelected, false);
  list->setPosition(0, 0);
  pressKey(list, kHome, 0);
  MemoryScreenApp::paintExposes();
}

void Fx_ShiftEndFromFirst100000(benchmark::State& state) {
  Scene& scene = Scene::instance();
  const uint32_t mode = scene.many->getMode();
  BenchList* list = makeSelecting(scene);
  for (auto _ : state) {
    state.PauseTiming();
    startFromFirst(list);
    state.ResumeTiming();
    pressKey(list, kEnd, kShift);
    MemoryScreenApp::paintExposes();
  }
  std::vector<FXVBrowserItem*> items;
  scene.many->getItemsInState(FXVBrowser::SetSelected, items);
  state.counters["selected"] = double(items.size());
  dropSelecting(scene, list, mode);
}

// What Shift+End ends with selected, from a run of the keys, inserted with the same notices on
// a browser that no view listens to.
void Ref_InsertSelection100000(benchmark::State& state) {
  Scene& scene = Scene::instance();
  BenchBrowser* browser = scene.many.get();
  const uint32_t mode = browser->getMode();
  BenchList* list = makeSelecting(scene);
  startFromFirst(list);
  pressKey(list, kEnd, kShift);
  std::vector<FXVBrowserItem*> members;
  browser->getItemsInState(FXVBrowser::SetSelected, members);
  std::vector<std::unique_ptr<FXVBrowserItem>> selected;
  for (const FXVBrowserItem* member : members) selected.emplace_back(member->clone());
  dropSelecting(scene, list, mode);
  for (auto _ : state) {
    state.PauseTiming();
    browser->clearItemState(FXVBrowser::SetSelected, false);
    state.ResumeTiming();
    for (const auto& item : selected)
      browser->setItemState(FXVBrowser::SetSelected, item.get(), true, true);
  }
  state.counters["selected"] = double(selected.size());
  browser->clearItemState(FXVBrowser::SetSelected, false);
}

// The part of Shift+End that any key reaching the last row pays: the list scrolled from the top
// to bring that row into view, and the page painted there.
void Part_ScrollToLastAndPaint100000(benchmark::State& state) {
  Scene& scene = Scene::instance();
  const uint32_t mode = scene.many->getMode();
  BenchList* list = makeSelecting(scene);
  FXVTerminal* last = list->previousPosition({}).element;
  for (auto _ : state) {
    state.PauseTiming();
    startFromFirst(list);
    state.ResumeTiming();
    list->makeElementVisible(last);
    MemoryScreenApp::paintExposes();
  }
  dropSelecting(scene, list, mode);
}

void downAndUp(benchmark::State& state, BenchBrowser* browser) {
  Scene& scene = Scene::instance();
  BenchList* list = scene.makeList(browser, FXVIconList::ModeDetails);
  FXVIconGroup* middle = list->iconGroups()[kGroups / 2];
  list->focusElement(middle->getElements()[middle->getElements().size() / 2], 0, 0);
  list->update(FXVBrowser::ChangeCurrent);
  list->layout();
  MemoryScreenApp::paintExposes();
  for (auto _ : state) {
    pressKey(list, kDown, 0);
    MemoryScreenApp::paintExposes();
    pressKey(list, kUp, 0);
    MemoryScreenApp::paintExposes();
  }
  delete list;
  scene.lists.pop_back();
}

void Fx_DownKey100000(benchmark::State& state) { downAndUp(state, Scene::instance().many.get()); }
void Fx_DownKey1000(benchmark::State& state) { downAndUp(state, Scene::instance().few.get()); }

BENCHMARK(Fx_FillList100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ref_IterateAndMeasure100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_ScrollPageDetails100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_ScrollPageDetails1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_ScrollPageIcons100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_ScrollPageIcons1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ref_CopyViewportAndDrawPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_SortByName100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ref_StableSortNames100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_ShiftEndFromFirst100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Ref_InsertSelection100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Part_ScrollToLastAndPaint100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Fx_DownKey100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_DownKey1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksThenDrop(argc, argv, [] { made.reset(); });
}
