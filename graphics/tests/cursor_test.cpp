// The pointer shapes over a memory frame buffer whose reads and writes are recorded, and the
// planar shape on the VGA model. The mouse reader's part is stood in for by lowering the paint
// count as its start does; the pointer's catching up with a moving mouse is in the mouse tests.

#include "graphics/cursor.h"

#include <gtest/gtest.h>

#include "graphics/colour_policies.h"

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "graphics/mouse.h"
#include "graphics/paint.h"
#include "graphics/planar_context.h"
#include "graphics/testing/vga_model.h"
#include "graphics/tests/counting_context.h"
#include "graphics/tests/golden_scene.h"
#include "graphics/tests/test_screen.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::CountingContext;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr int kSize = 8;
constexpr uint32_t kPointerPixel = 0x00F04020;

GrImage solidPicture(int width, int height, uint32_t pixel) {
  GrImage picture;
  picture.init(width, height, 0);
  for (int i = 0; i < width * height; ++i)
    std::memcpy(picture.pixels + i * picture.bytesPerPixel, &pixel, size_t(picture.bytesPerPixel));
  return picture;
}

GrBitmap fullMask(int width, int height) {
  GrBitmap mask;
  mask.init(width, height);
  std::memset(mask.bits, 0xFF, size_t(mask.rowBytes()) * size_t(height));
  return mask;
}

class Pointer : public ::testing::Test {
 protected:
  Pointer() : screen(kWidth, kHeight) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t value = (uint32_t(x * 7 + y * 131) * 2654435761u >> 8) & 0xFFFFFF;
        std::memcpy(screen.frame.pixel(x, y), &value, 4);
      }
    }
    background = frameBytes();
    auto counting = std::make_unique<CountingContext>(std::move(grScreen.screenContext));
    counter = counting.get();
    grScreen.screenContext = std::move(counting);
    GrResetPointer();
  }
  ~Pointer() override {
    shape.reset();
    if (started) GrPointerHiddenFromNowOn();
  }
  // What the mouse reader's start does to the pointer.
  void startMouse() {
    GrPointerShowsFromNowOn();
    started = true;
  }
  // The mouse running and an 8 x 8 shape shown at the centre.
  void showShape() {
    startMouse();
    makeShape();
    GrSetCursor(shape.get());
  }
  void makeShape(int hotX = 0, int hotY = 0) {
    const GrBitmap mask = fullMask(kSize, kSize);
    shape = GrCreateCursor(solidPicture(kSize, kSize, kPointerPixel), &mask, hotX, hotY);
  }
  std::vector<uint32_t> frameBytes() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        uint32_t value;
        std::memcpy(&value, screen.frame.pixel(x, y), 4);
        pixels.push_back(value);
      }
    }
    return pixels;
  }
  // The background with the pointer's square at x, y (none for x < 0).
  std::vector<uint32_t> expected(int x, int y) {
    std::vector<uint32_t> pixels = background;
    for (int row = std::max(y, 0); x >= 0 && row < std::min(y + kSize, kHeight); ++row) {
      for (int column = std::max(x, 0); column < std::min(x + kSize, kWidth); ++column)
        pixels[size_t(row) * kWidth + column] = kPointerPixel;
    }
    return pixels;
  }

  grtest::TestScreen screen;
  CountingContext* counter = nullptr;
  std::vector<uint32_t> background;
  std::unique_ptr<GrCursor> shape;
  bool started = false;
};

TEST_F(Pointer, APartlyHiddenPointerSavesDrawsAndRestoresOnlyItsVisiblePart) {
  showShape();
  counter->clear();
  GrMoveCursor(shape.get(), 36, 26);
  EXPECT_EQ(counter->reads, (std::vector<GrRect>{{36, 26, 40, 30}}));
  EXPECT_EQ(frameBytes(), expected(36, 26));
  GrMoveCursor(shape.get(), 2, 3);
  EXPECT_EQ(frameBytes(), expected(2, 3));
  shape.reset();
  EXPECT_EQ(frameBytes(), background);
}

