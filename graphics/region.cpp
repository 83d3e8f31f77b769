#include "graphics/region.h"

#include <algorithm>
#include <climits>

namespace {

// The one-band region that the rectangle operations run with.
GrRegion scratchRegion;

using GrSpans = GrSmallVector<GrSpan, 1>;

void uniteSpans(const GrSpan* a, int na, const GrSpan* b, int nb, GrSpans& out,
                size_t first) {
  int i = 0;
  int j = 0;
  while (i < na || j < nb) {
    const GrSpan next = (j >= nb || (i < na && a[i].x1 <= b[j].x1)) ? a[i++] : b[j++];
    if (out.size() > first && out.back().x2 >= next.x1) {
      out.back().x2 = std::max(out.back().x2, next.x2);
    } else {
      out.push_back(next);
    }
  }
}

void intersectSpans(const GrSpan* a, int na, const GrSpan* b, int nb, GrSpans& out) {
  int i = 0;
  int j = 0;
  while (i < na && j < nb) {
    const int lo = std::max(a[i].x1, b[j].x1);
    const int hi = std::min(a[i].x2, b[j].x2);
    if (lo < hi) out.push_back({lo, hi});
    if (a[i].x2 < b[j].x2) {
      ++i;
    } else {
      ++j;
    }
  }
}

void subtractSpans(const GrSpan* a, int na, const GrSpan* b, int nb, GrSpans& out) {
  int j = 0;
  for (int i = 0; i < na; ++i) {
    int cur = a[i].x1;
    const int end = a[i].x2;
    while (j < nb && b[j].x2 <= cur) ++j;
    for (int k = j; k < nb && b[k].x1 < end; ++k) {
      if (b[k].x1 > cur) out.push_back({cur, b[k].x1});
      cur = std::max(cur, b[k].x2);
      if (cur >= end) break;
    }
    if (cur < end) out.push_back({cur, end});
  }
}

// Grows geometrically, so that a region grown one rectangle at a time is not copied every time.
template <class Items>
void reserveDoubling(Items& items, size_t needed) {
  if (items.capacity() < needed) items.reserve(std::max(needed, 2 * items.capacity()));
}

}  // namespace

void GrRegion::init() {
  bands_ = {};
  spans_ = {};
}

void GrRegion::free() {
  bands_.clear();
  bands_.shrink_to_fit();
  spans_.clear();
  spans_.shrink_to_fit();
}

void GrRegion::assign(const GrRegion& other) {
  if (&other == this) return;
  bands_ = other.bands_;
  spans_ = other.spans_;
}

void GrRegion::setRect(const GrRect& rect) {
  bands_.clear();
  spans_.clear();
  if (rect.x1 >= rect.x2 || rect.y1 >= rect.y2) return;
  spans_.push_back({rect.x1, rect.x2});
  bands_.push_back({rect.y1, rect.y2, 0, 1});
}

void GrRegion::unite(const GrRegion& other) { combine(other, Op::Unite); }
void GrRegion::subtract(const GrRegion& other) { combine(other, Op::Subtract); }
void GrRegion::intersect(const GrRegion& other) { combine(other, Op::Intersect); }

void GrRegion::uniteRect(const GrRect& rect) {
  // Regions built a rectangle at a time start empty.
  if (!hasArea()) return setRect(rect);
  scratchRegion.setRect(rect);
  unite(scratchRegion);
}

void GrRegion::subtractRect(const GrRect& rect) {
  scratchRegion.setRect(rect);
  subtract(scratchRegion);
}

void GrRegion::intersectRect(const GrRect& rect) {
  scratchRegion.setRect(rect);
  intersect(scratchRegion);
}

