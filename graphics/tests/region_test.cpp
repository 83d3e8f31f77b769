#include "graphics/region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace VELMORA_TEST_FILE {

namespace {

// Holds a region as one bool per pixel of a small field.
constexpr int kField = 48;
constexpr int kMargin = 8;  // rectangles may reach outside the field by this much

struct Oracle {
  std::vector<char> pixels = std::vector<char>(kField * kField, 0);
  char& at(int x, int y) { return pixels[(y + kMargin) * kField + (x + kMargin)]; }
};

Oracle OracleOf(const GrRegion& region) {
  Oracle oracle;
  for (int y = -kMargin; y < kField - kMargin; ++y) {
    for (int x = -kMargin; x < kField - kMargin; ++x) oracle.at(x, y) = region.contains(x, y);
  }
  return oracle;
}

void ExpectCanonical(const GrRegion& region) {
  for (int b = 0; b < region.bandCount(); ++b) {
    const GrBand& band = region.band(b);
    ASSERT_LT(band.top, band.bottom);
    ASSERT_GT(band.spanCount, 0) << "empty band " << b;
    const GrSpan* spans = region.spans(band);
    for (int s = 0; s < band.spanCount; ++s) {
      ASSERT_LT(spans[s].x1, spans[s].x2);
      if (s > 0) {
        ASSERT_LT(spans[s - 1].x2, spans[s].x1) << "overlapping or touching spans";
      }
    }
    if (b == 0) continue;
    const GrBand& above = region.band(b - 1);
    ASSERT_LE(above.bottom, band.top);
    if (above.bottom == band.top && above.spanCount == band.spanCount) {
      ASSERT_FALSE(std::equal(spans, spans + band.spanCount, region.spans(above)))
          << "mergeable bands " << b;
    }
  }
}

GrRect RandomRect(std::mt19937& random) {
  std::uniform_int_distribution<int> coordinate(-kMargin, kField - kMargin);
  GrRect rect{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
  // Mostly proper rectangles, some empty or inverted ones.
  if (random() % 8 != 0) {
    if (rect.x1 > rect.x2) std::swap(rect.x1, rect.x2);
    if (rect.y1 > rect.y2) std::swap(rect.y1, rect.y2);
  }
  return rect;
}

void PaintOracle(Oracle& oracle, const GrRect& rect, bool value) {
  for (int y = std::max(rect.y1, -kMargin); y < std::min(rect.y2, kField - kMargin); ++y) {
    for (int x = std::max(rect.x1, -kMargin); x < std::min(rect.x2, kField - kMargin); ++x)
      oracle.at(x, y) = value;
  }
}

// A random region and its oracle, built from a few rectangles through every rectangle operation.
GrRegion RandomRegion(std::mt19937& random, Oracle& oracle) {
  GrRegion region;
  const int count = 1 + static_cast<int>(random() % 7);
  for (int i = 0; i < count; ++i) {
    const GrRect rect = RandomRect(random);
    if (random() % 4 == 0 && i > 0) {
      region.subtractRect(rect);
      PaintOracle(oracle, rect, false);
    } else {
      region.uniteRect(rect);
      PaintOracle(oracle, rect, true);
    }
  }
  return region;
}

TEST(Region, RandomSetOperationsMatchAPixelOracle) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    Oracle oa, ob;
    const GrRegion a = RandomRegion(random, oa);
    const GrRegion b = RandomRegion(random, ob);
    ExpectCanonical(a);
    ASSERT_EQ(OracleOf(a).pixels, oa.pixels);

    GrRegion united, subtracted, intersected;
    united.assign(a);
    united.unite(b);
    subtracted.assign(a);
    subtracted.subtract(b);
    intersected.assign(a);
    intersected.intersect(b);
    Oracle ou, os, oi;
    for (size_t i = 0; i < oa.pixels.size(); ++i) {
      ou.pixels[i] = oa.pixels[i] || ob.pixels[i];
      os.pixels[i] = oa.pixels[i] && !ob.pixels[i];
      oi.pixels[i] = oa.pixels[i] && ob.pixels[i];
    }
    ExpectCanonical(united);
    ExpectCanonical(subtracted);
    ExpectCanonical(intersected);
    ASSERT_EQ(OracleOf(united).pixels, ou.pixels);
    ASSERT_EQ(OracleOf(subtracted).pixels, os.pixels);
    ASSERT_EQ(OracleOf(intersected).pixels, oi.pixels);

    // The rectangle forms and the region forms agree; bounds cover exactly the set pixels.
    const GrRect rect = RandomRect(random);
    GrRegion viaRect, viaRegion, rectRegion;
    rectRegion.setRect(rect);
    viaRect.assign(a);
    viaRect.intersectRect(rect);
    viaRegion.assign(a);
    viaRegion.intersect(rectRegion);
    ASSERT_TRUE(viaRect == viaRegion);
    // A rectangle met with a region, from either side, is the canonical part of the region within
    // the rectangle.
    Oracle within;
    PaintOracle(within, rect, true);
    for (size_t i = 0; i < within.pixels.size(); ++i) within.pixels[i] &= oa.pixels[i];
    GrRegion rectFirst;
    rectFirst.setRect(rect);
    rectFirst.intersect(a);
    ExpectCanonical(viaRect);
    ASSERT_EQ(OracleOf(viaRect).pixels, within.pixels);
    ASSERT_TRUE(rectFirst == viaRect);
    GrRect bounds;
    united.getBounds(bounds);
    GrRegion outside;
    outside.assign(united);
    outside.subtractRect(bounds);
    ASSERT_FALSE(outside.hasArea());
    if (united.hasArea()) {
      int x, y;
      united.firstPoint(x, y);
      ASSERT_TRUE(united.contains(x, y));
      ASSERT_EQ(y, bounds.y1);
    }
    // Moving a region moves every pixel.
    GrRegion moved;
    moved.assign(a);
    moved.translate(3, -2);
    for (int y = -kMargin; y < kField - kMargin - 2; ++y) {
      for (int x = -kMargin; x < kField - kMargin - 3; ++x)
        ASSERT_EQ(moved.contains(x + 3, y - 2), a.contains(x, y));
    }
  }
}

