// The disk bar graph of 4 disks with 60 partitions each in an 800 x 600 window at 32 bits:
// - a full repaint with every block's image already rendered, beside a memcpy of the window's
//   bytes (target: within 4 times);
// - the first paint, which renders every shown block's image, beside the graphics layer filling
//   and blitting the same rectangles (target: within 2 times), once on the window alone and once
//   with the fill going to an image per block, where the first paint writes its caches.
// - the least the two images per block cost (made, one skin blend, laid over, blitted), for
//   weighing the 2 times target against what rendering into two images needs.
// Both run over an in-memory model of the engine, so the figures are the view's own cost.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "diskadmin/bench/bench_model_engine.h"
#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/bench/window_copy_reference.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_graph_base.h"
#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_graph_view.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/windows/shell.h"

namespace {

constexpr grtest::HeadlessMode kScreen{"800x600x32", 800, 600, 32};
constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

// The graph in a shown shell filling the screen, laid out and painted once.
struct Graph {
  Graph() {
    diskbench::engine();
    FXVDaApp& app = HeadlessBenchDaApplication(kScreen);
    browser = std::make_unique<FXVDaBrowser>(&app, nullptr, 0);
    shell = new FXShell(&app, 0, 0, 0, kWidth, kHeight);
    view = new FXVDaGraphView(shell, browser.get(), 0);
    shell->create();
    shell->show();
    view->show();
    view->position(0, 0, kWidth, kHeight);
    view->update(FXVBrowser::ChangeItems);
    view->layout();
    app.forceRefresh();
    app.runWhileEventsFor(nullptr);
    paint();
  }
  // Blocks shown with their image rendered.
  int32_t renderedBlocks() const {
    int32_t count = 0;
    for (FXVDaGraphViewItem* block : shownBlocks()) count += block->getCachedImage() != nullptr;
    return count;
  }
  ~Graph() {
    delete shell;
    browser.reset();
  }
  void paint() {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(view);
    view->paint(device.get(), FXRectangle(0, 0, int16_t(kWidth), int16_t(kHeight)));
  }
  // The blocks a paint of the window reaches, in the window's frame.
  std::vector<FXVDaGraphViewItem*> shownBlocks() const {
    std::vector<FXVDaGraphViewItem*> found;
    for (FXVTerminal* line : view->getRootContainer().getElements())
      for (FXVTerminal* element : static_cast<FXVContainer*>(line)->getElements())
        if (element->getX() < kWidth && line->getY() + element->getY() < kHeight)
          found.push_back(static_cast<FXVDaGraphViewItem*>(element));
    return found;
  }

