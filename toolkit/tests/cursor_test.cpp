// Cursors made in the graphics layer over the headless screen: stock pictures, cursors from bits,
// their stream form, and the core's standard cursors.

#include "toolkit/draw/cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "graphics/cursor.h"
#include "graphics/testing/headless_screen.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/png_cursor.h"
#include "toolkit/draw/png_io.h"
#include "toolkit/io/memory_stream.h"
#include "toolkit/tests/open_display.h"

namespace VELMORA_TEST_FILE {

namespace {


// The mask as rows of '1' (inside) and '.' characters.
std::vector<std::string> maskRows(const GrCursor& shape) {
  std::vector<std::string> rows;
  for (int y = 0; y < shape.mask->height; ++y) {
    std::string row;
    for (int x = 0; x < shape.mask->width; ++x)
      row += (shape.mask->bits[y * shape.mask->rowBytes() + x / 8] >> (x % 8)) & 1 ? '1' : '.';
    rows.push_back(row);
  }
  return rows;
}

// The picture's colours as RGB bytes.
std::vector<uint8_t> pictureRGB(GrCursor& shape) {
  std::vector<uint8_t> rgb(size_t(shape.width()) * size_t(shape.height()) * 3);
  shape.picture.getRGB(rgb.data(), 3);
  return rgb;
}

class CursorOnScreen : public ::testing::Test {
 protected:
  void start(const grtest::HeadlessMode& mode) {
    grtest::PrepareHeadlessScreen(mode);
    app.emplace();
    openDisplayWithDefaults(*app);
  }
  void TearDown() override {
    app.reset();
    grtest::CloseHeadlessScreen();
  }

  std::optional<FXApp> app;
};

struct StockCase {
  uint8_t kind;
  int width;
  int height;
  int hotX;
  int hotY;
};

TEST_F(CursorOnScreen, StockKindsHaveTheirSizeAndHotSpot) {
  const StockCase cases[] = {
      {1, 11, 19, 0, 0},  {2, 11, 19, 0, 0},  {3, 9, 17, 4, 7},   {4, 13, 22, 6, 11},
      {5, 17, 17, 8, 8},  {6, 9, 21, 4, 10},  {7, 21, 9, 10, 4},  {8, 23, 23, 11, 11},
      {9, 20, 20, 10, 9}, {10, 14, 14, 6, 6}, {11, 14, 14, 7, 6}, {12, 13, 22, 6, 11},
  };
  for (const grtest::HeadlessMode& mode : grtest::kHeadlessModes) {
    start(mode);
    for (const StockCase& expected : cases) {
      SCOPED_TRACE(std::string(mode.name) + " kind " + std::to_string(expected.kind));
      FXCursor cursor(&*app, expected.kind);
      cursor.create();
      const GrCursor* shape = cursor.getShape();
      ASSERT_NE(shape, nullptr);
      EXPECT_EQ(shape->width(), expected.width);
      EXPECT_EQ(shape->height(), expected.height);
      EXPECT_EQ(shape->hotX, expected.hotX);
      EXPECT_EQ(shape->hotY, expected.hotY);
      // Every picture uses its whole box.
      const std::vector<std::string> rows = maskRows(*shape);
      EXPECT_NE(rows.front().find('1'), std::string::npos);
      EXPECT_NE(rows.back().find('1'), std::string::npos);
    }
    TearDown();
  }
}

TEST_F(CursorOnScreen, KindOneIsTheArrowAndKindTwelveTheHourglass) {
  start(grtest::kHeadless16);
  FXCursor one(&*app, 1), arrow(&*app, FXCursorArrow);
  FXCursor twelve(&*app, FXCursorBusy), hourglass(&*app, FXCursorHourglass);
  for (FXCursor* cursor : {&one, &arrow, &twelve, &hourglass}) cursor->create();
  EXPECT_EQ(maskRows(*one.getShape()), maskRows(*arrow.getShape()));
  EXPECT_EQ(pictureRGB(*one.getShape()), pictureRGB(*arrow.getShape()));
  EXPECT_EQ(maskRows(*twelve.getShape()), maskRows(*hourglass.getShape()));
  EXPECT_EQ(pictureRGB(*twelve.getShape()), pictureRGB(*hourglass.getShape()));
  EXPECT_NE(maskRows(*one.getShape()), maskRows(*twelve.getShape()));
}

// The arrow pixel for pixel, in its four tones.
TEST_F(CursorOnScreen, ArrowPicture) {
  const char* const art[] = {
      "#          ", "%#         ", "%*#        ", "%**#       ", "%+**#      ",
      "%+***#     ", "%++***#    ", "%++****#   ", "%+++****#  ", "%+++*****# ",
      "%++*#######", "%+*#+*#    ", "%*# %+*#   ", "%#  %+*#   ", "#    %+*#  ",
      "     %+*#  ", "      %+*# ", "      %**# ", "       ### ",
  };
  start(grtest::kHeadless16);
  FXCursor arrow(&*app, FXCursorArrow);
  arrow.create();
  GrCursor& shape = *arrow.getShape();
  const std::vector<std::string> rows = maskRows(shape);
  const std::vector<uint8_t> rgb = pictureRGB(shape);
  ASSERT_EQ(rows.size(), std::size(art));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < 11; ++x) {
      SCOPED_TRACE("pixel " + std::to_string(x) + ", " + std::to_string(y));
      const char code = art[y][x];
      EXPECT_EQ(rows[y][x], code == ' ' ? '.' : '1');
      if (code == ' ') continue;
      // 16 bpp keeps the top bits of each channel.
      const int level = code == '#' ? 0 : code == '%' ? 127 : code == '*' ? 192 : 255;
      const uint8_t red = rgb[(y * 11 + x) * 3];
      EXPECT_LE(std::abs(red - level), 8);
    }
  }
}