void GrRegion::combine(const GrRegion& other, Op op) {
  if (combineDirectly(other, op)) return;
  // The result is built in a per-thread scratch region whose buffers trade places with ours, so
  // repeated operations reuse their allocations.
  thread_local GrRegion out;
  out.bands_.clear();
  out.spans_.clear();
  reserveDoubling(out.bands_, bands_.size() + other.bands_.size());
  reserveDoubling(out.spans_, spans_.size() + other.spans_.size());
  if (op == Op::Intersect && (spans_.size() == 1 || other.spans_.size() == 1)) {
    // A rectangle met with a banded area needs no sweep: fills clip a rectangle to a window's
    // visible area this way, many times a repaint.
    const bool ownRect = spans_.size() == 1;
    const GrRegion& rect = ownRect ? *this : other;
    out.clipTo(ownRect ? other : *this, rect.onlyRect());
  } else if (op == Op::Subtract && spans_.size() == 1 && other.spans_.size() == 1) {
    // A rectangle cut out of a rectangle, as a clip leaves out an icon or a text box.
    out.cutRect(onlyRect(), other.onlyRect());
  } else {
    out.sweep(*this, other, op);
  }
  if (out.spans_.size() <= 1) {
    // A rectangle (or nothing) is kept in place and the scratch keeps its buffers: traded away to
    // a short-lived region, they would be freed with it and grown again by the next operation.
    bands_ = out.bands_;
    spans_ = out.spans_;
    return;
  }
  bands_.swap(out.bands_);
  spans_.swap(out.spans_);
}

bool GrRegion::combineDirectly(const GrRegion& other, Op op) {
  if (&other == this) {
    if (op == Op::Subtract) free();
    return true;
  }
  const bool disjointRows = !hasArea() || !other.hasArea() ||
                            bands_.back().bottom <= other.bands_.front().top ||
                            other.bands_.back().bottom <= bands_.front().top;
  if (disjointRows) {
    if (op == Op::Intersect) {
      bands_.clear();
      spans_.clear();
      return true;
    }
    if (op == Op::Subtract || !other.hasArea()) return true;
    if (!hasArea()) {
      assign(other);
      return true;
    }
  }

  if (spans_.size() != 1 || other.spans_.size() != 1) return false;
  const GrRect a = onlyRect();
  const GrRect b = other.onlyRect();
  // Two rectangles meet in a rectangle: clips and glyph cells mostly are single rectangles.
  if (op == Op::Intersect) {
    setRect(
        {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)});
    return true;
  }
  // Two rectangles on the same rows that meet or touch, or over the same columns, make one: the
  // cells of a row joined side by side.
  if (op == Op::Unite) {
    if (a.y1 == b.y1 && a.y2 == b.y2 && a.x1 <= b.x2 && b.x1 <= a.x2) {
      setRect({std::min(a.x1, b.x1), a.y1, std::max(a.x2, b.x2), a.y2});
      return true;
    }
    if (a.x1 == b.x1 && a.x2 == b.x2 && a.y1 <= b.y2 && b.y1 <= a.y2) {
      setRect({a.x1, std::min(a.y1, b.y1), a.x2, std::max(a.y2, b.y2)});
      return true;
    }
  }
  return false;
}

GrRect GrRegion::onlyRect() const {
  return GrRect{spans_[0].x1, bands_[0].top, spans_[0].x2, bands_[0].bottom};
}

// The rows of a above b, beside it and below it; the rows meet (a disjoint b passes as it is
// earlier), and closeBand drops an empty middle and merges the bands where b misses a's columns.
void GrRegion::cutRect(const GrRect& a, const GrRect& b) {
  const int top = std::max(a.y1, b.y1);
  const int bottom = std::min(a.y2, b.y2);
  int first = static_cast<int>(spans_.size());
  if (a.y1 < top) {
    spans_.push_back({a.x1, a.x2});
    closeBand(a.y1, top, first);
  }
  first = static_cast<int>(spans_.size());
  if (a.x1 < std::min(a.x2, b.x1)) spans_.push_back({a.x1, std::min(a.x2, b.x1)});
  if (std::max(a.x1, b.x2) < a.x2) spans_.push_back({std::max(a.x1, b.x2), a.x2});
  closeBand(top, bottom, first);
  first = static_cast<int>(spans_.size());
  if (bottom < a.y2) {
    spans_.push_back({a.x1, a.x2});
    closeBand(bottom, a.y2, first);
  }
}

void GrRegion::clipTo(const GrRegion& area, const GrRect& rect) {
  auto band = std::upper_bound(area.bands_.begin(), area.bands_.end(), rect.y1,
                               [](int value, const GrBand& b) { return value < b.bottom; });
  for (; band != area.bands_.end() && band->top < rect.y2; ++band) {
    const int first = static_cast<int>(spans_.size());
    const GrSpan* span = area.spans(*band);
    const GrSpan* end = span + band->spanCount;
    for (; span != end && span->x1 < rect.x2; ++span) {
      const int x1 = std::max(span->x1, rect.x1);
      const int x2 = std::min(span->x2, rect.x2);
      if (x1 < x2) spans_.push_back({x1, x2});
    }
    closeBand(std::max(band->top, rect.y1), std::min(band->bottom, rect.y2), first);
  }
}