// Whether a rectangle lies in a region, as a fill asks before cutting it to its clip: random
// regions, rectangles inside them (parts of a band, across bands, over gaps) and random ones,
// against the pixels.
TEST(Region, ContainsRectMatchesThePixels) {
  std::mt19937 random(20261217);
  int inside = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    Oracle oracle;
    const GrRegion region = RandomRegion(random, oracle);
    for (int probe = 0; probe < 20; ++probe) {
      GrRect rect = RandomRect(random);
      if (probe % 2 == 0 && region.hasArea()) {
        // Grown from a point of the region, so that many probes fall inside.
        int x = 0, y = 0;
        region.firstPoint(x, y);
        const int w = 1 + static_cast<int>(random() % 12);
        const int h = 1 + static_cast<int>(random() % 24);
        rect = GrRect{x, y, x + w, y + h};
      }
      bool all = rect.x1 < rect.x2 && rect.y1 < rect.y2;
      for (int y = rect.y1; all && y < rect.y2; ++y) {
        for (int x = rect.x1; all && x < rect.x2; ++x) all = region.contains(x, y);
      }
      inside += all;
      ASSERT_EQ(region.containsRect(rect), all)
          << rect.x1 << "," << rect.y1 << " " << rect.x2 << "," << rect.y2;
    }
  }
  EXPECT_GT(inside, 400);
}

// Two rectangles joined or cut without a sweep: every pair over a few shared edges (so rows and
// columns coincide, touch, nest and miss), against the pixels and the canonical form.
TEST(Region, RectangleWithRectangleMatchesThePixels) {
  constexpr int kEdges[] = {0, 2, 4, 6};
  std::vector<GrRect> rects;
  for (int x1 : kEdges)
    for (int x2 : kEdges)
      for (int y1 : kEdges)
        for (int y2 : kEdges)
          if (x1 < x2 && y1 < y2) rects.push_back({x1, y1, x2, y2});
  for (const GrRect& a : rects) {
    for (const GrRect& b : rects) {
      GrRegion united, cut;
      united.setRect(a);
      united.uniteRect(b);
      cut.setRect(a);
      cut.subtractRect(b);
      SCOPED_TRACE(testing::Message()
                   << a.x1 << "," << a.y1 << "," << a.x2 << "," << a.y2 << " with " << b.x1 << ","
                   << b.y1 << "," << b.x2 << "," << b.y2);
      ExpectCanonical(united);
      ExpectCanonical(cut);
      const auto in = [](const GrRect& r, int x, int y) {
        return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
      };
      // The edges' square and a pixel around it.
      for (int y = -1; y <= 6; ++y) {
        for (int x = -1; x <= 6; ++x) {
          ASSERT_EQ(united.contains(x, y), in(a, x, y) || in(b, x, y)) << x << "," << y;
          ASSERT_EQ(cut.contains(x, y), in(a, x, y) && !in(b, x, y)) << x << "," << y;
        }
      }
    }
  }
}