TEST_F(CursorOnScreen, CreateWaitsForTheDisplay) {
  grtest::PrepareHeadlessScreen(grtest::kHeadless8);
  app.emplace();
  FXCursor cursor(&*app, FXCursorCross);
  cursor.create();
  EXPECT_EQ(cursor.id(), nullptr);
  openDisplayWithDefaults(*app);
  cursor.create();
  ASSERT_NE(cursor.id(), nullptr);
  // Made by the class factory, with no application until loaded: nothing to create on.
  FXCursor factoryMade;
  FXPNGCursor factoryMadePng;
  factoryMade.create();
  factoryMadePng.create();
  EXPECT_EQ(factoryMade.id(), nullptr);
  EXPECT_EQ(factoryMadePng.id(), nullptr);
  cursor.showAsPointer();
  EXPECT_EQ(GrCurrentCursor(), cursor.getShape());
  cursor.destroy();
  EXPECT_EQ(cursor.id(), nullptr);
  EXPECT_EQ(GrCurrentCursor(), nullptr);
}

// Bits of a w x h cursor: all set.
std::vector<uint8_t> fullBits(int32_t width, int32_t height) {
  return std::vector<uint8_t>(size_t((width + 7) / 8) * size_t(height), 0xFF);
}

TEST_F(CursorOnScreen, CursorFromBitsUpToThirtyTwoSquare) {
  start(grtest::kHeadless16);
  const std::vector<uint8_t> bits = fullBits(32, 32);
  FXCursor cursor(&*app, bits.data(), bits.data(), 32, 32, 3, 4);
  cursor.create();
  ASSERT_NE(cursor.getShape(), nullptr);
  EXPECT_EQ(cursor.getShape()->width(), 32);
  EXPECT_EQ(cursor.getShape()->hotX, 3);
  EXPECT_EQ(cursor.getShape()->hotY, 4);
  EXPECT_EQ(maskRows(*cursor.getShape()), std::vector<std::string>(32, std::string(32, '1')));
}

TEST(CursorDeathTest, BitsBeyondThirtyTwoOrMissingStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int32_t width;
    int32_t height;
    bool withMask;
    const char* message;
  };
  const Case cases[] = {
      {33, 32, true, "FXCursor::create: cursor exceeds maximum size of 32x32 pixels\n"},
      {32, 33, true, "FXCursor::create: cursor exceeds maximum size of 32x32 pixels\n"},
      {8, 8, false, "FXCursor::create: cursor needs both source and mask.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(
        {
          grtest::PrepareHeadlessScreen(grtest::kHeadless16);
          FXApp app;
          openDisplayWithDefaults(app);
          const std::vector<uint8_t> bits = fullBits(c.width, c.height);
          FXCursor cursor(&app, bits.data(), c.withMask ? bits.data() : nullptr, c.width, c.height,
                          0, 0);
          cursor.create();
        },
        c.message);
  }
}

uint32_t savedSize(const FXId& object) {
  FXMemoryStream stream;
  stream.openUnsized(StreamWriting);
  object.save(stream);
  return stream.position();
}

