// A browser of 100,000 items shown in a view: populate (a clone per item, an element per
// clone), sort by name, select all and one repaint; beside it the floor of that work, cloning
// the same 100,000 items and std::sort by the same name (target: within 5 times). The
// application runs on the memory screen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/browser/browser_view.h"
#include "appframe/bench/headless_app.h"
#include "appframe/velmora_app.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr int kItems = 100000;
constexpr int32_t kRow = 18;

// An item named by a number; the name orders it.
class NumberItem : public FXVBrowserItem {
 public:
  NumberItem(uint32_t number, std::u16string name) : number(number), name(std::move(name)) {}
  int32_t relation(const FXVBrowserItem* other) const override {
    auto* item = dynamic_cast<const NumberItem*>(other);
    return item != nullptr && item->number == number ? Same : Unrelated;
  }
  FXVBrowserItem* clone() const override { return new NumberItem(*this); }
  uint64_t identityKey() const override { return number; }
  bool isContainer() const override { return number == 0; }

  uint32_t number;
  std::u16string name;
};

bool NameBefore(const NumberItem* a, const NumberItem* b) { return a->name < b->name; }

// Names in a scrambled order: a sort has real work to do.
std::vector<NumberItem> MakeItems() {
  std::vector<NumberItem> items;
  uint32_t seed = 12345;
  for (uint32_t i = 1; i <= kItems; ++i) {
    seed = seed * 1103515245u + 12345u;
    items.emplace_back(i, u"item " + std::u16string(1, char16_t(u'a' + seed % 26)) +
                              std::u16string(1, char16_t(u'a' + (seed >> 8) % 26)) +
                              char16_t(u'0' + i % 10) + char16_t(u'0' + (seed >> 16) % 10));
  }
  return items;
}

class ListIterator : public FXVBrowserIterator {
 public:
  ListIterator(const FXVBrowserItem* parent, const std::vector<NumberItem>& items)
      : FXVBrowserIterator(parent, nullptr), items(items) {}
  bool first() override {
    index = 0;
    return hasOwnChild();
  }
  bool hasOwnChild() const override { return index < items.size(); }
  void next() override {
    delete currentItem;
    currentItem = nullptr;
    if (++index >= items.size()) FXVBrowserIterator::next();
  }
  FXVBrowserItem* makeCurrent() override {
    return hasOwnChild() ? items[index].clone() : FXVBrowserIterator::makeCurrent();
  }

 private:
  const std::vector<NumberItem>& items;
  size_t index = 0;
};

class ListBrowser : public FXVBrowser {
 public:
  ListBrowser(FXVelmoraApp* application, const std::vector<NumberItem>& items)
      : FXVBrowser(application), items(items) {
    root = new NumberItem(0, u"root");
    location = root->clone();
  }
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap*,
                                        uint32_t) override {
    return new ListIterator(parent, items);
  }
  const std::vector<NumberItem>& items;
};

// Rows of one height, sorted by name.
class ListView : public FXVBrowserView {
 public:
  using FXVBrowserView::FXVBrowserView;
  bool isSorted() override { return true; }
  int32_t compareElements(const FXVBrowserViewItem* a, const FXVBrowserViewItem* b,
                          int32_t) override {
    const std::u16string& left = static_cast<const NumberItem*>(a->getItem())->name;
    const std::u16string& right = static_cast<const NumberItem*>(b->getItem())->name;
    return left.compare(right);
  }
  void layout() override {
    FXVBrowserView::layout();
    int32_t top = 0;
    for (FXVTerminal* element : root.getElements()) {
      auto* group = static_cast<FXVContainer*>(element);
      group->position(0, top, width, group->count() * kRow);
      int32_t row = 0;
      for (FXVTerminal* item : group->getElements()) item->position(0, kRow * row++, width, kRow);
      top += group->count() * kRow;
    }
    flags &= ~uint32_t(FlagRecalc);
  }
};

FXVelmoraApp& application() { return HeadlessBenchApplication(); }

void BM_BrowserViewPopulateSortSelectRepaint(benchmark::State& state) {
  FXVelmoraApp& app = application();
  const std::vector<NumberItem> items = MakeItems();
  ListBrowser browser(&app, items);
  auto* shell = new FXComposite(&app, nullptr, 0, 0, 0, 400, 300);
  auto* view = new ListView(shell, &browser, 0);
  view->position(0, 0, 400, 300);
  shell->create();
  for (auto _ : state) {
    view->update(FXVBrowser::ChangeItems);
    browser.setChildrenState(FXVBrowser::SetSelected, nullptr, true, false, false);
    view->layout();
    view->paintTree(FXRectangle(0, 0, 400, 300));
    state.PauseTiming();
    if (view->countElements() != kItems || browser.isItemStateEmpty(FXVBrowser::SetSelected))
      state.SkipWithError("not every item shown and selected");
    browser.clearItemState(FXVBrowser::SetSelected, false);
    app.runWhileEvents(nullptr);
    state.ResumeTiming();
  }
  delete shell;
  app.runWhileEvents(nullptr);
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_CloneAndStdSort(benchmark::State& state) {
  const std::vector<NumberItem> items = MakeItems();
  for (auto _ : state) {
    std::vector<NumberItem*> clones;
    clones.reserve(items.size());
    for (const NumberItem& item : items) clones.push_back(static_cast<NumberItem*>(item.clone()));
    std::sort(clones.begin(), clones.end(), NameBefore);
    benchmark::DoNotOptimize(clones.data());
    for (NumberItem* clone : clones) delete clone;
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

BENCHMARK(BM_BrowserViewPopulateSortSelectRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloneAndStdSort)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
