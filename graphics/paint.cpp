#include "graphics/paint.h"

#include "graphics/screen.h"

namespace {

int paintCount = 1;
GrPaintObserver observer = nullptr;

}  // namespace

void GrBeginPaint(const GrRegion& region) {
  if (observer) observer(region);
  if (paintCount++ == 0) grScreen.screenMutex.lock();
}

void GrEndPaint() {
  if (--paintCount == 0) grScreen.screenMutex.unlock();
}

int GrPaintCount() { return paintCount; }

void GrObservePaints(GrPaintObserver callback) { observer = callback; }