  std::unique_ptr<FXVDaBrowser> browser;
  FXShell* shell = nullptr;
  FXVDaGraphView* view = nullptr;
};

Graph& graph() {
  static auto* made = new Graph;
  return *made;
}

void BM_GraphRepaintWarm(benchmark::State& state) {
  Graph& shown = graph();
  for (auto _ : state) shown.paint();
  state.counters["blocks"] = double(shown.shownBlocks().size());
  state.counters["rendered"] = double(shown.renderedBlocks());
}
BENCHMARK(BM_GraphRepaintWarm)->Unit(benchmark::kMicrosecond);

void BM_MemcpyWindowBytes(benchmark::State& state) {
  diskbench::copyWindowBytes(state, kWidth, kHeight);
}
BENCHMARK(BM_MemcpyWindowBytes)->Unit(benchmark::kMicrosecond);

void BM_GraphFirstPaint(benchmark::State& state) {
  Graph& shown = graph();
  const std::vector<FXVDaGraphViewItem*> blocks = shown.shownBlocks();
  for (auto _ : state) {
    state.PauseTiming();
    for (FXVDaGraphViewItem* block : blocks) block->dropCachedImage();
    state.ResumeTiming();
    shown.paint();
  }
  state.counters["blocks"] = double(blocks.size());
  state.counters["rendered"] = double(shown.renderedBlocks());
}
BENCHMARK(BM_GraphFirstPaint)->Unit(benchmark::kMicrosecond);

// Each shown block's place in the window and a picture of its size.
struct Place {
  FXVRect rect;
  std::unique_ptr<FXImage> picture;
};

std::vector<Place> blockPlaces(Graph& shown) {
  std::vector<Place> places;
  for (FXVDaGraphViewItem* block : shown.shownBlocks()) {
    FXVPoint origin{0, 0};
    block->toWindow(origin);
    Place place{{origin.x, origin.y, block->getWidth(), block->getHeight()},
                std::make_unique<FXImage>(shown.view->getApp(), nullptr, ImageOwned,
                                          block->getWidth(), block->getHeight())};
    place.picture->create();
    places.push_back(std::move(place));
  }
  return places;
}

// What the graphics layer does for the same rectangles of the window at least: a fill of each
// and a blit of a picture of the block's size. No image is written.
void BM_FillAndBlitSameRectangles(benchmark::State& state) {
  Graph& shown = graph();
  const std::vector<Place> places = blockPlaces(shown);
  for (auto _ : state) {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(shown.view);
    for (const Place& place : places) {
      device->setForeColor(0xffe0e0e0);
      device->paintRect(place.rect.x, place.rect.y, place.rect.w, place.rect.h);
      device->drawImage(place.picture.get(), place.rect.x, place.rect.y);
    }
  }
  state.counters["blocks"] = double(places.size());
}
BENCHMARK(BM_FillAndBlitSameRectangles)->Unit(benchmark::kMicrosecond);

// The same rectangles where the first paint writes them: each block's picture filled through a
// context of its own, as a cache is, then blitted to the window.
void BM_FillImagesAndBlitThem(benchmark::State& state) {
  Graph& shown = graph();
  const std::vector<Place> places = blockPlaces(shown);
  for (auto _ : state) {
    for (const Place& place : places) {
      std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(place.picture.get());
      device->setForeColor(0xffe0e0e0);
      device->paintRect(0, 0, place.rect.w, place.rect.h);
    }
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(shown.view);
    for (const Place& place : places)
      device->drawImage(place.picture.get(), place.rect.x, place.rect.y);
  }
  state.counters["blocks"] = double(places.size());
}
BENCHMARK(BM_FillImagesAndBlitThem)->Unit(benchmark::kMicrosecond);

// The least the first paint's two-image rendering costs, to weigh the 2 times target: per shown
// block its cache and scratch made (zeroed, as every image is made), the block skin's pixels
// blended over the whole scratch in one draw, the scratch laid over the cache and the cache
// blitted to the window. No skin pieces, no stripes, no used bar, no text.
void BM_TwoImagesPerBlockFloor(benchmark::State& state) {
  Graph& shown = graph();
  const std::vector<Place> places = blockPlaces(shown);
  FXApp* app = shown.view->getApp();
  const FXImage* skin = FXVDaBaseGraphView::sharedImage(FXVDaBaseGraphView::ImageBlock);
  const uint8_t overScratch[4] = {1, 0, 0, 255};
  const uint8_t scratchOverCache[4] = {0, 1, 1, 255};
  for (auto _ : state) {
    std::unique_ptr<FXPaintDevice> window = FXPaintDevice::forWindow(shown.view);
    for (const Place& place : places) {
      const int32_t w = place.rect.w;
      const int32_t h = place.rect.h;
      FXImage cache(app, nullptr, 0, w, h);
      FXImage scratch(app, nullptr, ImageAlpha, w, h);
      cache.create();
      scratch.create();
      {
        std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(&scratch);
        device->drawImageBlended(FXRectangle(0, 0, int16_t(w), int16_t(h)), skin, 0, 0,
                                 overScratch);
      }
      {
        std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(&cache);
        device->drawImageBlended(&scratch, 0, 0, scratchOverCache);
      }
      window->drawImage(&cache, place.rect.x, place.rect.y);
    }
  }
  state.counters["blocks"] = double(places.size());
  state.counters["fits"] = double(places.empty() || (places.front().rect.w <= skin->getWidth() &&
                                                     places.front().rect.h <= skin->getHeight()));
}
BENCHMARK(BM_TwoImagesPerBlockFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
