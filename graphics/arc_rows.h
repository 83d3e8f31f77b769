#pragma once
// A band of arc outlines, the same box moved down one row at a time (a pie's rim), drawn in one
// pass by the contexts that can and outline by outline by any other.

#include <cstdint>

#include "graphics/context.h"

// What the contexts that draw the band in one pass add.
class GrArcRowsDrawer {
 public:
  virtual void drawArcRows(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1,
                           int32_t angle2, int32_t rows) = 0;

 protected:
  ~GrArcRowsDrawer() = default;
};

// The outlines of drawArc for the boxes at y, y + 1, ..., y + rows - 1, as those calls in turn
// would draw them.
inline void GrDrawArcRows(GrContext& context, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t angle1, int32_t angle2, int32_t rows) {
  if (auto* drawer = dynamic_cast<GrArcRowsDrawer*>(&context)) {
    return drawer->drawArcRows(x, y, w, h, angle1, angle2, rows);
  }
  for (int32_t k = 0; k < rows; ++k) {
    context.drawArc(x, static_cast<int32_t>(int64_t{y} + k), w, h, angle1, angle2);
  }
}
