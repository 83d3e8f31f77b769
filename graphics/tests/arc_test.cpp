// The ellipse and arc rasteriser, on an 8-bit image context.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "graphics/image_context.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

using Points = std::set<std::pair<int, int>>;

constexpr int kSize = 40;
constexpr uint32_t kWhite = 0xFFFFFF;

class Arcs : public ::testing::Test {
 protected:
  Arcs() : surface(grtest::kFormats[1], kSize, kSize), context(GrNewImageContext(surface.image)) {
    context->setForeground(kWhite);
  }

  Points drawn() const {
    Points points;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (surface.pixel(x, y) != 0) points.insert({x, y});
      }
    }
    return points;
  }
  void clear() { std::fill_n(surface.image.pixels, surface.byteCount(), 0); }
  Points outline(int x, int y, int w, int h, int start, int extent) {
    clear();
    context->drawArc(x, y, w, h, start, extent);
    return drawn();
  }
  Points pie(int x, int y, int w, int h, int start, int extent) {
    clear();
    context->fillArc(x, y, w, h, start, extent);
    return drawn();
  }

  grtest::OwnedImage surface;
  std::unique_ptr<GrContextI> context;
};

TEST_F(Arcs, FiveByFiveCircleHasTwelvePixelsInItsRows) {
  const Points expected = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {4, 1}, {0, 2},
                           {4, 2}, {0, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}};
  EXPECT_EQ(outline(0, 0, 4, 4, 0, 23040), expected);
  // The origin moves it.
  context->setOrigin(10, 20);
  Points moved;
  for (auto [x, y] : expected) moved.insert({x + 10, y + 20});
  EXPECT_EQ(outline(0, 0, 4, 4, 0, 23040), moved);
}

TEST_F(Arcs, NarrowBoxesDrawOnlyTheirMiddleRows) {
  // A box argument of 0 or 1 wide is an outline one or two pixels wide.
  EXPECT_EQ(outline(3, 2, 0, 8, 0, 23040), (Points{{3, 6}}));
  EXPECT_EQ(outline(3, 2, 1, 8, 0, 23040), (Points{{3, 6}, {4, 6}}));
  EXPECT_EQ(outline(3, 2, 1, 7, 0, 23040), (Points{{3, 5}, {4, 5}, {3, 6}, {4, 6}}));
}

TEST_F(Arcs, AnglesAreNormalised) {
  const Points whole = outline(2, 3, 20, 14, 0, 23040);
  ASSERT_FALSE(whole.empty());
  struct Case {
    int start;
    int extent;
    const char* why;
  };
  const Case wholeTurns[] = {{0, 23040, "a full turn"},
                             {1000, 30000, "more than a turn"},
                             {-77, -23040, "backwards"},
                             {5760, -40000, "backwards, more"},
                             {INT32_MIN, INT32_MIN, "limits"}};
  for (const Case& c : wholeTurns)
    EXPECT_EQ(outline(2, 3, 20, 14, c.start, c.extent), whole) << c.why;
  for (int start : {0, 5760, 11520, 17280, -5760, 23040 * 3})
    EXPECT_TRUE(outline(2, 3, 20, 14, start, 0).empty()) << start;
  const Case signedPairs[] = {{3000, 4000, ""},      {100, 20000, ""}, {-5000, 9000, ""},
                              {20000, 9000, ""},     {7000, 100, ""},  {0, 5760, ""},
                              {INT32_MAX, 12345, ""}};
  for (const Case& c : signedPairs) {
    const int back = static_cast<int>((int64_t{c.start} + c.extent) % 23040);
    EXPECT_EQ(outline(2, 3, 20, 14, back, -c.extent), outline(2, 3, 20, 14, c.start, c.extent))
        << c.start << " " << c.extent;
  }
  // Pieces of a turn stay inside the whole ellipse.
  for (int start = 0; start < 23040; start += 1111) {
    const Points part = outline(2, 3, 20, 14, start, 3000);
    for (const auto& point : part) EXPECT_TRUE(whole.count(point)) << start;
  }
}

// Every box up to 12 x 12 at many angles: drawing twice with invert restores every pixel (no
// pixel is plotted twice), and the pie ends.
TEST_F(Arcs, EveryBoxInvertsBackAndEveryPieEnds) {
  surface.fillBytes(7);
  const std::string before = surface.bytes();
  for (int w = 0; w <= 12; ++w) {
    for (int h = 0; h <= 12; ++h) {
      for (int start = -23040; start <= 23040; start += 1337) {
        for (int extent : {0, 1, 2900, 5760, 9000, 17280, 23039, 23040, -4000, -23040}) {
          context->setRasterOp(7);
          context->drawArc(3, 4, w, h, start, extent);
          context->drawArc(3, 4, w, h, start, extent);
          ASSERT_EQ(surface.bytes(), before) << w << "x" << h << " " << start << " " << extent;
          context->fillArc(20, 20, w, h, start, extent);
          context->fillArc(20, 20, w, h, start, extent);
          context->setRasterOp(4);
          ASSERT_EQ(surface.bytes(), before) << w << "x" << h << " " << start << " " << extent;
        }
      }
    }
  }
}

