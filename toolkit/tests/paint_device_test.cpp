// The drawing context on the headless screen and on images.

#include "toolkit/draw/paint_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/region.h"
#include "graphics/screen.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/drawable.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/region.h"
#include "toolkit/tests/open_display.h"

namespace VELMORA_TEST_FILE {

namespace {

// The whole screen, as a window's platform half gives it: a fresh context each time.
class ScreenCore : public FXDrawableCore {
 public:
  using FXDrawableCore::FXDrawableCore;
  GrContext* acquireContext() override {
    ++acquired;
    GrRegion screen;
    screen.setRect(0, 0, grScreen.width, grScreen.height);
    return grScreen.screenContextFactory(screen, 0, 0).release();
  }
  void releaseContext(GrContext* context) override {
    ++released;
    delete context;
  }
  GrContext* acquireContextWithChildren() override {
    ++acquiredWithChildren;
    return acquireContext();
  }
  int acquired = 0;
  int released = 0;
  int acquiredWithChildren = 0;
};

class ScreenDrawable : public FXDrawable {
 public:
  explicit ScreenDrawable(FXApp* app) : FXDrawable(app, grScreen.width, grScreen.height) {
    replaceCore(new ScreenCore(this, nullptr));
    platformHandle = this;
  }
  ScreenCore& screenCore() { return *static_cast<ScreenCore*>(core); }
};

// A 1-bit bitmap object as drawBitmap and setStipple take it.
class Bitmap : public FXId {
 public:
  Bitmap(int width, int height, const std::vector<uint8_t>& rows) {
    bits.init(width, height);
    bits.setBits(rows.data());
    platformHandle = &bits;
  }
  ~Bitmap() override { bits.release(); }
  GrBitmap bits;
};

void openDisplay(FXApp& app) {
  openDisplayWithDefaults(app);
  app.create();
}

constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kBlack = 0xff000000u;

class PaintDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grtest::PrepareHeadlessScreen(grtest::kHeadless16);
    app.emplace();
    openDisplay(*app);
    screen.emplace(&*app);
    dc = FXPaintDevice::forWindow(&*screen);
    clear();
  }
  void TearDown() override {
    dc.reset();
    screen.reset();
    app.reset();
    grtest::CloseHeadlessScreen();
  }