TEST(Region, SelfOperations) {
  std::mt19937 random(5);
  Oracle oracle;
  GrRegion a = RandomRegion(random, oracle);
  GrRegion copy;
  copy.assign(a);
  a.unite(a);
  EXPECT_TRUE(a == copy);
  a.intersect(a);
  EXPECT_TRUE(a == copy);
  a.subtract(a);
  EXPECT_FALSE(a.hasArea());
}

// A rectangle is kept in place and a larger region on the heap: copies, results traded between
// the two forms and a freed region reused must all keep their own pixels.
TEST(Region, StorageFormsKeepTheirPixels) {
  std::mt19937 random(77);
  Oracle bandedOracle;
  const GrRegion banded = RandomRegion(random, bandedOracle);
  ASSERT_GT(banded.bandCount(), 1);
  GrRegion rect;
  rect.setRect(2, 3, 9, 7);
  GrRegion copies[] = {banded, rect};
  GrRegion grown = rect;
  grown.unite(banded);  // in place, then on the heap
  GrRegion shrunk = grown;
  shrunk.intersectRect({2, 3, 9, 7});  // on the heap, then one rectangle again
  GrRegion expected;
  expected.setRect(2, 3, 9, 7);
  expected.intersect(grown);
  EXPECT_TRUE(shrunk == expected);
  EXPECT_TRUE(copies[0] == banded);
  EXPECT_TRUE(copies[1] == rect);
  copies[0] = copies[1];
  copies[1] = banded;
  EXPECT_TRUE(copies[0] == rect);
  EXPECT_EQ(OracleOf(copies[1]).pixels, bandedOracle.pixels);
  copies[1].free();
  EXPECT_FALSE(copies[1].hasArea());
  copies[1].assign(banded);
  EXPECT_TRUE(copies[1] == banded);
}

TEST(Region, EdgeCases) {
  GrRegion region;
  region.setRect(5, 5, 5, 9);
  EXPECT_FALSE(region.hasArea()) << "empty rectangle";
  region.setRect(4, 4, 2, 9);
  EXPECT_FALSE(region.hasArea()) << "inverted rectangle";

  GrRect bounds{1, 2, 3, 4};
  region.getBounds(bounds);
  EXPECT_EQ(bounds.x1 | bounds.y1 | bounds.x2 | bounds.y2, 0);
  int x = 7, y = 7;
  region.firstPoint(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(region.bandAt(0), nullptr);

  // Rectangles touching along a horizontal edge with the same x extent make one band.
  region.setRect(10, 0, 20, 5);
  region.uniteRect({10, 5, 20, 9});
  ASSERT_EQ(region.bandCount(), 1);
  EXPECT_EQ(region.band(0).top, 0);
  EXPECT_EQ(region.band(0).bottom, 9);
  // Touching side by side makes one span.
  region.uniteRect({20, 0, 25, 9});
  ASSERT_EQ(region.bandCount(), 1);
  EXPECT_EQ(region.band(0).spanCount, 1);
  EXPECT_EQ(region.spans(region.band(0))[0].x2, 25);
  // Right and bottom edges are outside.
  EXPECT_TRUE(region.contains(24, 8));
  EXPECT_FALSE(region.contains(25, 8));
  EXPECT_FALSE(region.contains(24, 9));
  EXPECT_EQ(region.bandAt(9), nullptr);
  ASSERT_NE(region.bandAt(8), nullptr);

  // Regions whose rows do not meet.
  GrRegion other;
  other.setRect(0, 20, 5, 30);
  GrRegion meet;
  meet.assign(region);
  meet.intersect(other);
  EXPECT_FALSE(meet.hasArea());
  meet.assign(region);
  meet.subtract(other);
  EXPECT_TRUE(meet == region);
  meet.unite(other);
  EXPECT_EQ(meet.bandCount(), 2);

  region.free();
  EXPECT_FALSE(region.hasArea());
  region.uniteRect({0, 0, 2, 2});
  EXPECT_TRUE(region.contains(1, 1)) << "usable after free";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
