#pragma once
// Lines, both end points included; included by generic_context_base.h.

#include <cstdlib>
#include <utility>

template <class S>
void GrGenericContextBase<S>::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  x1 += this->originX_;
  y1 += this->originY_;
  x2 += this->originX_;
  y2 += this->originY_;
  // From the upper point; equal rows keep the given order.
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int step = x2 > x1 ? 1 : -1;
  // Reused on this thread, as fillRegion's is: borders come as many short lines.
  thread_local GrRegion working;
  working.setRect(std::min(x1, x2), y1, std::max(x1, x2) + 1, y2 + 1);
  working.intersect(this->clip_);
  if (!working.hasArea()) return;
  const PaintScope paint(*this, working);

  const int w = std::abs(x2 - x1) + 1;
  const int h = y2 - y1 + 1;
  if (w == 1) {
    forEachSpan(working, [this](int top, int bottom, int x, int) { plotColumn(x, top, bottom); });
    return;
  }
  if (h == 1) {
    forEachSpanRow(working, [this](int y, int left, int right) { spanFill(y, left, right); });
    return;
  }
  int x = x1;
  int accumulator = 0;
  if (w < h) {
    for (int y = y1; y <= y2; ++y) {
      if (this->clip_.contains(x, y)) plot(x, y);
      accumulator += w;
      if (accumulator >= h) {
        accumulator -= h;
        x += step;
      }
    }
    return;
  }
  int y = y1;
  for (;;) {
    if (this->clip_.contains(x, y)) plot(x, y);
    if (x == x2) break;
    accumulator += h;
    x += step;
    if (accumulator >= w) {
      accumulator -= w;
      ++y;
    }
  }
}