// Where the sweep stands: the next band of each side and the first row still to build.
struct GrRegion::Sweep {
  int na;
  int nb;
  int ia = 0;
  int ib = 0;
  int y = INT_MIN;
};

void GrRegion::sweep(const GrRegion& a, const GrRegion& b, Op op) {
  Sweep at{a.bandCount(), b.bandCount()};
  for (;;) {
    while (at.ia < at.na && a.bands_[at.ia].bottom <= at.y) ++at.ia;
    while (at.ib < at.nb && b.bands_[at.ib].bottom <= at.y) ++at.ib;
    if (at.ia == at.na && at.ib == at.nb) break;
    if (op == Op::Intersect && (at.ia == at.na || at.ib == at.nb)) break;
    if (op == Op::Subtract && at.ia == at.na) break;
    if (copyLoneRun(a, b, op, at)) continue;
    combineRows(a, b, op, at);
  }
}

// Runs of bands that one side holds alone, with nothing of the other beside them, are copied
// whole: a union keeps both sides' runs, a difference only the first side's.
bool GrRegion::copyLoneRun(const GrRegion& a, const GrRegion& b, Op op, Sweep& at) {
  if (op != Op::Intersect && at.ia < at.na && a.bands_[at.ia].top >= at.y) {
    const int last = a.bandsAbove(at.ia, at.ib < at.nb ? b.bands_[at.ib].top : INT_MAX);
    if (last > at.ia) {
      appendBands(a, at.ia, last);
      at.y = a.bands_[last - 1].bottom;
      at.ia = last;
      return true;
    }
  }
  if (op == Op::Unite && at.ib < at.nb && b.bands_[at.ib].top >= at.y) {
    const int last = b.bandsAbove(at.ib, at.ia < at.na ? a.bands_[at.ia].top : INT_MAX);
    if (last > at.ib) {
      appendBands(b, at.ib, last);
      at.y = b.bands_[last - 1].bottom;
      at.ib = last;
      return true;
    }
  }
  return false;
}

void GrRegion::combineRows(const GrRegion& a, const GrRegion& b, Op op, Sweep& at) {
  const int nextTop = std::min(at.ia < at.na ? a.bands_[at.ia].top : INT_MAX,
                               at.ib < at.nb ? b.bands_[at.ib].top : INT_MAX);
  const int y = std::max(at.y, nextTop);
  const bool inA = at.ia < at.na && a.bands_[at.ia].top <= y;
  const bool inB = at.ib < at.nb && b.bands_[at.ib].top <= y;
  int end = INT_MAX;
  if (at.ia < at.na) end = std::min(end, inA ? a.bands_[at.ia].bottom : a.bands_[at.ia].top);
  if (at.ib < at.nb) end = std::min(end, inB ? b.bands_[at.ib].bottom : b.bands_[at.ib].top);
  at.y = end;

  const GrSpan* sa = inA ? a.spans(a.bands_[at.ia]) : nullptr;
  const int ca = inA ? a.bands_[at.ia].spanCount : 0;
  const GrSpan* sb = inB ? b.spans(b.bands_[at.ib]) : nullptr;
  const int cb = inB ? b.bands_[at.ib].spanCount : 0;
  const int first = static_cast<int>(spans_.size());
  // A band of one side alone passes through a union, and through a difference when it is ours.
  if (inA != inB && (op == Op::Unite || (op == Op::Subtract && inA))) {
    const GrSpan* only = inA ? sa : sb;
    spans_.insert(spans_.end(), only, only + (inA ? ca : cb));
    closeBand(y, end, first);
    return;
  }
  switch (op) {
    case Op::Unite:
      uniteSpans(sa, ca, sb, cb, spans_, first);
      break;
    case Op::Subtract:
      subtractSpans(sa, ca, sb, cb, spans_);
      break;
    case Op::Intersect:
      intersectSpans(sa, ca, sb, cb, spans_);
      break;
  }
  closeBand(y, end, first);
}

