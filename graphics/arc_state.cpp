#include "graphics/arc_state.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int64_t kQuadrant = 5760;
constexpr int64_t kFullTurn = 4 * kQuadrant;

// Inclusive columns x1..x2 and rows y1..y2.
struct Cells {
  int32_t x1, y1, x2, y2;
};

int64_t floorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The point at an angle on the ellipse of a w x h box, from the box's corner.
GrWedgePoint computeOffsetAt(int32_t w, int32_t h, int64_t angle) {
  const double t = static_cast<double>(angle) * std::numbers::pi / 11520.0;
  const double px = std::floor(((std::cos(t) + 1.0) * (w - 1) + 1.0) / 2.0);
  const double py = std::floor(((1.0 - std::sin(t)) * (h - 1) + 1.0) / 2.0);
  return {static_cast<int32_t>(px), static_cast<int32_t>(py)};
}

// The last few points asked, per thread: a pie's rim asks the same ends row after row.
GrWedgePoint offsetAt(int32_t w, int32_t h, int64_t angle) {
  struct Known {
    int32_t w = 0;
    int32_t h = 0;
    int64_t angle = 0;
    GrWedgePoint offset;
  };
  constexpr size_t kKnown = 16;
  thread_local Known known[kKnown];
  thread_local size_t next = 0;
  for (const Known& entry : known) {
    if (entry.w == w && entry.h == h && entry.angle == angle) return entry.offset;
  }
  Known& entry = known[next];
  next = (next + 1) % kKnown;
  entry = {w, h, angle, computeOffsetAt(w, h, angle)};
  return entry.offset;
}

// The box's halves and quadrants: with an odd size the middle column or row is in both halves.
class Quadrants {
 public:
  Quadrants(int32_t x, int32_t y, int32_t w, int32_t h)
      : x_(x),
        y_(y),
        w_(w),
        h_(h),
        leftEnd_(x + (w + 1) / 2 - 1),
        rightStart_(x + w / 2),
        upperEnd_(y + (h + 1) / 2 - 1),
        lowerStart_(y + h / 2) {}

  // Quadrant 0 right and upper, 1 left and upper, 2 left and lower, 3 right and lower.
  static bool isRight(int q) { return q == 0 || q == 3; }
  static bool isUpper(int q) { return q == 0 || q == 1; }

  Cells cells(int q) const {
    Cells c{};
    c.x1 = isRight(q) ? rightStart_ : x_;
    c.x2 = isRight(q) ? x_ + w_ - 1 : leftEnd_;
    c.y1 = isUpper(q) ? y_ : lowerStart_;
    c.y2 = isUpper(q) ? upperEnd_ : y_ + h_ - 1;
    return c;
  }
  // The quadrant's column and row next to the middle.
  int32_t centreColumn(int q) const { return isRight(q) ? rightStart_ : leftEnd_; }
  int32_t centreRow(int q) const { return isUpper(q) ? upperEnd_ : lowerStart_; }

  GrWedgePoint pointAt(int64_t angle) const {
    const GrWedgePoint offset = offsetAt(w_, h_, angle);
    return {x_ + offset.x, y_ + offset.y};
  }

 private:
  int32_t x_, y_, w_, h_;
  int32_t leftEnd_, rightStart_, upperEnd_, lowerStart_;
};

// Keeps the cells on one side of a point: the low or high columns and rows, bounds included.
void cut(Cells& cells, GrWedgePoint at, bool lowColumns, bool lowRows) {
  if (lowColumns) {
    cells.x2 = std::min(cells.x2, at.x);
  } else {
    cells.x1 = std::max(cells.x1, at.x);
  }
  if (lowRows) {
    cells.y2 = std::min(cells.y2, at.y);
  } else {
    cells.y1 = std::max(cells.y1, at.y);
  }
}

// The side on which the arc goes on past its start point; the end keeps the opposite side.
bool startKeepsLowColumns(int q) { return q == 0 || q == 1; }
bool startKeepsLowRows(int q) { return q == 0 || q == 3; }

GrWedge startWedge(int q, GrWedgePoint s, int32_t cx, int32_t cy) {
  switch (q) {
    case 0:
      return {{{cx, s.y}, {cx, cy}, {s.x, s.y}, {cx, cy}}};
    case 1:
      return {{{s.x, s.y}, {s.x, cy}, {s.x, s.y}, {cx, cy}}};
    case 2:
      return {{{cx, cy}, {s.x, s.y}, {cx, cy}, {cx, s.y}}};
    default:
      return {{{cx, cy}, {s.x, s.y}, {s.x, cy}, {s.x, s.y}}};
  }
}

GrWedge endWedge(int q, GrWedgePoint e, int32_t cx, int32_t cy) {
  switch (q) {
    case 0:
      return {{{e.x, e.y}, {cx, cy}, {e.x, e.y}, {e.x, cy}}};
    case 1:
      return {{{e.x, e.y}, {cx, cy}, {cx, e.y}, {cx, cy}}};
    case 2:
      return {{{e.x, cy}, {e.x, e.y}, {cx, cy}, {e.x, e.y}}};
    default:
      return {{{cx, cy}, {cx, e.y}, {cx, cy}, {e.x, e.y}}};
  }
}