  // White 40 x 40 at the corner, black foreground, solid, copying.
  void clear() {
    dc->setRasterFunction(3);
    dc->setFillMode(0);
    dc->setForeColor(kWhite);
    dc->paintRect(0, 0, 40, 40);
    dc->setForeColor(kBlack);
    white = dc->pixelAt(0, 0);
  }
  // Which pixels of the 40 x 40 corner are no longer white, as rows of '#' and '.'.
  std::vector<std::string> touched(int width = 40, int height = 40) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += dc->pixelAt(x, y) == white ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> expected(int width, int height, bool (*inside)(int x, int y)) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += inside(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  std::optional<FXApp> app;
  std::optional<ScreenDrawable> screen;
  std::unique_ptr<FXPaintDevice> dc;
  uint32_t white = 0;
};

TEST_F(PaintDeviceTest, AttributesStartAtTheirDefaultsAndUnhonouredSettersChangeNothing) {
  EXPECT_EQ(dc->foreColor(), kBlack);
  dc->setForeColor(0x12345678u);
  EXPECT_EQ(dc->foreColor(), 0x12345678u);
  EXPECT_EQ(dc->backColor(), kWhite);
  EXPECT_EQ(dc->rasterFunction(), 3);
  EXPECT_EQ(dc->textFont(), app->getFont(0));
  EXPECT_EQ(dc->application(), &*app);
  EXPECT_TRUE(dc->isBegun());
  EXPECT_EQ(dc->getArea(), FXRectangle(0, 0, 800, 600));

  const int16_t dashes[] = {1, 2, 3};
  dc->setDashes(1, dashes, 3);
  dc->setLineWidth(5);
  dc->setLineCap(3);
  dc->setLineJoin(2);
  dc->setLineStyle(1);
  dc->setFillRule(1);
  EXPECT_EQ(dc->dashPattern()[0], 4);
  EXPECT_EQ(dc->dashPattern()[1], 4);
  EXPECT_EQ(dc->dashPattern()[2], 0);
  EXPECT_EQ(dc->dashLength(), 2u);
  EXPECT_EQ(dc->dashOffset(), 0u);
  EXPECT_EQ(dc->lineWidth(), 0u);
  EXPECT_EQ(dc->lineCap(), 1);
  EXPECT_EQ(dc->lineJoin(), 0);
  EXPECT_EQ(dc->lineStyle(), 0);
  EXPECT_EQ(dc->fillRule(), 0);
  EXPECT_EQ(dc->tileImage(), nullptr);
  EXPECT_EQ(dc->stippleBitmap(), nullptr);

  struct Capability {
    int32_t number;
    bool answer;
  };
  for (const Capability& c :
       {Capability{0, false}, {1, true}, {4, true}, {5, false}, {6, true}, {7, false}, {-1, false}})
    EXPECT_EQ(dc->hasCapability(c.number), c.answer) << c.number;
}

// The context counts raster functions from 1; codes outside 0 to 15 change nothing.
TEST_F(PaintDeviceTest, RasterFunctionReachesTheContextAsCodePlusOne) {
  dc->setRasterFunction(16);
  EXPECT_EQ(dc->rasterFunction(), 3);
  EXPECT_EQ(dc->getContext()->getRasterOp(), 4);
  dc->setRasterFunction(6);
  EXPECT_EQ(dc->rasterFunction(), 6);
  EXPECT_EQ(dc->getContext()->getRasterOp(), 7);
  dc->setRasterFunction(-1);
  EXPECT_EQ(dc->rasterFunction(), 6);
  dc->setRasterFunction(0);
  EXPECT_EQ(dc->getContext()->getRasterOp(), 1);
}

TEST_F(PaintDeviceTest, InvertedOutlineTouchesEachBorderPixelOnce) {
  dc->setRasterFunction(6);
  dc->strokeRect(0, 0, 9, 4);
  EXPECT_EQ(touched(12, 7), expected(12, 7, [](int x, int y) {
              return x <= 9 && y <= 4 && (x == 0 || x == 9 || y == 0 || y == 4);
            }));
  dc->strokeRect(0, 0, 9, 4);
  EXPECT_EQ(touched(12, 7), expected(12, 7, [](int, int) { return false; }));
}

TEST_F(PaintDeviceTest, OverlappingRectanglesAreFilledOnce) {
  dc->setRasterFunction(6);
  const FXRectangle rectangles[] = {{0, 0, 6, 6}, {3, 3, 6, 6}, {20, 20, 0, 5}};
  dc->paintRects(rectangles, 3);
  EXPECT_EQ(touched(12, 12), expected(12, 12, [](int x, int y) {
              return (x < 6 && y < 6) || (x >= 3 && x < 9 && y >= 3 && y < 9);
            }));
  // Nothing for an empty rectangle.
  dc->paintRect(0, 20, 0, 5);
  dc->paintRect(0, 20, 5, -1);
  EXPECT_EQ(dc->pixelAt(0, 20), white);
}

TEST_F(PaintDeviceTest, FocusRectangleIsDottedWithinItsBoxAndLeavesTheFillSolid) {
  dc->drawFocusRect(0, 0, 10, 10);
  const std::vector<std::string> dots = touched(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool border = x <= 9 && y <= 9 && (x == 0 || x == 9 || y == 0 || y == 9);
      // Pattern 8 sets the pixels whose column and row add up to an even number.
      EXPECT_EQ(dots[y][x], border && (x + y) % 2 == 0 ? '#' : '.') << x << "," << y;
    }
  EXPECT_EQ(dc->fillMode(), 0);
  EXPECT_EQ(dc->stipplePattern(), 0);
  dc->paintRect(20, 20, 4, 4);
  EXPECT_EQ(touched(40, 40)[23].substr(20, 4), "####");
  EXPECT_EQ(touched(40, 40)[20].substr(20, 4), "####");
}

// Bit n of a pattern row is column n from the stipple origin.
TEST_F(PaintDeviceTest, StipplePatternsPutBitNAtColumnN) {
  struct Case {
    int32_t pattern;
    int32_t originX;
    bool (*inside)(int x, int y);
  };
  const Case cases[] = {
      {16, 0, [](int, int) { return true; }},
      {0, 0, [](int, int) { return false; }},
      {17, 0, [](int, int y) { return y % 8 == 0; }},
      {18, 0, [](int x, int) { return x % 8 == 0; }},
      {18, 3, [](int x, int) { return x % 8 == 3; }},
      {20, 0, [](int x, int y) { return (x + y) % 8 == 7; }},
      {21, 0, [](int x, int y) { return x % 8 == y % 8; }},
      {1, 0, [](int x, int y) { return x % 4 == 3 && y % 4 == 3; }},
  };
  for (const Case& c : cases) {
    clear();
    dc->setFillMode(2);
    dc->setStipple(c.pattern, c.originX, 0);
    dc->paintRect(0, 0, 16, 16);
    EXPECT_EQ(touched(16, 16), expected(16, 16, c.inside)) << c.pattern << " at " << c.originX;
  }
  // Out of range modes are recorded and leave the drawing pattern alone.
  clear();
  dc->setFillMode(2);
  dc->setStipple(18, 0, 0);
  dc->setFillMode(5);
  EXPECT_EQ(dc->fillMode(), 5);
  dc->paintRect(0, 0, 16, 16);
  EXPECT_EQ(touched(16, 16), expected(16, 16, cases[3].inside));
}

// Mode 3 paints the zero bits in the background; a bitmap stipple replaces the number.
TEST_F(PaintDeviceTest, OpaqueStipplePaintsZeroBitsAndBitmapsReplaceNumbers) {
  dc->setBackColor(0xff0000ffu);
  dc->setFillMode(3);
  dc->setStipple(18, 0, 0);
  dc->paintRect(0, 0, 8, 1);
  const uint32_t red = dc->pixelAt(1, 0);
  EXPECT_NE(red, white);
  EXPECT_NE(red, dc->pixelAt(0, 0));

  clear();
  const Bitmap diagonal(8, 8, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
  dc->setFillMode(2);
  dc->setStipple(&diagonal, 0, 0);
  EXPECT_EQ(dc->stippleBitmap(), &diagonal);
  EXPECT_EQ(dc->stipplePattern(), 0);
  dc->paintRect(0, 0, 8, 8);
  EXPECT_EQ(touched(8, 8), expected(8, 8, [](int x, int y) { return x == y; }));
  dc->setStipple(17, 0, 0);
  EXPECT_EQ(dc->stippleBitmap(), nullptr);
}

TEST_F(PaintDeviceTest, ClipIsReplacedAndPartFormsPutItBack) {
  dc->clipToRect(0, 0, 10, 10);
  dc->clipToRect(FXRectangle(20, 20, 5, 5));
  FXRegion clip;
  dc->clipRegion(clip);
  EXPECT_TRUE(clip == FXRegion::fromRect(20, 20, 5, 5));
  FXRectangle bounds;
  dc->clipBounds(bounds);
  EXPECT_EQ(bounds, FXRectangle(20, 20, 5, 5));
  dc->paintRect(0, 0, 40, 40);
  // Pixels outside the clip read as 0.
  dc->resetClip();
  EXPECT_EQ(touched(),
            expected(40, 40, [](int x, int y) { return x >= 20 && x < 25 && y >= 20 && y < 25; }));

  dc->resetClip();
  clear();
  dc->clipToRect(0, 0, 30, 30);
  const Bitmap ones(8, 8, std::vector<uint8_t>(8, 0xff));
  dc->drawBitmap(FXRectangle(2, 3, 3, 2), &ones, 1, 1);
  EXPECT_EQ(dc->pixelAt(35, 35), 0u);
  dc->clipRegion(clip);
  EXPECT_TRUE(clip == FXRegion::fromRect(0, 0, 30, 30));
  EXPECT_EQ(touched(12, 12),
            expected(12, 12, [](int x, int y) { return x >= 2 && x < 5 && y >= 3 && y < 5; }));

  // The origin moves drawing and the clip alike.
  dc->resetClip();
  clear();
  dc->setOrigin(10, 10);
  dc->moveOrigin(2, 3);
  int32_t x = 0;
  int32_t y = 0;
  dc->origin(x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 13);
  dc->clipToRect(0, 0, 2, 2);
  dc->paintRect(-5, -5, 20, 20);
  dc->setOrigin(0, 0);
  dc->resetClip();
  EXPECT_EQ(touched(16, 16),
            expected(16, 16, [](int x, int y) { return x >= 12 && x < 14 && y >= 13 && y < 15; }));
}

// The new context keeps the graphics layer's defaults: callers set their colours after it.
TEST_F(PaintDeviceTest, ClipChildrenSwitchesToAFreshContext) {
  ScreenCore& core = screen->screenCore();
  dc->setRasterFunction(6);
  dc->clipChildren(true);
  EXPECT_EQ(core.acquired, 1);
  dc->clipChildren(false);
  EXPECT_EQ(core.acquiredWithChildren, 1);
  EXPECT_EQ(core.released, 1);
  EXPECT_TRUE(dc->hasCapability(0));
  EXPECT_EQ(dc->getContext()->getRasterOp(), 4);
  EXPECT_EQ(dc->rasterFunction(), 6);
  dc->clipChildren(false);
  EXPECT_EQ(core.acquired, 2);
  dc->clipChildren(true);
  EXPECT_EQ(core.acquired, 3);
  EXPECT_FALSE(dc->hasCapability(0));
  dc.reset();
  EXPECT_EQ(core.released, core.acquired);
}

TEST_F(PaintDeviceTest, AreaContextClipsToItsRectangle) {
  dc.reset();
  dc = FXPaintDevice::forWindowArea(&*screen, FXRectangle(4, 4, 3, 2));
  EXPECT_EQ(dc->getArea(), FXRectangle(4, 4, 3, 2));
  dc->paintRect(0, 0, 40, 40);
  dc->resetClip();
  EXPECT_EQ(touched(10, 10),
            expected(10, 10, [](int x, int y) { return x >= 4 && x < 7 && y >= 4 && y < 6; }));
}

TEST_F(PaintDeviceTest, TextIsDrawnInTheForegroundAndOpaqueTextFillsItsCells) {
  dc->drawString(2, 20, u"Hi", 2);
  int inked = 0;
  for (const std::string& row : touched(30, 30)) inked += std::count(row.begin(), row.end(), '#');
  EXPECT_GT(inked, 0);
  clear();
  dc->setBackColor(0xff00ff00u);
  dc->drawStringOpaque(2, 20, u"  ", 2);
  EXPECT_NE(dc->pixelAt(3, 18), white);
}

TEST_F(PaintDeviceTest, ThreeFrameIconsDrawTheirShadedAndSunkenFrames) {
  // Rows 0-15 red, 16-31 green, 32-47 blue, all opaque.
  std::vector<uint8_t> pixels(16 * 48 * 4, 0);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 16; ++x) {
      pixels[size_t(y * 16 + x) * 4 + size_t(y / 16)] = 0xff;
      pixels[size_t(y * 16 + x) * 4 + 3] = 0xff;
    }
  FXIcon icon(&*app, pixels.data(), 0, IconThreeFrames | ImageAlpha, 16, 48);
  icon.create();
  const uint32_t colours[] = {0xff0000ffu, 0xff00ff00u, 0xffff0000u};
  uint32_t onScreen[3];
  for (int i = 0; i < 3; ++i) {
    dc->setForeColor(colours[i]);
    dc->plotPoint(100 + i, 100);
    onScreen[i] = dc->pixelAt(100 + i, 100);
  }
  dc->drawIcon(&icon, 0, 0);
  dc->drawIconShaded(&icon, 20, 0);
  dc->drawIconSunken(&icon, 40, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(dc->pixelAt(x, y), onScreen[0]) << x << "," << y;
      ASSERT_EQ(dc->pixelAt(20 + x, y), onScreen[1]) << x << "," << y;
      ASSERT_EQ(dc->pixelAt(40 + x, y), onScreen[2]) << x << "," << y;
    }
  EXPECT_EQ(dc->pixelAt(0, 16), white);
}

// An image's context draws into its surface and reports the alpha capability.
TEST_F(PaintDeviceTest, ImageContextsDrawIntoTheSurfaceAndGrabTheScreen) {
  FXImage image(&*app, nullptr, ImageAlpha | ImageKeep, 8, 8);
  image.create();
  {
    std::unique_ptr<FXPaintDevice> onImage = FXPaintDevice::forDrawable(&image);
    EXPECT_TRUE(onImage->hasCapability(5));
    EXPECT_TRUE(onImage->hasCapability(0));
    onImage->setForeColor(0xff0000ffu);
    onImage->paintRect(0, 0, 4, 4);
    EXPECT_EQ(onImage->pixelAt(1, 1), 0x0000ffu);
    EXPECT_EQ(onImage->pixelAt(5, 5), 0u);
  }
  dc->setForeColor(0xff00ff00u);
  dc->paintRect(0, 0, 2, 2);
  const uint32_t green = dc->pixelAt(0, 0);
  dc->grabArea(FXRectangle(0, 0, 2, 2), &image, 6, 6);
  std::unique_ptr<FXPaintDevice> onImage = FXPaintDevice::forDrawable(&image);
  EXPECT_EQ(onImage->pixelAt(7, 7), green);
  const uint8_t blend[4] = {1, 0, 1, 255};
  dc->drawImageBlended(&image, 50, 50, blend);
  dc->drawImage(&image, 60, 50);
}

// The frame's bands do not overlap: drawn twice with an inverting function it is gone again.
TEST_F(PaintDeviceTest, HatchedFrameIsADotScreenOfFourBandsThatErasesItself) {
  dc->setRasterFunction(6);
  dc->paintHatchFrame(0, 0, 12, 10, 2);
  EXPECT_EQ(touched(14, 12), expected(14, 12, [](int x, int y) {
              const bool band = x < 12 && y < 10 && (x < 2 || x >= 10 || y < 2 || y >= 8);
              return band && (x + y) % 2 == 0;
            }));
  dc->paintHatchFrame(0, 0, 12, 10, 2);
  EXPECT_EQ(touched(14, 12), expected(14, 12, [](int, int) { return false; }));
  // The recorded fill mode comes back with the next setFillMode.
  dc->setFillMode(0);
  dc->paintRect(0, 0, 2, 1);
  EXPECT_EQ(touched(2, 1), std::vector<std::string>{"##"});
}

// Without frames of their own: the shaded look screens the mask with the selection colour,
// the sunken one draws the etch twice, in the hilite and shadow colours, and no icon pixels.
TEST_F(PaintDeviceTest, OneFrameIconsAreScreenedWhenShadedAndEtchedWhenSunken) {
  // A 4 x 4 opaque dark square in an 8 x 8 transparent icon.
  std::vector<uint8_t> pixels(8 * 8 * 4, 0xff);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* at = &pixels[size_t(y * 8 + x) * 4];
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      at[0] = at[1] = at[2] = inside ? 0x10 : 0xff;
      at[3] = inside ? 0xff : 0;
    }
  FXIcon icon(&*app, pixels.data(), 0, ImageAlpha, 8, 8);
  icon.create();
  app->setColor(7, 0xff0000ffu);
  app->setColor(2, 0xff00ff00u);
  app->setColor(3, 0xffff0000u);
  uint32_t shade, hilite, shadow;
  dc->setForeColor(0xff0000ffu);
  dc->plotPoint(100, 100);
  shade = dc->pixelAt(100, 100);
  dc->setForeColor(0xff00ff00u);
  dc->plotPoint(100, 100);
  hilite = dc->pixelAt(100, 100);
  dc->setForeColor(0xffff0000u);
  dc->plotPoint(100, 100);
  shadow = dc->pixelAt(100, 100);
  dc->setForeColor(kBlack);

