#pragma once
// Arc outlines and pies through the shared rasteriser; included by generic_context_base.h.

#include <algorithm>
#include <utility>
#include <vector>

#include "graphics/arc_state.h"

namespace GrArc {

// A box grown or shrunk by one pixel, kept inside int32.
inline int32_t adjusted(int32_t size, int32_t by) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{size} + by, INT32_MIN, INT32_MAX));
}

// The address of row y, kept as a plain number until used.
inline uint8_t* rowAddress(uint8_t* base, int32_t line, int32_t y) {
  return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(base) +
                                    static_cast<uintptr_t>(intptr_t{y} * line));
}

// The outline's points as the walk reaches them, each handed to `plot(lower, row, x, y)` with its
// row's address. The walk only moves its columns in and its rows out: a point that has left the
// bounds on its side never comes back, and the walk stops once all four have.
template <class Plot>
void walkPoints(GrArcWalk walk, const GrRect& bounds, Plot plot) {
  // A half whose first row is outside already stays outside.
  const bool upperLive = walk.top >= bounds.y1;
  const bool lowerLive = walk.bottom < bounds.y2;
  do {
    const bool leftGone = walk.left >= bounds.x2;
    const bool rightGone = walk.right < bounds.x1;
    const bool topGone = walk.top < bounds.y1;
    const bool bottomGone = walk.bottom >= bounds.y2;
    if ((leftGone && rightGone) || (topGone && bottomGone)) break;
    if (upperLive) {
      plot(false, walk.topRow, walk.right, walk.top);
      if (walk.left != walk.right) plot(false, walk.topRow, walk.left, walk.top);
    }
    if (lowerLive && walk.bottom != walk.top) {
      plot(true, walk.bottomRow, walk.left, walk.bottom);
      if (walk.left != walk.right) plot(true, walk.bottomRow, walk.right, walk.bottom);
    }
  } while (walk.step());
}

// The states [first, last) whose value lies in [low, high), for values that rise (or fall) along
// the walk.
template <class Value>
std::pair<size_t, size_t> runWithin(const std::vector<GrArcStep>& steps, Value value, bool rising,
                                    int32_t low, int32_t high) {
  const auto begin = steps.begin();
  const auto end = steps.end();
  auto firstWhere = [&](auto before) {
    return static_cast<size_t>(std::partition_point(begin, end, before) - begin);
  };
  if (rising) {
    return {firstWhere([&](const GrArcStep& s) { return value(s) < low; }),
            firstWhere([&](const GrArcStep& s) { return value(s) < high; })};
  }
  return {firstWhere([&](const GrArcStep& s) { return value(s) >= high; }),
          firstWhere([&](const GrArcStep& s) { return value(s) >= low; })};
}

// One corner's points of the kept walk for the box at (x, y), as walkPoints hands them over: a
// corner's columns and rows each move one way, so its points within the bounds are one run of
// states, found by search.
template <bool right, bool upper, class Plot>
void cornerPoints(const std::vector<GrArcStep>& steps, const GrRect& box, const GrRect& bounds,
                  uint8_t* base, int32_t line, Plot plot) {
  const int32_t lastColumn = box.x2 - box.x1 - 1;
  const int32_t lastRow = box.y2 - box.y1 - 1;
  auto column = [&](const GrArcStep& s) { return box.x1 + (right ? lastColumn - s.left : s.left); };
  auto row = [&](const GrArcStep& s) { return box.y1 + (upper ? s.top : lastRow - s.top); };
  // A corner whose quarter of the box misses the bounds has nothing to search: its rows run out
  // from the first state's, its columns in to the last state's.
  const int32_t middleRow = row(steps.front());
  const int32_t middleColumn = column(steps.back());
  if (upper ? bounds.y1 > middleRow : bounds.y2 <= middleRow) return;
  if (right ? bounds.x2 <= middleColumn : bounds.x1 > middleColumn) return;
  const auto [c1, c2] = runWithin(steps, column, !right, bounds.x1, bounds.x2);
  const auto [r1, r2] = runWithin(steps, row, !upper, bounds.y1, bounds.y2);
  const size_t last = std::min(c2, r2);
  for (size_t i = std::max(c1, r1); i < last; ++i) {
    const GrArcStep s = steps[i];
    // The middle column and row belong to one corner only, as in the walk.
    if (upper != right && 2 * s.left == lastColumn) continue;
    if (!upper && 2 * s.top == lastRow) continue;
    const int32_t y = row(s);
    plot(!upper, rowAddress(base, line, y), column(s), y);
  }
}

}  // namespace GrArc

