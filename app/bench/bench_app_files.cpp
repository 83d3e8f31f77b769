// Listing a folder of 100,000 files on tmpfs through the file browser's iterator and ordering the
// items in the browser's order, against readdir and std::sort of the names: the cost of the
// items, their directory objects and identifiers over the bare listing. The order is taken two
// ways: the browser's orderItems (keys prepared once per item), and std::sort calling
// compareItems on every comparison, as a view that sorts item by item does.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bench/large_folder.h"
#include "app/files/file_browser.h"
#include "files/posix_dir.h"

namespace {

constexpr int kEntries = 100000;

const appbench::LargeFolder& folder() {
  static appbench::LargeFolder made(kEntries);
  return made;
}

// Every item of the browser's root, owned by the caller.
std::vector<FXVBrowserItem*> listAll(FXVFileBrowser* browser) {
  std::vector<FXVBrowserItem*> items;
  items.reserve(kEntries);
  FXVBrowserIterator* it = browser->createIterator(nullptr, 1);
  for (; it != nullptr && it->isValid(); it->next()) items.push_back(it->makeCurrent());
  delete it;
  return items;
}

void BM_BrowserIteratorListAndOrder(benchmark::State& state) {
  posix_dir dir(folder().path);
  FXVFileBrowser* browser = FXVFileBrowser::makeFileBrowser(&dir, nullptr, nullptr, 0);
  for (auto _ : state) {
    std::vector<FXVBrowserItem*> items = listAll(browser);
    browser->orderItems(items);
    if (items.size() != size_t(kEntries)) state.SkipWithError("listing incomplete");
    benchmark::DoNotOptimize(items.data());
    for (FXVBrowserItem* item : items) delete item;
  }
  browser->Release();
}

void BM_BrowserIteratorListAndSortPerComparison(benchmark::State& state) {
  posix_dir dir(folder().path);
  FXVFileBrowser* browser = FXVFileBrowser::makeFileBrowser(&dir, nullptr, nullptr, 0);
  for (auto _ : state) {
    std::vector<FXVBrowserItem*> items = listAll(browser);
    std::sort(items.begin(), items.end(), [&](const auto* a, const auto* b) {
      return browser->compareItems(a, {}, b, {}) < 0;
    });
    if (items.size() != size_t(kEntries)) state.SkipWithError("listing incomplete");
    benchmark::DoNotOptimize(items.data());
    for (FXVBrowserItem* item : items) delete item;
  }
  browser->Release();
}

void BM_ReaddirAndSortNames(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> names;
    names.reserve(kEntries);
    DIR* stream = ::opendir(folder().path.c_str());
    while (dirent* entry = ::readdir(stream))
      if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    if (names.size() != size_t(kEntries)) state.SkipWithError("listing incomplete");
    benchmark::DoNotOptimize(names.data());
  }
}

}  // namespace

BENCHMARK(BM_BrowserIteratorListAndOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserIteratorListAndSortPerComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaddirAndSortNames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