  dc->drawIconShaded(&icon, 0, 0);
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x)
      EXPECT_EQ(dc->pixelAt(x, y) == shade, (x + y) % 2 == 0) << x << "," << y;
  EXPECT_EQ(dc->pixelAt(0, 0), white);

  dc->drawIconSunken(&icon, 20, 0);
  EXPECT_EQ(dc->pixelAt(22, 2), shadow);
  EXPECT_EQ(dc->pixelAt(25, 5), shadow);
  EXPECT_EQ(dc->pixelAt(26, 6), hilite);
  EXPECT_EQ(dc->pixelAt(21, 1), white);
  // The recorded foreground is in force again.
  dc->plotPoint(30, 30);
  EXPECT_NE(dc->pixelAt(30, 30), white);
  EXPECT_NE(dc->pixelAt(30, 30), shadow);
}

// Every kind of primitive once, in each screen depth, against its golden picture.
class PaintDeviceCard : public ::testing::TestWithParam<grtest::HeadlessMode> {
 protected:
  void TearDown() override {
    screen.reset();
    app.reset();
    grtest::CloseHeadlessScreen();
  }
  std::optional<FXApp> app;
  std::optional<ScreenDrawable> screen;
};

void drawCard(FXPaintDevice& dc, FXApp& app) {
  dc.setForeColor(0xffe0e0e0u);
  dc.paintRect(0, 0, 96, 64);
  dc.setForeColor(0xff2020c0u);
  dc.paintRect(2, 2, 10, 8);
  dc.setForeColor(0xff000000u);
  dc.strokeRect(14, 2, 10, 8);
  dc.strokeLine(26, 2, 36, 10);
  const FXPoint zigzag[] = {{38, 10}, {42, 2}, {46, 10}, {50, 2}};
  dc.strokePolyline(zigzag, 4);
  dc.setForeColor(0xff00a000u);
  dc.strokeArc(52, 2, 12, 8, 0, 23040);
  dc.paintArc(66, 2, 12, 8, 0, 11520);
  const FXPoint triangle[] = {{80, 10}, {86, 2}, {92, 10}};
  dc.paintPolygon(triangle, 3);
  dc.setForeColor(0xff800080u);
  dc.paintHatchFrame(2, 14, 20, 14, 3);
  dc.setForeColor(0xff000000u);
  dc.drawFocusRect(24, 14, 20, 14);
  dc.setFillMode(2);
  dc.setStipple(22, 0, 0);
  dc.setForeColor(0xff0080ffu);
  dc.paintRect(46, 14, 16, 14);
  dc.setFillMode(0);
  dc.setForeColor(0xff000000u);
  dc.setBackColor(0xffffff00u);
  const Bitmap arrow(8, 8, {0x01, 0x03, 0x07, 0x0f, 0x1f, 0x07, 0x0d, 0x18});
  dc.drawBitmap(&arrow, 64, 16);
  dc.drawString(2, 44, u"Ag", 2);
  dc.drawStringOpaque(24, 44, u"Ag", 2);
  std::vector<uint8_t> pixels(12 * 12 * 4);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      uint8_t* at = &pixels[size_t(y * 12 + x) * 4];
      at[0] = uint8_t(x * 20);
      at[1] = uint8_t(y * 20);
      at[2] = 0x80;
      at[3] = uint8_t((x + y) * 10);
    }
  FXImage picture(&app, pixels.data(), ImageAlpha, 12, 12);
  picture.create();
  const uint8_t blend[4] = {1, 0, 1, 160};
  dc.drawImageBlended(&picture, 48, 48, blend);
  dc.drawImage(FXRectangle(64, 48, 8, 8), &picture, 2, 2);
}