template <class S>
template <class Visit>
void GrGenericContextBase<S>::visitArcOutline(GrArcState& state, int32_t boxWidth,
                                             int32_t boxHeight, Visit visit) {
  GrRowLookup upper(state.region);
  GrRowLookup lower(state.region);
  GrRect bounds;
  state.region.getBounds(bounds);
  // An arc within one quadrant, unclipped, has a one-rectangle region: its bounds decide alone.
  const bool oneRect = state.region.bandCount() == 1 && state.region.band(0).spanCount == 1;
  auto inArc = [&](bool lowerHalf, uint8_t* row, int px, int py) __attribute__((always_inline)) {
    // Most points of a short arc lie outside its bounds: rejected before any band lookup.
    if (px < bounds.x1 || px >= bounds.x2 || py < bounds.y1 || py >= bounds.y2) return;
    if (!oneRect && !(lowerHalf ? lower : upper).contains(px, py)) return;
    visit(row, px, py);
  };
  if (boxWidth > kGrArcStepsSide || boxHeight > kGrArcStepsSide) {
    return GrArc::walkPoints(state, bounds, inArc);
  }
  const std::vector<GrArcStep>& steps = GrArcSteps(boxWidth, boxHeight);
  const GrRect box{state.left, state.topLimit, state.right + 1, state.topLimit + boxHeight};
  uint8_t* const base = this->surfaceBase();
  const int32_t line = this->surfaceLineLength();
  GrArc::cornerPoints<true, true>(steps, box, bounds, base, line, inArc);
  GrArc::cornerPoints<false, true>(steps, box, bounds, base, line, inArc);
  GrArc::cornerPoints<false, false>(steps, box, bounds, base, line, inArc);
  GrArc::cornerPoints<true, false>(steps, box, bounds, base, line, inArc);
}

template <class S>
void GrGenericContextBase<S>::drawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1,
                                      int32_t angle2) {
  // The outline touches both (x, y) and (x + w, y + h).
  const int32_t boxWidth = GrArc::adjusted(w, 1);
  const int32_t boxHeight = GrArc::adjusted(h, 1);
  GrArcState state;
  state.init(x + this->originX_, y + this->originY_, boxWidth, boxHeight, angle1, angle2,
             this->surfaceBase(), this->surfaceLineLength(), this->clip_);
  if (!state.region.hasArea()) return;
  const PaintScope paint(*this, state.region);
  // A solid copy stores through the rows' addresses.
  bool direct = false;
  if constexpr (S::packed) direct = solidCopy();
  visitArcOutline(state, boxWidth, boxHeight,
                  [&](uint8_t* row, int px, int py) __attribute__((always_inline)) {
                    if constexpr (S::packed) {
                      if (direct) {
                        this->storePixel(row + ptrdiff_t{px} * S::bytesPerPixel, foreground_);
                        return;
                      }
                    }
                    plot(px, py);
                  });
}

