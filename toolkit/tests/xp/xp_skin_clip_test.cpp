// The skin painter under a clip: whatever it leaves out because it lies outside the clip, the
// clipped area must come out byte for byte as the same area of a full paint, for the skins of the
// XP look, stretched or in strips, and for a whole scroll bar.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_bar_skins.h"
#include "toolkit/draw/xp_skins.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t kWidth = 60;
constexpr int32_t kHeight = 48;

// Clips over corners, edges, the centre, straddling pieces, a single pixel and nothing at all.
const FXRectangle kClips[] = {
    {0, 0, 3, 3},   {50, 40, 10, 8}, {20, 0, 10, 2}, {0, 20, 2, 9},  {58, 10, 2, 30},
    {20, 20, 8, 8}, {1, 1, 58, 46},  {30, 24, 1, 1}, {5, 30, 40, 18}, {70, 70, 5, 5},
    {17, 0, 26, 17},
};

class XPSkinClip : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    themeOption = "1";
    open(toptest::kScreen800x32);
    shell = topLevel(0, 0, 200, 100);
  }
  FXThemeXP& theme() { return *static_cast<FXThemeXP*>(application().getTheme()); }
  // A target whose every pixel differs, so a piece composited over it shows what lay under it.
  std::unique_ptr<FXImage> canvas(int32_t width, int32_t height) {
    auto made = std::make_unique<FXImage>(&application(), nullptr,
                                          ImageAlpha | ImageOwned | ImageKeep, width, height);
    made->create();
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        made->putPixel(x, y, 0xff000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x40u);
    made->render();
    return made;
  }
  // Painted under each clip, the clip's area matches the full paint and the rest is untouched.
  template <class Paint>
  void expectClippedMatchesFull(int32_t width, int32_t height, Paint paint) {
    auto untouched = canvas(width, height);
    auto untouchedDc = FXPaintDevice::forDrawable(untouched.get());
    auto full = canvas(width, height);
    auto fullDc = FXPaintDevice::forDrawable(full.get());
    paint(*fullDc);
    for (const FXRectangle& clip : kClips) {
      SCOPED_TRACE(testing::Message() << "clip " << clip.x << "," << clip.y << " " << clip.w
                                      << "x" << clip.h);
      auto clipped = canvas(width, height);
      auto dc = FXPaintDevice::forDrawable(clipped.get());
      dc->clipToRect(clip);
      paint(*dc);
      dc->resetClip();
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const bool inside =
              x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
          FXPaintDevice& expected = inside ? *fullDc : *untouchedDc;
          ASSERT_EQ(dc->pixelAt(x, y), expected.pixelAt(x, y)) << "at " << x << "," << y;
        }
    }
  }
};

TEST_F(XPSkinClip, SkinsStretchedOrInStripsMatchTheFullPaintInsideTheClip) {
  const int32_t skins[] = {XPSkinScrollThumbVertical, XPSkinScrollArrow,  XPSkinMdiBorder,
                           XPSkinProgressTrough,      XPSkinHeaderItem,   XPSkinSliderGroove,
                           XPSkinMenuButton,          XPSkinMdiTitle};
  // All nine pieces, the frame in strips, and the bottom corners, sides and bottom edge only. A
  // centre in strips takes its colour from its first pixel as the target shows it, so it is
  // left out: under a clip that hides that pixel it cannot match.
  const uint32_t flagSets[] = {SkinNine, 0xf | SkinStrips, 0xd, 0xd | SkinStrips};
  for (int32_t index : skins)
    for (uint32_t flags : flagSets) {
      SCOPED_TRACE(testing::Message() << "skin " << index << " flags " << flags);
      const FXImage* skin = FXThemeXP::skin(index);
      ASSERT_NE(skin, nullptr);
      expectClippedMatchesFull(kWidth, kHeight, [&](FXPaintDevice& dc) {
        dc.setBackColor(0xff30a0c0u);
        FXThemeXP::drawSkinFrame(&dc, FXRectangle(2, 3, 56, 42), skin, 0,
                                 fxxpskininfo(index).frames, flags);
      });
    }
}

// Positions with a trough of one pixel before the thumb (too short for its skin's corners), in the
// middle, and at the end; clips inside the troughs and thumb leave out the back colour's fill.
TEST_F(XPSkinClip, AScrollBarMatchesTheFullPaintInsideTheClip) {
  auto* bar = new FXScrollbar(shell, nullptr, 0, ScrollbarHorizontal, 0, 0, kWidth, 17);
  bar->setRange(100);
  bar->setPage(30);
  shell->create();
  showTree(shell);
  bar->FXWindow::position(0, 0, kWidth, 17);
  for (int32_t position : {4, 40, 70}) {
    SCOPED_TRACE(testing::Message() << "position " << position);
    bar->setPosition(position);
    walk();
    expectClippedMatchesFull(kWidth, 17, [&](FXPaintDevice& dc) {
      EXPECT_TRUE(theme().paintScrollbar(&dc, bar));
    });
  }
}

// The bar's composed copies give the nine-part painter's pixels: every state, lengths below the
// corners, at the kept length and past it (ends around repeated middle runs), under clips.
TEST_F(XPSkinClip, BarSkinCopiesMatchTheNinePartPainter) {
  struct Part {
    int32_t skin;
    bool horizontal;
  };
  const Part parts[] = {{XPSkinScrollThumbVertical, false},
                        {XPSkinScrollTroughVertical, false},
                        {XPSkinScrollThumbHorizontal, true},
                        {XPSkinScrollTroughHorizontal, true},
                        {XPSkinScrollArrow, false}};
  const int32_t lengths[] = {1, 2, 3, 5, 8, 17, 30, 40, 47, 60, 141};
  // The whole part, a few lines across the middle, one column along it, one pixel.
  const FXRectangle clips[] = {{0, 0, 150, 150}, {0, 50, 150, 7}, {60, 0, 3, 150}, {4, 4, 1, 1}};
  XPBarSkins copies;
  for (const Part& part : parts)
    for (int32_t frame = 0; frame < fxxpskininfo(part.skin).frames; ++frame)
      for (int32_t length : lengths)
        for (const FXRectangle& clip : clips) {
          SCOPED_TRACE(testing::Message() << "skin " << part.skin << " frame " << frame
                                          << " length " << length << " clip " << clip.x << ","
                                          << clip.y);
          const FXImage* skin = FXThemeXP::skin(part.skin);
          ASSERT_NE(skin, nullptr);
          const FXRectangle where = part.horizontal ? FXRectangle(3, 2, int16_t(length), 17)
                                                    : FXRectangle(2, 3, 17, int16_t(length));
          // The part and a margin round it, where nothing may change.
          const int32_t width = where.x + where.w + 2;
          const int32_t height = where.y + where.h + 2;
          auto slow = canvas(width, height);
          auto fast = canvas(width, height);
          auto slowDc = FXPaintDevice::forDrawable(slow.get());
          auto fastDc = FXPaintDevice::forDrawable(fast.get());
          for (auto* dc : {slowDc.get(), fastDc.get()}) {
            dc->setBackColor(0xff30a0c0u);
            dc->clipToRect(clip);
          }
          FXThemeXP::drawSkinFrame(slowDc.get(), where, skin, frame,
                                   fxxpskininfo(part.skin).frames, SkinNine);
          copies.draw(*fastDc, where, skin, frame, fxxpskininfo(part.skin).frames,
                      part.horizontal);
          slowDc->resetClip();
          fastDc->resetClip();
          for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
              ASSERT_EQ(fastDc->pixelAt(x, y), slowDc->pixelAt(x, y)) << "at " << x << "," << y;
        }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