void GrRegion::closeBand(int top, int bottom, int first) {
  const int count = static_cast<int>(spans_.size()) - first;
  if (count == 0) return;
  if (!bands_.empty()) {
    GrBand& above = bands_.back();
    if (above.bottom == top && above.spanCount == count &&
        std::equal(spans_.begin() + above.firstSpan, spans_.begin() + above.firstSpan + count,
                   spans_.begin() + first)) {
      above.bottom = bottom;
      spans_.resize(first);
      return;
    }
  }
  bands_.push_back({top, bottom, first, count});
}

void GrRegion::appendBands(const GrRegion& from, int first, int last) {
  const GrBand& head = from.bands_[first];
  const int headSpan = static_cast<int>(spans_.size());
  spans_.insert(spans_.end(), from.spans(head), from.spans(head) + head.spanCount);
  closeBand(head.top, head.bottom, headSpan);
  if (first + 1 == last) return;
  // A region's bands hold their spans in order, one after another.
  const int begin = from.bands_[first + 1].firstSpan;
  const GrBand& tail = from.bands_[last - 1];
  const int shift = static_cast<int>(spans_.size()) - begin;
  reserveDoubling(spans_, spans_.size() + (tail.firstSpan + tail.spanCount - begin));
  spans_.insert(spans_.end(), from.spans_.begin() + begin,
                from.spans_.begin() + tail.firstSpan + tail.spanCount);
  reserveDoubling(bands_, bands_.size() + (last - first - 1));
  for (int b = first + 1; b < last; ++b) {
    const GrBand& band = from.bands_[b];
    bands_.push_back({band.top, band.bottom, band.firstSpan + shift, band.spanCount});
  }
}

int GrRegion::bandsAbove(int first, int limit) const {
  int last = first;
  const int count = bandCount();
  while (last < count && bands_[last].bottom <= limit) ++last;
  return last;
}

bool GrRegion::contains(int x, int y) const {
  const GrBand* band = bandAt(y);
  if (!band) return false;
  const GrSpan* begin = spans(*band);
  const GrSpan* end = begin + band->spanCount;
  const GrSpan* after = std::upper_bound(
      begin, end, x, [](int value, const GrSpan& span) { return value < span.x1; });
  return after != begin && x < (after - 1)->x2;
}

bool GrRegion::containsRect(const GrRect& rect) const {
  if (rect.x1 >= rect.x2 || rect.y1 >= rect.y2) return false;
  const GrBand* band = bandAt(rect.y1);
  if (!band) return false;
  const GrBand* end = bands_.data() + bands_.size();
  for (int y = rect.y1; band != end && band->top <= y; y = band->bottom, ++band) {
    // Spans are sorted and apart: only the last one starting at or left of x1 can hold the run.
    const GrSpan* begin = spans(*band);
    const GrSpan* after = std::upper_bound(begin, begin + band->spanCount, rect.x1,
                                           [](int value, const GrSpan& span) { return value < span.x1; });
    if (after == begin || (after - 1)->x2 < rect.x2) return false;
    if (band->bottom >= rect.y2) return true;
  }
  return false;
}

const GrBand* GrRegion::bandAt(int y) const {
  auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                [](int value, const GrBand& band) { return value < band.top; });
  if (after == bands_.begin()) return nullptr;
  const GrBand& band = *(after - 1);
  return y < band.bottom ? &band : nullptr;
}

void GrRegion::translate(int dx, int dy) {
  for (GrBand& band : bands_) {
    band.top += dy;
    band.bottom += dy;
  }
  for (GrSpan& span : spans_) {
    span.x1 += dx;
    span.x2 += dx;
  }
}

void GrRegion::getBounds(GrRect& bounds) const {
  bounds = {};
  if (bands_.empty()) return;
  bounds = {INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
  for (const GrBand& band : bands_) {
    bounds.x1 = std::min(bounds.x1, spans(band)[0].x1);
    bounds.x2 = std::max(bounds.x2, spans(band)[band.spanCount - 1].x2);
  }
}

void GrRegion::firstPoint(int& x, int& y) const {
  x = 0;
  y = 0;
  if (bands_.empty()) return;
  x = spans_[bands_.front().firstSpan].x1;
  y = bands_.front().top;
}

bool GrRegion::operator==(const GrRegion& other) const {
  if (bands_.size() != other.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const GrBand& a = bands_[i];
    const GrBand& b = other.bands_[i];
    if (a.top != b.top || a.bottom != b.bottom || a.spanCount != b.spanCount) return false;
    if (!std::equal(spans(a), spans(a) + a.spanCount, other.spans(b))) return false;
  }
  return true;
}
