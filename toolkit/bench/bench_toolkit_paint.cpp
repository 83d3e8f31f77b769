// The toolkit's drawing context beside the graphics-layer context it drives, on an 800 x 600
// 32-bit surface: rectangle fills, lines, text and image blits. The context's own work per call
// (attribute checks, region building) should stay within a fifth of the drawing itself.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"
#include "toolkit/app/app.h"
#include "toolkit/bench/bench_surface.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/draw/drawable.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// An image whose surface is made here, so that no display is needed.
class SurfaceImage : public FXImage {
 public:
  explicit SurfaceImage(GrImage& surface) {
    width = surface.width;
    height = surface.height;
    platformHandle = &surface;
  }
  ~SurfaceImage() override { platformHandle = nullptr; }
};

struct Scene {
  GrImage screen;
  GrImage picture;
  std::unique_ptr<FXApp> app = std::make_unique<FXApp>();
  std::unique_ptr<BenchSurface> drawable;
  std::unique_ptr<SurfaceImage> image;
  std::unique_ptr<BenchPaintDevice> dc;

  Scene() {
    screen.init(kWidth, kHeight, GrImageRGBA);
    picture.init(64, 64, GrImageRGBA);
    for (int i = 0; i < 64 * 64 * 4; ++i) picture.pixels[i] = uint8_t(i * 7);
    drawable = std::make_unique<BenchSurface>(app.get(), screen);
    image = std::make_unique<SurfaceImage>(picture);
    dc = std::make_unique<BenchPaintDevice>(app.get(), drawable.get());
  }
  ~Scene() {
    dc.reset();
    image.reset();
    drawable.reset();
    picture.release();
    screen.release();
  }
  static Scene& instance() {
    static Scene scene;
    return scene;
  }
};

// Window-sized boxes, short and long lines, labels and icons spread over the screen.
int spreadX(int i, int size) { return (i * 97) % (kWidth - size); }
int spreadY(int i, int size) { return (i * 61) % (kHeight - size); }

void Fx_PaintRect(benchmark::State& state) {
  FXPaintDevice& dc = *Scene::instance().dc;
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) dc.paintRect(spreadX(i, 120), spreadY(i, 80), 120, 80);
  state.SetItemsProcessed(state.iterations() * 100);
}

void Gr_FillRegion(benchmark::State& state) {
  GrContext& context = *Scene::instance().dc->getContext();
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) {
      GrRegion region;
      region.setRect(spreadX(i, 120), spreadY(i, 80), spreadX(i, 120) + 120, spreadY(i, 80) + 80);
      context.fillRegion(region);
    }
  state.SetItemsProcessed(state.iterations() * 100);
}

void Fx_StrokeLine(benchmark::State& state) {
  FXPaintDevice& dc = *Scene::instance().dc;
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i)
      dc.strokeLine(spreadX(i, 1), spreadY(i, 1), spreadX(i + 7, 1), spreadY(i + 3, 1));
  state.SetItemsProcessed(state.iterations() * 1000);
}

void Gr_DrawLine(benchmark::State& state) {
  GrContext& context = *Scene::instance().dc->getContext();
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i)
      context.drawLine(spreadX(i, 1), spreadY(i, 1), spreadX(i + 7, 1), spreadY(i + 3, 1));
  state.SetItemsProcessed(state.iterations() * 1000);
}

constexpr char16_t kLabel[] = u"Backup of partition 2 (NTFS, 120 GB)";
constexpr uint32_t kLabelLength = sizeof(kLabel) / sizeof(kLabel[0]) - 1;

void Fx_DrawString(benchmark::State& state) {
  FXPaintDevice& dc = *Scene::instance().dc;
  for (auto _ : state)
    for (int i = 0; i < 100; ++i)
      dc.drawString(spreadX(i, 300), spreadY(i, 20) + 16, kLabel, kLabelLength);
  state.SetItemsProcessed(state.iterations() * 100);
}

void Gr_DrawText16(benchmark::State& state) {
  Scene& scene = Scene::instance();
  GrContext& context = *scene.dc->getContext();
  GrFont* font = MadeFont::instance().font->getGrFont();
  const auto* codes = reinterpret_cast<const uint16_t*>(kLabel);
  for (auto _ : state)
    for (int i = 0; i < 100; ++i)
      context.drawText16(spreadX(i, 300), spreadY(i, 20) + 16, codes, kLabelLength, font, 1);
  state.SetItemsProcessed(state.iterations() * 100);
}

void Fx_DrawImage(benchmark::State& state) {
  Scene& scene = Scene::instance();
  for (auto _ : state)
    for (int i = 0; i < 100; ++i)
      scene.dc->drawImage(scene.image.get(), spreadX(i, 64), spreadY(i, 64));
  state.SetItemsProcessed(state.iterations() * 100);
}

void Gr_DrawImage(benchmark::State& state) {
  Scene& scene = Scene::instance();
  GrContext& context = *scene.dc->getContext();
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) {
      const int x = spreadX(i, 64);
      const int y = spreadY(i, 64);
      context.drawImage(GrRect{x, y, x + 64, y + 64}, scene.picture, 0, 0);
    }
  state.SetItemsProcessed(state.iterations() * 100);
}

BENCHMARK(Fx_PaintRect);
BENCHMARK(Gr_FillRegion);
BENCHMARK(Fx_StrokeLine);
BENCHMARK(Gr_DrawLine);
BENCHMARK(Fx_DrawString);
BENCHMARK(Gr_DrawText16);
BENCHMARK(Fx_DrawImage);
BENCHMARK(Gr_DrawImage);

}  // namespace

BENCHMARK_MAIN();