TEST_F(Pointer, ASmallMoveReadsOnlyTheNewPiecesAndWritesThePointerOnce) {
  showShape();
  ASSERT_EQ(frameBytes(), expected(20, 15));
  struct Move {
    int x;
    int y;
    std::vector<GrRect> reads;
  };
  // Each from the previous position; C is the new columns, D the new rows.
  const Move moves[] = {
      {22, 16, {{28, 16, 30, 23}, {22, 23, 30, 24}}},
      {19, 14, {{19, 16, 22, 22}, {19, 14, 27, 16}}},
      {19, 20, {{19, 22, 27, 28}}},
  };
  for (const Move& move : moves) {
    const GrRect before = shape->drawn;
    counter->clear();
    GrMoveCursor(shape.get(), move.x, move.y);
    EXPECT_EQ(counter->reads, move.reads) << move.x << "," << move.y;
    // A and B leave the old area; the pointer and its background go out in one write.
    ASSERT_FALSE(counter->writes.empty());
    EXPECT_EQ(counter->writes.back(), (GrRect{move.x, move.y, move.x + kSize, move.y + kSize}));
    for (size_t i = 0; i + 1 < counter->writes.size(); ++i) {
      const GrRect& w = counter->writes[i];
      EXPECT_TRUE(w.x1 >= before.x1 && w.x2 <= before.x2 && w.y1 >= before.y1 && w.y2 <= before.y2);
      EXPECT_TRUE(w.x2 <= move.x || w.x1 >= move.x + kSize || w.y2 <= move.y ||
                  w.y1 >= move.y + kSize);
    }
    EXPECT_EQ(frameBytes(), expected(move.x, move.y));
  }
}

TEST_F(Pointer, AJumpRestoresTheWholeOldAreaAndShowsAtTheNewPlace) {
  showShape();
  counter->clear();
  GrMoveCursor(shape.get(), 30, 15);
  EXPECT_EQ(counter->reads, (std::vector<GrRect>{{30, 15, 38, 23}}));
  EXPECT_EQ(counter->writes.front(), (GrRect{20, 15, 28, 23}));
  EXPECT_EQ(frameBytes(), expected(30, 15));
}

TEST_F(Pointer, APaintHidesThePointerOnlyWhenItMeetsItUntilTheOutermostEnds) {
  showShape();
  GrRegion away;
  away.setRect(0, 0, 10, 10);
  GrBeginPaint(away);
  EXPECT_EQ(frameBytes(), expected(20, 15));
  GrEndPaint();
  GrRegion over;
  over.setRect(18, 10, 22, 16);
  GrBeginPaint(over);
  EXPECT_EQ(frameBytes(), background);
  GrBeginPaint(over);
  GrEndPaint();
  EXPECT_EQ(frameBytes(), background);
  GrEndPaint();
  EXPECT_EQ(frameBytes(), expected(20, 15));
  EXPECT_EQ(GrPaintCount(), 0);
}

TEST_F(Pointer, ASetCursorDuringAPaintDrawsAtItsEnd) {
  startMouse();
  makeShape();
  GrRegion over;
  over.setRect(0, 0, kWidth, kHeight);
  GrBeginPaint(over);
  counter->clear();
  GrSetCursor(shape.get());
  EXPECT_TRUE(counter->writes.empty());
  EXPECT_EQ(frameBytes(), background);
  GrEndPaint();
  EXPECT_EQ(frameBytes(), expected(20, 15));
}

TEST_F(Pointer, ANewShapeDuringAPaintThatMissedTheOldOneLeavesNoTrace) {
  showShape();
  GrImage picture;
  picture.init(4, 4, 0);
  std::unique_ptr<GrCursor> small = GrCreateCursor(picture, nullptr, 0, 0);
  GrRegion away;
  away.setRect(0, 0, 4, 4);
  GrBeginPaint(away);
  GrSetCursor(small.get());
  GrEndPaint();
  std::vector<uint32_t> pixels = background;
  for (int y = 15; y < 19; ++y) {
    for (int x = 20; x < 24; ++x) pixels[size_t(y) * kWidth + x] = 0;
  }
  EXPECT_EQ(frameBytes(), pixels);
  small.reset();
  EXPECT_EQ(frameBytes(), background);
}

