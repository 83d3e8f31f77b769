#include "graphics/context.h"

void GrContext::fillColourRects(const GrColourRect* rects, uint32_t count) {
  GrRegion region;
  for (uint32_t i = 0; i < count; ++i) {
    setForeground(rects[i].colour);
    const GrRect& rect = rects[i].rect;
    if (rect.x1 >= rect.x2 || rect.y1 >= rect.y2) continue;
    region.setRect(rect);
    fillRegion(region);
  }
}