TEST(CursorStream, StockCursorSavesSeventeenBytesAfterTheIdPart) {
  const FXId id(nullptr);
  const FXCursor stock(nullptr, FXCursorHourglass);
  EXPECT_EQ(savedSize(stock), savedSize(id) + 17);
}

TEST(CursorStream, BitsCursorLoadsBackItsOwnCopy) {
  const uint8_t source[] = {0x81, 0x42, 0x24, 0x18};
  const uint8_t mask[] = {0xFF, 0x7E, 0x3C, 0x18};
  const FXCursor original(nullptr, source, mask, 8, 4, 2, 3);
  FXMemoryStream out;
  out.openUnsized(StreamWriting);
  original.save(out);
  EXPECT_EQ(out.position(), savedSize(FXId(nullptr)) + 17 + 8);
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  out.yieldBuffer(bytes, size);

  FXMemoryStream in;
  in.open(bytes, size, StreamReading);
  FXCursor loaded;
  loaded.load(in);
  EXPECT_EQ(in.status(), StreamGood);
  EXPECT_EQ(loaded.getWidth(), 8);
  EXPECT_EQ(loaded.getHeight(), 4);
  EXPECT_EQ(loaded.getHotX(), 2);
  EXPECT_EQ(loaded.getHotY(), 3);
  EXPECT_EQ(loaded.getKind(), FXCursorFromBits);
  EXPECT_TRUE(loaded.ownsBits());
  in.close();
  fxfree(&bytes);
}

// Sizes a stream cannot have made with this class are refused, not allocated.
TEST(CursorStream, OversizedBitsAreBadData) {
  FXMemoryStream out;
  out.openUnsized(StreamWriting);
  FXId(nullptr).save(out);
  for (int32_t item : {4000, 4000, 0, 0}) out.save32(item);
  out.save8(uint8_t(0));
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  out.yieldBuffer(bytes, size);
  FXMemoryStream in;
  in.open(bytes, size, StreamReading);
  FXCursor loaded;
  loaded.load(in);
  EXPECT_EQ(in.status(), StreamBadFormat);
  EXPECT_FALSE(loaded.ownsBits());
  in.close();
  fxfree(&bytes);
}

// A PNG picture of the size, every pixel half-transparent red.
std::vector<uint8_t> pngOf(int32_t width, int32_t height) {
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 255;
    rgba[i + 3] = 128;
  }
  FXMemoryStream stream;
  stream.openUnsized(StreamWriting);
  EXPECT_TRUE(fxpngWrite(stream, rgba.data(), 0, width, height));
  const uint32_t length = stream.position();
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
  stream.yieldBuffer(bytes, size);
  std::vector<uint8_t> data(bytes, bytes + length);
  fxfree(&bytes);
  return data;
}

TEST_F(CursorOnScreen, PngCursorIsAnAlphaPointerOnColourDisplays) {
  start(grtest::kHeadless16);
  const std::vector<uint8_t> data = pngOf(32, 32);
  FXPNGCursor cursor(&*app, data.data(), uint32_t(data.size()), FXCursorHourglass, 5, 7);
  EXPECT_EQ(cursor.getWidth(), 32);
  EXPECT_TRUE(cursor.ownsBits());
  cursor.create();
  const GrCursor* shape = cursor.getShape();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->mask, nullptr);
  EXPECT_EQ(shape->width(), 32);
  EXPECT_EQ(shape->height(), 32);
  EXPECT_EQ(shape->hotX, 5);
  EXPECT_EQ(shape->hotY, 7);
  EXPECT_EQ(shape->picture.alpha[0], 128);
}

// The planar display shows the stock picture of the kind, whatever the hot spot given.
TEST_F(CursorOnScreen, PngCursorFallsBackToItsStockPictureOnThePlanarDisplay) {
  start(grtest::kHeadlessPlanar);
  const std::vector<uint8_t> data = pngOf(32, 32);
  FXPNGCursor cursor(&*app, data.data(), uint32_t(data.size()), FXCursorHourglass, 1, 2);
  cursor.create();
  const GrCursor* shape = cursor.getShape();
  ASSERT_NE(shape, nullptr);
  EXPECT_NE(shape->mask, nullptr);
  EXPECT_EQ(shape->width(), 13);
  EXPECT_EQ(shape->height(), 22);
  EXPECT_EQ(shape->hotX, 6);
  EXPECT_EQ(shape->hotY, 11);
}

