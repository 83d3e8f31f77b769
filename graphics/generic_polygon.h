#pragma once
// Filled convex polygons; included by generic_context_base.h.

#include <climits>

namespace GrPolygon {

// An edge from (x0, y0) to (x1, y1), stepped one row at a time: on row y0 + k it stands at
// x0 + ceil(k * (x1 - x0) / (y1 - y0)). An edge with y1 <= y0 stays at x0.
struct Edge {
  int x = 0;
  int endRow = 0;
  int quotient = 0;
  int remainder = 0;
  int error = 0;
  int rows = 1;

  void start(GrPoint from, GrPoint to, int row) { start(from.x, from.y, to.x, to.y, row); }
  void start(int fromX, int fromY, int toX, int toY, int row) {
    endRow = toY;
    rows = toY - fromY;
    x = fromX;
    quotient = remainder = error = 0;
    if (rows <= 0) return;
    const int dx = toX - fromX;
    quotient = dx >= 0 ? dx / rows : -((-dx + rows - 1) / rows);
    remainder = dx - quotient * rows;
    error = rows - 1;
    // Rows passed over by a chain that came back up are skipped at once.
    const int64_t k = row > fromY ? int64_t{row} - fromY : 0;
    const int64_t numerator = k * remainder + error;
    x = static_cast<int>(fromX + k * quotient + numerator / rows);
    error = static_cast<int>(numerator % rows);
  }
  void advance() {
    if (rows <= 0) return;
    x += quotient;
    error += remainder;
    if (error >= rows) {
      error -= rows;
      ++x;
    }
  }
};

}  // namespace GrPolygon

template <class S>
void GrGenericContextBase<S>::fillPolygon(const GrPoint* points, uint32_t count) {
  if (count < 3 || !points) return;
  const int n = static_cast<int>(std::min<uint32_t>(count, INT_MAX));
  int xmin = points[0].x, xmax = points[0].x, ymin = points[0].y, ymax = points[0].y;
  int topIndex = 0;
  for (int i = 1; i < n; ++i) {
    xmin = std::min<int>(xmin, points[i].x);
    xmax = std::max<int>(xmax, points[i].x);
    ymax = std::max<int>(ymax, points[i].y);
    if (points[i].y < ymin) {
      ymin = points[i].y;
      topIndex = i;
    }
  }
  GrRegion working;
  if (!workingRegion({xmin, ymin, xmax, ymax}, working)) return;
  const PaintScope paint(*this, working);

  // Two chains leave the top vertex: the backward one towards lower indexes, the forward one
  // towards higher ones; the polygon ends where the backward chain reaches the forward one's end.
  auto previous = [n](int i) { return i == 0 ? n - 1 : i - 1; };
  auto following = [n](int i) { return i == n - 1 ? 0 : i + 1; };
  int backEnd = previous(topIndex);
  int foreEnd = following(topIndex);
  GrPolygon::Edge back;
  GrPolygon::Edge fore;
  back.start(points[topIndex], points[backEnd], ymin);
  fore.start(points[topIndex], points[foreEnd], ymin);
  for (int y = ymin;; ++y) {
    while (y >= back.endRow) {
      if (backEnd == foreEnd) return;
      const int next = previous(backEnd);
      back.start(points[backEnd], points[next], y);
      backEnd = next;
    }
    while (y >= fore.endRow) {
      const int next = following(foreEnd);
      fore.start(points[foreEnd], points[next], y);
      foreEnd = next;
    }
    const int deviceY = y + this->originY_;
    if (deviceY >= ymax + this->originY_) return;
    spanFillThrough(working, deviceY, std::min(back.x, fore.x) + this->originX_,
                    std::max(back.x, fore.x) + this->originX_);
    back.advance();
    fore.advance();
  }
}