void join(GrRegion& region, const Cells& cells) {
  if (cells.x1 > cells.x2 || cells.y1 > cells.y2) return;
  region.uniteRect({cells.x1, cells.y1, cells.x2 + 1, cells.y2 + 1});
}

}  // namespace

void GrArcState::init(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent,
                      uint8_t* pixelBase, int32_t surfaceLineLength, const GrRegion& clip) {
  region.setRect(0, 0, 0, 0);
  wedgeCount = 0;
  // Past this size the walk's terms (height squared times width) would overflow 64 bits.
  constexpr int32_t kLargest = 1 << 20;
  if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return;

  int64_t first = start;
  int64_t end = kFullTurn;
  if (extent > -kFullTurn && extent < kFullTurn) {
    int64_t sweep = extent;
    if (sweep < 0) {
      first += sweep;
      sweep = -sweep;
    }
    first -= floorDiv(first, kFullTurn) * kFullTurn;
    end = first + sweep;
  } else {
    first = 0;
  }

  const Quadrants quadrants(x, y, w, h);
  int64_t i = first / kQuadrant;
  Cells cells{};
  bool sameQuadrant = false;
  if (first % kQuadrant != 0) {
    const int q = static_cast<int>(i & 3);
    const GrWedgePoint s = quadrants.pointAt(first);
    cells = quadrants.cells(q);
    cut(cells, s, startKeepsLowColumns(q), startKeepsLowRows(q));
    wedges[0] = startWedge(q, s, quadrants.centreColumn(q), quadrants.centreRow(q));
    sameQuadrant = end / kQuadrant == i;
    if (!sameQuadrant) {
      wedgeCount = 1;
      join(region, cells);
      ++i;
    }
  }
  bool endCut = true;
  if (!sameQuadrant) {
    for (; i < end / kQuadrant; ++i) join(region, quadrants.cells(static_cast<int>(i & 3)));
    endCut = end % kQuadrant != 0;
    if (endCut) cells = quadrants.cells(static_cast<int>(i & 3));
  }
  if (endCut) {
    const int q = static_cast<int>(i & 3);
    const GrWedgePoint e = quadrants.pointAt(end);
    cut(cells, e, !startKeepsLowColumns(q), !startKeepsLowRows(q));
    const GrWedge wedge = endWedge(q, e, quadrants.centreColumn(q), quadrants.centreRow(q));
    if (sameQuadrant) {
      // One wedge from the start ray to the end ray.
      const int kept = Quadrants::isUpper(q) ? 0 : 2;
      wedges[0].p[kept] = wedge.p[kept];
      wedges[0].p[kept + 1] = wedge.p[kept + 1];
      wedgeCount = 1;
    } else {
      wedges[wedgeCount++] = wedge;
    }
    join(region, cells);
  }
  region.intersect(clip);
  begin(x, y, w, h, pixelBase, surfaceLineLength);
}

void GrArcWalk::begin(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* pixelBase,
                      int32_t surfaceLineLength) {
  lineLength = surfaceLineLength;
  topLimit = y;
  left = x;
  right = x + w - 1;
  const int64_t w64 = w;
  const int64_t h64 = h;
  a2 = w64 * w64;
  b2 = h64 * h64;
  p = b2 * w64;
  q = a2;
  e = b2 * (2 * w64 - 1);
  top = bottom = y + h / 2;
  if (h % 2 == 0) {
    top = y + h / 2 - 1;
    q = 2 * a2;
    e = b2 * (2 * w64 - 1) - a2;
  }
  e = floorDiv(e, 4) - q;
  a2 *= 2;
  b2 *= 2;
  // Row addresses are kept as plain numbers until used: rows outside the surface are never read.
  const uintptr_t base = reinterpret_cast<uintptr_t>(pixelBase);
  topRow = reinterpret_cast<uint8_t*>(base + static_cast<uintptr_t>(intptr_t{top} * lineLength));
  bottomRow =
      reinterpret_cast<uint8_t*>(base + static_cast<uintptr_t>(intptr_t{bottom} * lineLength));
}

const std::vector<GrArcStep>& GrArcSteps(int32_t w, int32_t h) {
  thread_local std::vector<GrArcStep> kept;
  thread_local int32_t keptWidth = 0;
  thread_local int32_t keptHeight = 0;
  if (w == keptWidth && h == keptHeight && !kept.empty()) return kept;
  kept.clear();
  GrArcWalk walk;
  walk.begin(0, 0, w, h, nullptr, 0);
  do {
    kept.push_back({walk.left, walk.top});
  } while (walk.step());
  keptWidth = w;
  keptHeight = h;
  return kept;
}