TEST_P(PaintDeviceCard, EveryPrimitiveMatchesItsPicture) {
  grtest::PrepareHeadlessScreen(GetParam());
  app.emplace();
  openDisplay(*app);
  screen.emplace(&*app);
  drawCard(*FXPaintDevice::forWindow(&*screen), *app);
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  grtest::OwnedImage card(grtest::HeadlessFormat(GetParam()), 96, 64);
  const size_t rowBytes = size_t(96) * card.image.bytesPerPixel;
  for (int y = 0; y < 64; ++y)
    std::copy_n(shown->image.pixels + size_t(y) * shown->image.width * card.image.bytesPerPixel,
                rowBytes, card.image.pixels + size_t(y) * rowBytes);
  EXPECT_TRUE(grtest::MatchesGolden(card.image, std::string("paint_card_") + GetParam().name,
                                    "toolkit/tests/golden"));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PaintDeviceCard, ::testing::ValuesIn(grtest::kHeadlessModes),
                         grtest::HeadlessModeName);

using PaintDeviceDeathTest = PaintDeviceTest;

TEST_F(PaintDeviceDeathTest, MisuseStopsTheProgramWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Bitmap large(16, 16, std::vector<uint8_t>(32, 0));
  FXImage image(&*app, nullptr, 0, 4, 4);
  FXIcon icon(&*app, nullptr, 0, 0, 4, 4);
  const uint8_t blend[4] = {1, 0, 0, 255};
  EXPECT_DEATH(dc->setStipple(&large, 0, 0),
               "^FXPaintDevice::setStipple: illegal image size\\.\n$");
  EXPECT_DEATH(dc->setStipple(nullptr, 0, 0),
               "^FXPaintDevice::setStipple: illegal image specified\\.\n$");
  EXPECT_DEATH(FXPaintDevice::forDrawable(&image),
               "^FXPaintDevice::begin: drawable not created yet\\.\n$");
  EXPECT_DEATH(FXPaintDevice::forDrawable(nullptr), "^FXPaintDevice::begin: NULL drawable\\.\n$");
  EXPECT_DEATH(dc->drawImage(&image, 0, 0),
               "^FXPaintDevice::drawImage: illegal image specified\\.\n$");
  EXPECT_DEATH(dc->drawImageBlended(&image, 0, 0, blend),
               "^FXPaintDevice::drawImageBlended: illegal image specified\\.\n$");
  EXPECT_DEATH(dc->drawImageBlended(FXRectangle(0, 0, 1, 1), nullptr, 0, 0, blend),
               "^FXPaintDevice::drawImageBlended: illegal image specified\\.\n$");
  EXPECT_DEATH(dc->drawBitmap(nullptr, 0, 0),
               "^FXPaintDevice::drawBitmap: illegal bitmap specified\\.\n$");
  EXPECT_DEATH(dc->drawIcon(&icon, 0, 0), "^FXPaintDevice::drawIcon: illegal icon specified\\.\n$");
  EXPECT_DEATH(dc->drawIconShaded(nullptr, 0, 0),
               "^FXPaintDevice::drawIconShaded: illegal icon specified\\.\n$");
  EXPECT_DEATH(dc->drawIconSunken(&icon, 0, 0),
               "^FXPaintDevice::drawIconSunken: illegal icon specified\\.\n$");
  EXPECT_DEATH(dc->setTile(nullptr, 0, 0),
               "^FXPaintDevice::setTile: illegal image specified\\.\n$");
  EXPECT_DEATH(dc->setClipMask(nullptr, 0, 0),
               "^FXPaintDevice::setClipMask: illegal mask specified\\.\n$");
  EXPECT_DEATH(dc->setTextFont(nullptr),
               "^FXPaintDevice::setTextFont: illegal or NULL font specified\\.\n$");
  ScreenDrawable withoutApplication(nullptr);
  EXPECT_DEATH(FXPaintDevice::forWindow(&withoutApplication),
               "^Application object cannot be NULL\n$");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
