#include "toolkit/draw/region.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "toolkit/draw/rectangle.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

// Every shape below lies inside this square.
constexpr int kGrid = 24;

using Rects = std::vector<FXRectangle>;

FXRegion regionOf(const Rects& rects) {
  FXRegion region;
  for (const FXRectangle& rect : rects) region += FXRegion::fromRectangle(rect);
  return region;
}

bool inside(const Rects& rects, int x, int y) {
  for (const FXRectangle& r : rects) {
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

// The pixels of the grid where the region and the expectation differ, as "(x,y)" words.
std::string mismatches(const FXRegion& region, const std::function<bool(int, int)>& expected) {
  std::string text;
  for (int y = -1; y <= kGrid; ++y) {
    for (int x = -1; x <= kGrid; ++x) {
      if (region.contains(x, y) != expected(x, y))
        text += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
  }
  return text;
}

// "(x, y, w, h)", for readable comparisons.
std::string text(const FXRectangle& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         ", " + std::to_string(r.h) + ")";
}

struct RectangleCase {
  const char* what;
  FXRectangle start;
  std::function<FXRectangle(FXRectangle)> apply;
  FXRectangle expected;
};

const FXRectangle kBox(10, 20, 30, 40);
const FXRectangle kFarBox(100, 20, 5, 5);

}  // namespace

TEST(RectangleTest, Operations) {
  const RectangleCase cases[] = {
      {"intersect overlapping", kBox, [](FXRectangle r) { return r.intersect({25, 50, 30, 30}); },
       {25, 50, 15, 10}},
      {"intersect disjoint clears", kBox, [](FXRectangle r) { return r.intersect(kFarBox); },
       {0, 0, 0, 0}},
      {"intersect only touching clears", kBox,
       [](FXRectangle r) { return r.intersectWith({40, 20, 5, 5}); }, {0, 0, 0, 0}},
      {"intersectionOf disjoint keeps a negative width", {},
       [](FXRectangle) { return FXRectangle::intersectionOf(kBox, kFarBox); }, {100, 20, -60, 5}},
      {"intersectionOf touching keeps a zero width", {},
       [](FXRectangle) { return FXRectangle::intersectionOf(kBox, {40, 30, 5, 5}); },
       {40, 30, 0, 5}},
      {"unite with an empty other", kBox, [](FXRectangle r) { return r.unite({0, 0, 0, 90}); },
       kBox},
      {"empty unite takes the other", {1, 2, -3, 4}, [](FXRectangle r) { return r.unite(kBox); },
       kBox},
      {"unite bounds both", kBox, [](FXRectangle r) { return r.unite(kFarBox); },
       {10, 20, 95, 40}},
      {"unionOf counts an empty corner", {},
       [](FXRectangle) { return FXRectangle::unionOf({0, 0, 0, 0}, kFarBox); },
       {0, 0, 105, 25}},
      {"expand all sides", kBox, [](FXRectangle r) { return r.expand(2); }, {8, 18, 34, 44}},
      {"expand by dx, dy", kBox, [](FXRectangle r) { return r.expand(1, 3); }, {9, 17, 32, 46}},
      {"expand each side", kBox, [](FXRectangle r) { return r.expand(1, 2, 3, 4); },
       {9, 17, 33, 47}},
      {"inset all sides", kBox, [](FXRectangle r) { return r.inset(2); }, {12, 22, 26, 36}},
      {"inset by dx, dy", kBox, [](FXRectangle r) { return r.inset(1, 3); }, {11, 23, 28, 34}},
      {"inset each side", kBox, [](FXRectangle r) { return r.inset(1, 2, 3, 4); },
       {11, 23, 27, 33}},
  };
  for (const RectangleCase& c : cases)
    EXPECT_EQ(text(c.apply(c.start)), text(c.expected)) << c.what;
  EXPECT_TRUE(FXRectangle(0, 0, 0, 5).empty());
  EXPECT_TRUE(FXRectangle(0, 0, 5, -1).empty());
  EXPECT_FALSE(FXRectangle(-5, -5, 1, 1).empty());
}

TEST(RectangleTest, StreamsAsFourShortsInOrder) {
  const FXRectangle written(-2, 0x0102, 300, -1);
  const fxtest::Bytes bytes = fxtest::savedBytes([&](FXStream& s) { written.save(s); });
  EXPECT_EQ(fxtest::hexText(bytes), "fe ff 02 01 2c 01 ff ff");
  FXRectangle read;
  fxtest::Reader reader(bytes);
  read.load(reader.stream());
  EXPECT_EQ(text(read), text(written));
}

namespace {

enum class Op { Unite, Intersect, Subtract, Xor };

struct ShapePair {
  const char* what;
  Rects left;
  Rects right;
};

bool expectedPixel(Op op, bool inLeft, bool inRight) {
  switch (op) {
    case Op::Unite:
      return inLeft || inRight;
    case Op::Intersect:
      return inLeft && inRight;
    case Op::Subtract:
      return inLeft && !inRight;
    case Op::Xor:
      return inLeft != inRight;
  }
  return false;
}

FXRegion& applyInPlace(Op op, FXRegion& left, const FXRegion& right) {
  switch (op) {
    case Op::Unite:
      return left += right;
    case Op::Intersect:
      return left *= right;
    case Op::Subtract:
      return left -= right;
    case Op::Xor:
      return left ^= right;
  }
  return left;
}

FXRegion applyNew(Op op, const FXRegion& left, const FXRegion& right) {
  switch (op) {
    case Op::Unite:
      return left + right;
    case Op::Intersect:
      return left * right;
    case Op::Subtract:
      return left - right;
    case Op::Xor:
      return left ^ right;
  }
  return left;
}

// The rectangle form of an operation, in place.
void applyRect(Op op, FXRegion& left, const FXRectangle& r) {
  switch (op) {
    case Op::Unite:
      left.uniteRect(r.x, r.y, r.w, r.h);
      return;
    case Op::Intersect:
      left.intersectRect(r.x, r.y, r.w, r.h);
      return;
    case Op::Subtract:
      left.subtractRect(r.x, r.y, r.w, r.h);
      return;
    case Op::Xor:
      return;
  }
}

const char* opName(Op op) {
  static const char* const names[] = {"+=", "*=", "-=", "^="};
  return names[int(op)];
}

}  // namespace

// Each operation on each pair of shapes, pixel by pixel over the grid, in place and as a new
// region that leaves its operands alone.
TEST(RegionTest, OperationsPixelByPixel) {
  const ShapePair pairs[] = {
      {"overlapping rectangles", {{2, 2, 10, 8}}, {{6, 5, 10, 10}}},
      {"disjoint rows", {{2, 2, 5, 5}}, {{2, 12, 5, 5}}},
      {"side by side, touching", {{2, 2, 5, 5}}, {{7, 2, 5, 5}}},
      {"one inside the other", {{0, 0, 20, 20}}, {{5, 5, 4, 4}}},
      {"cross over an L", {{2, 2, 4, 16}, {2, 14, 16, 4}}, {{0, 8, 22, 3}, {10, 0, 3, 22}}},
      {"comb against bars", {{1, 1, 2, 20}, {5, 1, 2, 20}, {9, 1, 2, 20}, {13, 1, 2, 20}},
       {{0, 3, 20, 2}, {0, 9, 20, 2}, {2, 15, 10, 4}}},
      {"empty right", {{3, 3, 6, 6}}, {}},
      {"empty left", {}, {{3, 3, 6, 6}}},
  };
  for (const ShapePair& pair : pairs) {
    for (Op op : {Op::Unite, Op::Intersect, Op::Subtract, Op::Xor}) {
      SCOPED_TRACE(std::string(pair.what) + " " + opName(op));
      const FXRegion left = regionOf(pair.left);
      const FXRegion right = regionOf(pair.right);
      const auto expected = [&](int x, int y) {
        return expectedPixel(op, inside(pair.left, x, y), inside(pair.right, x, y));
      };
      FXRegion inPlace = left;
      applyInPlace(op, inPlace, right);
      EXPECT_EQ(mismatches(inPlace, expected), "");
      EXPECT_EQ(mismatches(applyNew(op, left, right), expected), "");
      EXPECT_EQ(mismatches(left, [&](int x, int y) { return inside(pair.left, x, y); }), "");
      if (pair.right.size() == 1 && op != Op::Xor) {
        FXRegion withRect = left;
        applyRect(op, withRect, pair.right[0]);
        EXPECT_TRUE(withRect == inPlace) << "the rectangle form";
      }
    }
  }
}

// The region as both operands: the symmetric difference and the difference leave nothing, the
// union and the intersection leave it as it was.
TEST(RegionTest, OperationsWithItself) {
  const Rects shape = {{2, 2, 4, 16}, {2, 14, 16, 4}, {12, 1, 3, 3}};
  for (Op op : {Op::Unite, Op::Intersect, Op::Subtract, Op::Xor}) {
    SCOPED_TRACE(opName(op));
    FXRegion region = regionOf(shape);
    applyInPlace(op, region, region);
    const bool kept = op == Op::Unite || op == Op::Intersect;
    EXPECT_EQ(region.empty(), !kept);
    EXPECT_EQ(mismatches(region, [&](int x, int y) { return kept && inside(shape, x, y); }), "");
  }
}

TEST(RegionTest, EqualityIsOfPixels) {
  // The same L built in two ways and in two orders.
  const FXRegion one = regionOf({{2, 2, 4, 16}, {2, 14, 16, 4}});
  const FXRegion other = regionOf({{6, 14, 12, 4}, {2, 2, 4, 12}, {2, 14, 4, 4}});
  EXPECT_TRUE(one == other);
  EXPECT_TRUE(regionOf({{1, 1, 3, 3}, {5, 5, 2, 2}}) == regionOf({{5, 5, 2, 2}, {1, 1, 3, 3}}));
  EXPECT_FALSE(one == regionOf({{2, 2, 4, 16}, {2, 14, 15, 4}}));
  EXPECT_TRUE(FXRegion() == FXRegion::fromRect(5, 5, 0, 10));
}

TEST(RegionTest, RectanglesBoundsAndOffset) {
  EXPECT_TRUE(FXRegion().empty());
  EXPECT_TRUE(FXRegion::fromRect(5, 5, 0, 10).empty());
  EXPECT_TRUE(FXRegion::fromRect(5, 5, 10, -1).empty());
  EXPECT_EQ(text(FXRegion().bounds()), text(FXRectangle(0, 0, 0, 0)));

  const FXRegion rect = FXRegion::fromRect(3, 4, 5, 6);
  EXPECT_FALSE(rect.empty());
  EXPECT_TRUE(rect.contains(3, 4));
  EXPECT_TRUE(rect.contains(7, 9));
  EXPECT_FALSE(rect.contains(8, 9));
  EXPECT_FALSE(rect.contains(7, 10));
  EXPECT_TRUE(rect == FXRegion::fromRectangle({3, 4, 5, 6}));

  // An empty rectangle, as fromRect's: nothing set, added or taken; an intersection clears.
  FXRegion edited = FXRegion::fromRect(3, 4, 5, 6);
  EXPECT_TRUE(FXRegion(edited).setRect(5, 5, 0, 10).empty());
  EXPECT_TRUE(edited.uniteRect(1, 1, -2, 9) == rect);
  EXPECT_TRUE(edited.subtractRect(3, 4, 5, -6) == rect);
  EXPECT_TRUE(edited.setRect(0, 0, 2, 2) == FXRegion::fromRect(0, 0, 2, 2));
  EXPECT_TRUE(edited.intersectRect(0, 0, 0, 9).empty());

  FXRegion shape = regionOf({{2, 3, 4, 5}, {10, 12, 3, 2}});
  EXPECT_EQ(text(shape.bounds()), text(FXRectangle(2, 3, 11, 11)));
  const FXRegion before = shape;
  shape.offset(0, 0);
  EXPECT_TRUE(shape == before);
  shape.offset(-2, 5);
  EXPECT_EQ(text(shape.bounds()), text(FXRectangle(0, 8, 11, 11)));
  EXPECT_TRUE(shape == regionOf({{0, 8, 4, 5}, {8, 17, 3, 2}}));
}

TEST(RegionTest, CopiesAreDeep) {
  const FXRegion original = FXRegion::fromRect(0, 0, 10, 10);
  FXRegion copied(original);
  FXRegion assigned;
  assigned = original;
  FXRegion viaCopy;
  viaCopy.copy(original);
  copied -= FXRegion::fromRect(0, 0, 5, 5);
  assigned.offset(3, 3);
  viaCopy *= FXRegion::fromRect(20, 20, 1, 1);
  EXPECT_TRUE(original == FXRegion::fromRect(0, 0, 10, 10));
  EXPECT_FALSE(copied.contains(0, 0));
  EXPECT_TRUE(assigned.contains(12, 12));
  EXPECT_TRUE(viaCopy.empty());
  assigned = assigned;
  EXPECT_TRUE(assigned == FXRegion::fromRect(3, 3, 10, 10));
}

}  // namespace VELMORA_TEST_FILE