TEST_F(Pointer, ANewShapeTakesTheOldOnesPlace) {
  showShape();
  GrMoveCursor(shape.get(), 5, 6);
  const GrBitmap mask = fullMask(kSize, kSize);
  std::unique_ptr<GrCursor> other =
      GrCreateCursor(solidPicture(kSize, kSize, kPointerPixel), &mask, 0, 0);
  GrSetCursor(other.get());
  EXPECT_EQ(other->x, 5);
  EXPECT_EQ(other->y, 6);
  shape.reset();
  EXPECT_EQ(frameBytes(), expected(5, 6));
  other.reset();
  EXPECT_EQ(frameBytes(), background);
}

TEST_F(Pointer, WithoutAMouseNothingIsDrawnAndNoPaintLocksTheScreen) {
  makeShape();
  GrSetCursor(shape.get());
  GrMoveCursor(shape.get(), 3, 3);
  GrRegion over;
  over.setRect(0, 0, kWidth, kHeight);
  GrBeginPaint(over);
  bool locked = false;
  std::thread other([&] {
    locked = grScreen.screenMutex.try_lock();
    if (locked) grScreen.screenMutex.unlock();
  });
  other.join();
  GrEndPaint();
  EXPECT_TRUE(locked);
  EXPECT_EQ(GrPaintCount(), 1);
  EXPECT_EQ(frameBytes(), background);
}

TEST_F(Pointer, AnAlphaShapeBlendsAnRGBAPictureAndDrawsAnyOtherOpaque) {
  startMouse();
  GrImage rgba;
  rgba.init(kSize, kSize, GrImageRGBA | GrImageHasAlpha);
  ASSERT_EQ(rgba.bytesPerPixel, 4);
  shape = GrCreateCursor(rgba, nullptr, 0, 0);
  GrSetCursor(shape.get());
  // An RGBA picture whose alpha is 0 everywhere: the screen shows through.
  EXPECT_EQ(frameBytes(), background);
  std::unique_ptr<GrCursor> opaque =
      GrCreateCursor(solidPicture(kSize, kSize, kPointerPixel), nullptr, 0, 0);
  GrSetCursor(opaque.get());
  EXPECT_EQ(frameBytes(), expected(20, 15));
  shape.reset();
  opaque.reset();
  EXPECT_EQ(frameBytes(), background);
}

// The screen contexts' paints around a shown pointer at 20, 15.
TEST_F(Pointer, ScreenDrawingMovesThePointerOnlyWhenItMeetsIt) {
  showShape();
  GrContext& context = *grScreen.screenContext;
  const uint32_t under = background[15 * kWidth + 20];
  EXPECT_EQ(GrColors24::pack(context.readPixel(20, 15)), under) << "the pixel beneath";

  GrRegion clip;
  clip.setRect(0, 0, 10, 10);
  context.setClipRegion(clip);
  counter->clear();
  context.drawPoint(21, 16);
  EXPECT_EQ(context.readPixel(21, 16), 0u) << "outside the clip";
  context.resetClip();
  EXPECT_TRUE(counter->writes.empty());

  GrRegion away;
  away.setRect(0, 0, 10, 10);
  context.setForeground(0x123456);
  context.fillRegion(away);
  EXPECT_TRUE(counter->writes.empty());
  EXPECT_EQ(frameBytes()[16 * kWidth + 21], kPointerPixel);

  GrRegion across;
  across.setRect(15, 10, 35, 20);
  context.fillRegion(across);
  EXPECT_EQ(frameBytes()[16 * kWidth + 21], kPointerPixel) << "drawn again on top";
  EXPECT_EQ(frameBytes()[12 * kWidth + 30], GrColors24::pack(0x123456));
  shape.reset();
  EXPECT_EQ(frameBytes()[16 * kWidth + 21], GrColors24::pack(0x123456)) << "saved the new pixels";
}

