// The XP look's cost. A full repaint of the XP desktop (root with the logo, a framed main window
// with menu bar, scroll bars, progress bar and status bar) on the memory screen at 32 bits a
// pixel through the theme's hooks, beside the same windows in the plain look: target within 3
// times. And the nine-part skin painter over a 200 x 30 title bar from the active title skin,
// beside drawing the nine pieces ready-made with raw graphics-layer image calls: target within
// 1.2 times.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "graphics/context.h"
#include "graphics/image.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/startup_images.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_skins.h"
#include "toolkit/tests/xp/xp_desktop.h"
#include "toolkit/windows/root_window.h"

namespace {

constexpr int kXPTheme = 1;
constexpr int kPlainTheme = 2;
constexpr grtest::HeadlessMode kScreen{"800x600x32", 800, 600, 32};
constexpr int kBarWidth = 200;
constexpr int kBarHeight = 30;

// The desktop shown on the memory screen in one look.
struct Desktop {
  explicit Desktop(int theme)
      : opened((MadeFont::instance(), xptest::installLogo(), kScreen), theme) {
    desktop.emplace(*opened.app);
    desktop->show();
    repaint();
  }
  ~Desktop() {
    desktop.reset();
    fxStartupLogo.clear();
  }
  void repaint() { xptest::paintScreen(*opened.app); }
  MemoryScreenApp opened;
  std::optional<xptest::XPDesktop> desktop;
};

void Fx_DesktopRepaintXP(benchmark::State& state) {
  Desktop desktop(kXPTheme);
  for (auto _ : state) desktop.repaint();
}

void Plain_DesktopRepaintPlainLook(benchmark::State& state) {
  Desktop desktop(kPlainTheme);
  for (auto _ : state) desktop.repaint();
}

// An off-screen 200 x 30 target and the active half of the title skin, created.
struct SkinScene {
  MemoryScreenApp opened{kScreen, kXPTheme};
  FXImage target{&*opened.app, nullptr, ImageOwned, kBarWidth, kBarHeight};
  FXImage* skin = FXThemeXP::skin(XPSkinMdiTitle);
  FXRectangle source{0, 0, int16_t(skin->getWidth()), int16_t(skin->getHeight() / 2)};
  SkinScene() { target.create(); }
};

void Fx_DrawSkinTitleBar(benchmark::State& state) {
  SkinScene scene;
  auto dc = FXPaintDevice::forDrawable(&scene.target);
  const FXRectangle bar{0, 0, kBarWidth, kBarHeight};
  for (auto _ : state) FXThemeXP::drawSkin(dc.get(), bar, scene.skin, scene.source, SkinNine);
}

// The nine pieces of the same bar as ready-made images (the corners from the skin, the edges and
// the centre cut from the bar the painter made once), each composited with one raw call.
void Plain_NineRawImageCalls(benchmark::State& state) {
  SkinScene scene;
  FXImage made(&*scene.opened.app, nullptr, ImageOwned | ImageAlpha, kBarWidth, kBarHeight);
  made.create();
  {
    auto dc = FXPaintDevice::forDrawable(&made);
    FXThemeXP::drawSkin(dc.get(), FXRectangle{0, 0, kBarWidth, kBarHeight}, scene.skin,
                        scene.source, SkinNine);
  }
  const int cw = scene.source.w / 2;
  const int ch = kBarHeight / 2;
  const int xs[] = {0, cw, kBarWidth - cw, kBarWidth};
  const int ys[] = {0, ch, kBarHeight - ch, kBarHeight};
  auto dc = FXPaintDevice::forDrawable(&scene.target);
  GrContext* context = dc->getContext();
  const GrBlendFlags over{1, 0, 0, 255};
  for (auto _ : state) {
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        const GrRect piece{xs[column], ys[row], xs[column + 1], ys[row + 1]};
        const bool corner = row != 1 && column != 1;
        if (corner)
          context->drawImageAlpha(piece, scene.skin->surface(),
                                  column == 0 ? 0 : scene.source.w - cw, row == 0 ? 0 : ch, over);
        else
          context->drawImageAlpha(piece, made.surface(), piece.x1, piece.y1, over);
      }
    benchmark::ClobberMemory();
  }
}

BENCHMARK(Fx_DesktopRepaintXP)->Unit(benchmark::kMicrosecond);
BENCHMARK(Plain_DesktopRepaintPlainLook)->Unit(benchmark::kMicrosecond);
BENCHMARK(Fx_DrawSkinTitleBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(Plain_NineRawImageCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