template <class S>
void GrGenericContextBase<S>::drawArcRows(int32_t x, int32_t y, int32_t w, int32_t h,
                                          int32_t angle1, int32_t angle2, int32_t rows) {
  // Inverting twice undoes: only a plot that may repeat takes the union of the outlines.
  if (rasterOp_ != copyFunction || rows <= 1 || !this->clip_.hasArea()) {
    for (int32_t k = 0; k < rows; ++k) drawArc(x, GrArc::adjusted(y, k), w, h, angle1, angle2);
    return;
  }
  // The outline of box k is the first one moved down k rows, its arc region too: each point of
  // the first outline becomes a column of `rows` pixels, kept to the clip alone. Only points
  // whose column can reach the clip are asked for.
  const int32_t boxWidth = GrArc::adjusted(w, 1);
  const int32_t boxHeight = GrArc::adjusted(h, 1);
  GrRect clipBox;
  this->clip_.getBounds(clipBox);
  GrRegion reach;
  reach.setRect(clipBox.x1, GrArc::adjusted(clipBox.y1, 1 - rows), clipBox.x2, clipBox.y2);
  GrArcState state;
  state.init(x + this->originX_, y + this->originY_, boxWidth, boxHeight, angle1, angle2,
             this->surfaceBase(), this->surfaceLineLength(), reach);
  if (!state.region.hasArea()) return;
  GrRect swept;
  state.region.getBounds(swept);
  swept.y2 = GrArc::adjusted(swept.y2, rows - 1);
  const PaintScope paint(*this, swept);
  const bool clipIsRect = this->clip_.bandCount() == 1 && this->clip_.band(0).spanCount == 1;
  bool direct = false;
  if constexpr (S::packed) direct = solidCopy();
  const int32_t line = this->surfaceLineLength();
  visitArcOutline(state, boxWidth, boxHeight, [&](uint8_t* row, int px, int py) {
    if (px < clipBox.x1 || px >= clipBox.x2) return;
    const int top = std::max(py, clipBox.y1);
    const int bottom = static_cast<int>(std::min<int64_t>(int64_t{py} + rows, clipBox.y2));
    if constexpr (S::packed) {
      if (direct && clipIsRect && top < bottom) {
        uint8_t* at = GrArc::rowAddress(row, line, top - py) + ptrdiff_t{px} * S::bytesPerPixel;
        return storeNarrowColumn(at, 1, bottom - top, line);
      }
    }
    for (int at = top; at < bottom; ++at) {
      if (!clipIsRect && !this->clip_.contains(px, at)) continue;
      if constexpr (S::packed) {
        if (direct) {
          this->storePixel(
              GrArc::rowAddress(row, line, at - py) + ptrdiff_t{px} * S::bytesPerPixel,
              foreground_);
          continue;
        }
      }
      plot(px, at);
    }
  });
}

template <class S>
void GrGenericContextBase<S>::fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1,
                                      int32_t angle2) {
  // The interior of the outline that drawArc draws for the same arguments.
  GrArcState state;
  state.init(x + this->originX_ + 1, y + this->originY_ + 1, GrArc::adjusted(w, -1),
             GrArc::adjusted(h, -1), angle1, angle2, this->surfaceBase(), this->surfaceLineLength(),
             this->clip_);
  if (!state.region.hasArea()) return;
  const PaintScope paint(*this, state.region);
  for (;;) {
    spanFillThrough(state.region, state.top, state.left, state.right + 1);
    if (state.bottom != state.top)
      spanFillThrough(state.region, state.bottom, state.left, state.right + 1);
    if (state.top <= state.topLimit) break;
    state.moveColumnsIn();
    state.moveRowsOut();
  }
  if (state.wedgeCount == 0) return;
  // The wedges fill what the rows left, so that no pixel is filled twice.
  GrRegion outside;
  outside.assign(this->clip_);
  outside.subtract(state.region);
  for (uint32_t i = 0; i < state.wedgeCount; ++i) fillWedge(outside, state.wedges[i]);
}

template <class S>
void GrGenericContextBase<S>::fillWedge(const GrRegion& through, const GrWedge& wedge) {
  const GrWedgePoint* p = wedge.p;
  const int32_t top = std::min(p[0].y, p[2].y);
  const int32_t bottom = std::max(p[1].y, p[3].y);
  GrRegion working;
  working.assign(through);
  working.intersectRect({std::min(p[0].x, p[1].x), top,
                         GrArc::adjusted(std::max(p[2].x, p[3].x), 1), GrArc::adjusted(bottom, 1)});
  if (!working.hasArea()) return;
  GrPolygon::Edge leftEdge;
  GrPolygon::Edge rightEdge;
  const int32_t bothEnd = std::min(p[1].y, p[3].y);
  // An edge is placed afresh until its first row, then stepped: the same columns as placing it
  // on every row, without two divisions a row.
  auto follow = [](GrPolygon::Edge& edge, GrWedgePoint from, GrWedgePoint to, int32_t row) {
    if (row <= from.y) {
      edge.start(from.x, from.y, to.x, to.y, row);
    } else {
      edge.advance();
    }
  };
  for (int32_t row = top; row <= bottom; ++row) {
    follow(leftEdge, p[0], p[1], row);
    follow(rightEdge, p[2], p[3], row);
    // Spans end one column right of their last column.
    int32_t from = leftEdge.x;
    int32_t last = rightEdge.x;
    if (row < p[0].y) {
      from = p[2].x;
    } else if (row < p[2].y) {
      last = p[0].x;
    } else if (row > bothEnd && row <= p[1].y) {
      last = p[1].x;
    } else if (row > bothEnd) {
      from = p[3].x;
    }
    spanFillThrough(working, row, from, GrArc::adjusted(last, 1));
  }
}
