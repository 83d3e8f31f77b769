#pragma once
// Arc outlines and pies through the shared rasteriser; included by generic_context_base.h.

#include <algorithm>

#include "graphics/arc_state.h"

namespace GrArc {

// A box grown or shrunk by one pixel, kept inside int32.
inline int32_t adjusted(int32_t size, int32_t by) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{size} + by, INT32_MIN, INT32_MAX));
}

}  // namespace GrArc

template <class S>
void GrGenericContextBase<S>::drawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1,
                                      int32_t angle2) {
  // The outline touches both (x, y) and (x + w, y + h).
  GrArcState state;
  state.init(x + this->originX_, y + this->originY_, GrArc::adjusted(w, 1), GrArc::adjusted(h, 1),
             angle1, angle2, this->surfaceBase(), this->surfaceLineLength(), this->clip_);
  if (!state.region.hasArea()) return;
  const PaintScope paint(*this, state.region);
  // The walk keeps the addresses of its two rows: a solid copy stores through them.
  bool direct = false;
  if constexpr (S::packed) direct = solidCopy();
  GrRowLookup upper(state.region);
  GrRowLookup lower(state.region);
  GrRect bounds;
  state.region.getBounds(bounds);
  // An arc within one quadrant, unclipped, has a one-rectangle region: its bounds decide alone.
  const bool oneRect = state.region.bandCount() == 1 && state.region.band(0).spanCount == 1;
  auto plotInArc = [&](GrRowLookup& rows, uint8_t* rowAddress, int px, int py) {
    // Most points of a short arc lie outside its bounds: rejected before any band lookup.
    if (px < bounds.x1 || px >= bounds.x2 || py < bounds.y1 || py >= bounds.y2) return;
    if (!oneRect && !rows.contains(px, py)) return;
    if constexpr (S::packed) {
      if (direct) {
        this->storePixel(rowAddress + ptrdiff_t{px} * S::bytesPerPixel, foreground_);
        return;
      }
    }
    plot(px, py);
  };
  // The walk only moves its columns in and its rows out: a point that has left the region's
  // bounds on its side never comes back, and the walk stops once all four have.
  // A copy of the walk, which the loop keeps in registers.
  GrArcWalk walk = state;
  do {
    const bool leftGone = walk.left >= bounds.x2;
    const bool rightGone = walk.right < bounds.x1;
    const bool topGone = walk.top < bounds.y1;
    const bool bottomGone = walk.bottom >= bounds.y2;
    if ((leftGone && rightGone) || (topGone && bottomGone)) break;
    plotInArc(upper, walk.topRow, walk.right, walk.top);
    if (walk.left != walk.right) plotInArc(upper, walk.topRow, walk.left, walk.top);
    if (walk.bottom != walk.top) {
      plotInArc(lower, walk.bottomRow, walk.left, walk.bottom);
      if (walk.left != walk.right) plotInArc(lower, walk.bottomRow, walk.right, walk.bottom);
    }
  } while (walk.step());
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
