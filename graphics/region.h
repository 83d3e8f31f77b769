#pragma once
// A banded area: bands sorted by top that do not overlap in y, each with sorted, disjoint,
// non-touching spans; no band is empty and no band equals the one it adjoins above, so equal
// point sets have equal representations. Right and bottom edges are exclusive.
//
// The rectangle operations share one process-wide scratch region, so they may run on one thread
// at a time (the GUI thread).

#include <climits>
#include <cstdint>
#include <vector>

#include "graphics/small_vector.h"
#include "graphics/types.h"

struct GrSpan {
  int x1;
  int x2;
  bool operator==(const GrSpan&) const = default;
};

struct GrBand {
  int top;
  int bottom;
  // Spans of this band: [firstSpan, firstSpan + spanCount) of the region's span array.
  int firstSpan;
  int spanCount;
};

class GrRegion {
 public:
  GrRegion() = default;

  void init();
  void free();
  void assign(const GrRegion& other);
  void setRect(const GrRect& rect);
  void setRect(int x1, int y1, int x2, int y2) { setRect(GrRect{x1, y1, x2, y2}); }

  void unite(const GrRegion& other);
  void subtract(const GrRegion& other);
  void intersect(const GrRegion& other);
  void uniteRect(const GrRect& rect);
  void subtractRect(const GrRect& rect);
  void intersectRect(const GrRect& rect);

  bool contains(int x, int y) const;
  // Whether every point of the rectangle is in the region; false for an empty rectangle.
  bool containsRect(const GrRect& rect) const;
  void translate(int dx, int dy);
  bool hasArea() const { return !bands_.empty(); }
  // The bounding box; all zero when the region is empty.
  void getBounds(GrRect& bounds) const;
  // The first span's x1 and its band's top; 0, 0 when the region is empty.
  void firstPoint(int& x, int& y) const;
  // The band that contains row y, or none.
  const GrBand* bandAt(int y) const;

  int bandCount() const { return static_cast<int>(bands_.size()); }
  const GrBand& band(int index) const { return bands_[index]; }
  const GrSpan* spans(const GrBand& band) const { return spans_.data() + band.firstSpan; }

  bool operator==(const GrRegion& other) const;

 private:
  enum class Op { Unite, Subtract, Intersect };
  struct Sweep;
  void combine(const GrRegion& other, Op op);
  // The cases that need no sweep (the region itself, rows that never meet, two rectangles met);
  // true when the result is in place.
  bool combineDirectly(const GrRegion& other, Op op);
  // Builds a op b into this empty region, band by band from the top.
  void sweep(const GrRegion& a, const GrRegion& b, Op op);
  // Builds the part of `area` within the rectangle into this empty region.
  void clipTo(const GrRegion& area, const GrRect& rect);
  // The rectangle of a region of one span.
  GrRect onlyRect() const;
  // Builds a - b into this empty region, for rectangles whose rows meet.
  void cutRect(const GrRect& a, const GrRect& b);
  // Copies a run of bands that one side holds alone at the sweep's row; false when there is none.
  bool copyLoneRun(const GrRegion& a, const GrRegion& b, Op op, Sweep& at);
  // Combines the rows from the sweep's row down to the next band edge of either side.
  void combineRows(const GrRegion& a, const GrRegion& b, Op op, Sweep& at);
  // Appends a band made of the spans at [first, spans_.size()), merging it into the band above
  // when they adjoin and hold the same spans, and dropping it when it has none.
  void closeBand(int top, int bottom, int first);
  // Appends bands [first, last) of `from` unchanged; only the first may merge into the band above.
  void appendBands(const GrRegion& from, int first, int last);
  // The end of the run of bands from `first` that lie wholly above row `limit`.
  int bandsAbove(int first, int limit) const;

  // One band and one span in place: a rectangle needs no allocation.
  GrSmallVector<GrBand, 1> bands_;
  GrSmallVector<GrSpan, 1> spans_;
};

// Point tests on one region for a walk that moves from row to row: the band of the last row
// asked is kept, so points on the same row cost no search. The region must not change meanwhile.
class GrRowLookup {
 public:
  explicit GrRowLookup(const GrRegion& region) : region_(region) {}

  // Inlined: an arc's walk asks it for every point.
  [[gnu::always_inline]] bool contains(int x, int y) {
    if (y != row_) {
      row_ = y;
      const int count = region_.bandCount();
      const bool within =
          count > 0 && y >= region_.band(0).top && y < region_.band(count - 1).bottom;
      band_ = within ? region_.bandAt(y) : nullptr;
    }
    if (!band_) return false;
    const GrSpan* spans = region_.spans(*band_);
    for (int s = 0; s < band_->spanCount; ++s) {
      if (x < spans[s].x1) return false;
      if (x < spans[s].x2) return true;
    }
    return false;
  }

 private:
  const GrRegion& region_;
  int row_ = INT_MIN;
  const GrBand* band_ = nullptr;
};