TEST_F(Pointer, TextOverThePointerTakesItOffOnceAndPutsItBackAfterTheLastGlyph) {
  grtest::SceneFonts fonts;
  showShape();
  counter->clear();
  const uint8_t text[] = "WWWWWWWW";
  grScreen.screenContext->setForeground(0xFFFFFF);
  grScreen.screenContext->drawText8(2, 22, text, 8, fonts.regular(), 1);
  // One restore of the whole pointer when the first glyph meets it, one show at the end.
  const GrRect pointer{20, 15, 28, 23};
  int pointerWrites = 0;
  for (const GrRect& write : counter->writes) pointerWrites += write == pointer;
  EXPECT_EQ(pointerWrites, 2);
  EXPECT_EQ(counter->reads, (std::vector<GrRect>{pointer}));
  EXPECT_EQ(frameBytes()[16 * kWidth + 21], kPointerPixel);
}

// The planar screen: the save-under goes through the latches into the memory after the visible
// lines, or plane by plane into memory when the mapping is too short for it.
class PlanarPointer : public ::testing::TestWithParam<bool> {
 protected:
  static constexpr int kPlanarWidth = 32;
  static constexpr int kPlanarHeight = 16;
  PlanarPointer() : vga(kPlanarWidth, kPlanarHeight, 64) {
    grScreen.width = kPlanarWidth;
    grScreen.height = kPlanarHeight;
    grScreen.lineLength = vga.lineLength();
    grScreen.depth = 4;
    grScreen.bytesPerPixel = 1;
    const size_t visible = size_t(vga.lineLength()) * kPlanarHeight;
    grScreen.mappedLength = uint32_t(GetParam() ? vga.memoryLength() : visible);
    GrSetVga(&vga);
    GrRegion whole;
    whole.setRect(0, 0, kPlanarWidth, kPlanarHeight);
    grScreen.screenContext = std::make_unique<GrPlanarContext>(whole, 0, 0);
    // A striped background in every plane.
    for (int y = 0; y < kPlanarHeight; ++y) {
      grScreen.screenContext->setForeground(y % 2 ? 0x0000FF : 0x00FF00);
      GrRegion row;
      row.setRect(0, y, kPlanarWidth, y + 1);
      grScreen.screenContext->fillRegion(row);
    }
    background = vga.indexes();
    GrResetPointer();
    GrPointerShowsFromNowOn();
  }
  ~PlanarPointer() override {
    shape.reset();
    GrPointerHiddenFromNowOn();
    grScreen.screenContext.reset();
    GrSetVga(nullptr);
    grScreen.width = grScreen.height = grScreen.lineLength = 0;
    grScreen.depth = grScreen.bytesPerPixel = 0;
    grScreen.mappedLength = 0;
  }

  grtest::VgaModel vga;
  std::vector<int> background;
  std::unique_ptr<GrCursor> shape;
};

TEST_P(PlanarPointer, SavesAndRestoresAllFourPlanes) {
  GrImage picture;
  picture.init(5, 4, 0);
  std::memset(picture.pixels, 9, 20);
  const GrBitmap mask = fullMask(5, 4);
  shape = GrCreateCursor(picture, &mask, 0, 0);
  ASSERT_NE(dynamic_cast<GrMaskedCursor4*>(shape.get()), nullptr);
  GrSetCursor(shape.get());
  EXPECT_EQ(vga.index(16, 8), 9);
  EXPECT_EQ(vga.index(20, 11), 9);
  EXPECT_EQ(vga.index(21, 8), background[8 * kPlanarWidth + 21]);
  EXPECT_EQ(shape->drawn.x1, 16);
  EXPECT_EQ(shape->drawn.x2, 24);
  const bool latched =
      std::find(vga.words.begin(), vga.words.end(), uint16_t(0x0105)) != vga.words.end();
  EXPECT_EQ(latched, GetParam());
  GrMoveCursor(shape.get(), 3, 2);
  EXPECT_EQ(vga.index(3, 2), 9);
  EXPECT_EQ(vga.index(16, 8), background[8 * kPlanarWidth + 16]);
  shape.reset();
  const std::vector<int> after = vga.indexes();
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(after[i], background[i]) << "x " << i % kPlanarWidth << " y " << i / kPlanarWidth;
}

INSTANTIATE_TEST_SUITE_P(SaveArea, PlanarPointer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "InVideoMemory" : "InMemory";
                         });

}  // namespace

}  // namespace VELMORA_TEST_FILE