// Flatter boxes than 2:1 put several outline pixels on the rows next to the widest one, where
// the pie's own walk still fills its whole interior row; that is the rasteriser's shape.
TEST_F(Arcs, FullPieStaysInsideItsOutline) {
  for (int w = 0; w <= 14; ++w) {
    for (int h = 0; h <= 14; ++h) {
      if (std::max(w, h) + 1 > 2 * (std::min(w, h) + 1)) continue;
      const Points line = outline(5, 5, w, h, 0, 23040);
      const Points inside = pie(5, 5, w, h, 0, 23040);
      for (const auto& point : inside) {
        ASSERT_FALSE(line.count(point))
            << w << "x" << h << " at " << point.first << "," << point.second;
      }
    }
  }
  // A large one is one mirrored run on every row, and holds most of what its outline encloses.
  const Points line = outline(2, 2, 30, 20, 0, 23040);
  const Points inside = pie(2, 2, 30, 20, 0, 23040);
  size_t enclosed = 0;
  for (int y = 2; y <= 22; ++y) {
    int first = kSize, last = -1, count = 0, lineFirst = kSize, lineLast = -1;
    for (int x = 0; x < kSize; ++x) {
      if (line.count({x, y})) {
        lineFirst = std::min(lineFirst, x);
        lineLast = std::max(lineLast, x);
      }
      if (!inside.count({x, y})) continue;
      first = std::min(first, x);
      last = std::max(last, x);
      ++count;
    }
    for (int x = lineFirst + 1; x < lineLast; ++x) enclosed += line.count({x, y}) ? 0 : 1;
    if (count == 0) continue;
    EXPECT_EQ(count, last - first + 1) << "row " << y;
    EXPECT_EQ(first - 2, 32 - last) << "row " << y;
  }
  EXPECT_GT(inside.size(), enclosed * 9 / 10);
}

TEST_F(Arcs, QuarterPieFillsTheUpperRightQuadrant) {
  // A 9 x 9 interior (box argument 10): centre column and row 5 + 4 = 9 relative to 1.
  const Points whole = pie(0, 0, 10, 10, 0, 23040);
  const Points quarter = pie(0, 0, 10, 10, 0, 5760);
  Points expected;
  for (const auto& [x, y] : whole) {
    if (x >= 5 && y <= 5) expected.insert({x, y});
  }
  EXPECT_EQ(quarter, expected);
  // Two quarters in one call are both quarters.
  const Points half = pie(0, 0, 10, 10, 0, 11520);
  for (const auto& [x, y] : whole) EXPECT_EQ(half.count({x, y}) == 1, y <= 5) << x << "," << y;
}

TEST_F(Arcs, WedgesFillThePieBetweenItsRays) {
  // A 45-degree pie of a circle: its pixels lie between the rays within the disc.
  const Points whole = pie(0, 0, 30, 30, 0, 23040);
  const Points wedge = pie(0, 0, 30, 30, 0, 2880);
  ASSERT_FALSE(wedge.empty());
  const double cx = 15.5, cy = 15.5;
  int near = 0;
  for (const auto& [x, y] : wedge) {
    EXPECT_TRUE(whole.count({x, y}));
    EXPECT_GE(x, 15) << x << "," << y;
    EXPECT_LE(y, 16) << x << "," << y;
    // Below the diagonal of the first octant, within a pixel.
    EXPECT_LE(cy - y, x - cx + 1.5) << x << "," << y;
    if (x > 20 && y > 10 && y < 15) ++near;
  }
  EXPECT_GT(near, 10);
}

TEST_F(Arcs, ClipLimitsOutlineAndPie) {
  GrRegion clip;
  clip.setRect(0, 0, 10, 40);
  context->setClipRegion(clip);
  for (const auto& [x, y] : outline(2, 2, 20, 20, 0, 23040)) EXPECT_LT(x, 10);
  for (const auto& [x, y] : pie(2, 2, 20, 20, 0, 23040)) EXPECT_LT(x, 10);
  clip.setRect(30, 30, 40, 40);
  context->setClipRegion(clip);
  EXPECT_TRUE(outline(2, 2, 20, 20, 0, 23040).empty());
  EXPECT_TRUE(pie(2, 2, 20, 20, 0, 23040).empty());
  // Huge boxes draw nothing rather than overflow.
  context->resetClip();
  EXPECT_TRUE(outline(0, 0, INT32_MAX, INT32_MAX, 0, 23040).empty());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
