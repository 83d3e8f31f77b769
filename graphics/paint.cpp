#include "graphics/paint.h"

#include "graphics/screen.h"

namespace {

int paintCount = 1;

}  // namespace

void GrBeginPaint(const GrRegion&) {
  if (paintCount++ == 0) grScreen.screenMutex.lock();
}

void GrEndPaint() {
  if (--paintCount == 0) grScreen.screenMutex.unlock();
}

int GrPaintCount() { return paintCount; }