TEST(PngCursorDeathTest, OversizedOrUndecodedPicturesStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    std::vector<uint8_t> data;
    const char* message;
  };
  std::vector<uint8_t> truncated = pngOf(8, 8);
  truncated.resize(truncated.size() / 2);
  const Case cases[] = {
      {pngOf(32, 33), "FXPNGCursor::create: cursor exceeds maximum size of 32x32 pixels\n"},
      {pngOf(33, 32), "FXPNGCursor::create: cursor exceeds maximum size of 32x32 pixels\n"},
      {truncated, "FXPNGCursor::create: cursor needs source.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_DEATH(
        {
          grtest::PrepareHeadlessScreen(grtest::kHeadless16);
          FXApp app;
          openDisplayWithDefaults(app);
          FXPNGCursor cursor(&app, c.data.data(), uint32_t(c.data.size()), FXCursorArrow, 0, 0);
          cursor.create();
        },
        c.message);
  }
}

struct StandardCase {
  uint32_t index;
  int width;
  int height;
  int hotX;
  int hotY;
};

// Whether the pixel is part of the pointer: inside the mask, or not fully transparent.
bool partOfPointer(const GrCursor& shape, int x, int y) {
  if (shape.mask != nullptr) return maskRows(shape)[size_t(y)][size_t(x)] == '1';
  return shape.picture.alpha[size_t(y) * size_t(shape.width()) + size_t(x)] != 0;
}

FXCursor* standardCursor(FXApp& app, uint32_t index) {
  return index == FXWaitCursorIndex ? app.getWaitCursor() : app.getCursor(index);
}

// PNG cursors have their picture's size and a fixed hot spot, bitmap cursors their own size;
// cursor 11 is the stock diagonal arrow. The hot spot is always a pixel of the pointer.
TEST_F(CursorOnScreen, StandardCursorsHaveTheirSizeAndHotSpot) {
  const StandardCase cases[] = {
      {0, 13, 21, 0, 0},   {1, 19, 23, 6, 2},    {2, 7, 21, 3, 10},
      {3, 27, 25, 13, 12}, {4, 32, 32, 11, 11},  {5, 32, 32, 11, 11},
      {6, 32, 32, 5, 5},   {7, 21, 21, 10, 10},  {8, 13, 23, 6, 11},
      {9, 25, 17, 12, 8},  {10, 19, 19, 9, 9},   {11, 14, 14, 6, 6},
      {12, 17, 17, 8, 8},  {13, 32, 32, 3, 2},   {14, 32, 32, 3, 2},
      {15, 32, 32, 3, 2},  {16, 32, 32, 15, 15}, {17, 16, 16, 12, 3},
      {18, 16, 16, 3, 3},  {19, 16, 16, 12, 12}, {20, 16, 16, 3, 12},
      {21, 32, 32, 9, 9},  {22, 22, 24, 0, 0},   {FXWaitCursorIndex, 13, 25, 6, 12},
  };
  start(grtest::kHeadless16);
  app->create();
  for (const StandardCase& expected : cases) {
    SCOPED_TRACE("cursor " + std::to_string(expected.index));
    FXCursor* cursor = standardCursor(*app, expected.index);
    ASSERT_NE(cursor, nullptr);
    const GrCursor* shape = cursor->getShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->width(), expected.width);
    EXPECT_EQ(shape->height(), expected.height);
    EXPECT_EQ(shape->hotX, expected.hotX);
    EXPECT_EQ(shape->hotY, expected.hotY);
    EXPECT_TRUE(partOfPointer(*shape, expected.hotX, expected.hotY));
    // PNG cursors are alpha pointers here.
    EXPECT_EQ(shape->mask == nullptr, std::string(cursor->getClassName()) == "FXPNGCursor");
  }
}

// On the planar display the PNG cursors show the stock picture of their kind, with its hot spot.
TEST_F(CursorOnScreen, StandardPngCursorsFallBackToStockPicturesOnThePlanarDisplay) {
  const StandardCase cases[] = {
      {1, 11, 19, 0, 0},  {2, 9, 17, 4, 7},   {7, 23, 23, 11, 11},
      {12, 20, 20, 10, 9}, {22, 13, 22, 6, 11}, {FXWaitCursorIndex, 13, 22, 6, 11},
  };
  start(grtest::kHeadlessPlanar);
  app->create();
  for (const StandardCase& expected : cases) {
    SCOPED_TRACE("cursor " + std::to_string(expected.index));
    const GrCursor* shape = standardCursor(*app, expected.index)->getShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->width(), expected.width);
    EXPECT_EQ(shape->height(), expected.height);
    EXPECT_EQ(shape->hotX, expected.hotX);
    EXPECT_EQ(shape->hotY, expected.hotY);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
