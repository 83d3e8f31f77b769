#include "graphics/paint.h"

#include "graphics/cursor.h"
#include "graphics/mouse.h"
#include "graphics/pointer_state.h"
#include "graphics/screen.h"

namespace {

GrPaintObserver observer = nullptr;
// The painted part of the pointer's area; kept to spare an allocation per paint.
GrRegion pointerHit;
// The paints this thread has open, its own nested in its own.
thread_local int openPaints = 0;

void hidePointer(GrCursor& shape) {
  grPointer.shown = false;
  shape.restore(shape.drawn);
  shape.drawn = GrRect{};
}

}  // namespace

void GrBeginPaint(const GrRegion& region) {
  if (observer) observer(region);
  // Only a thread's outermost paint counts in the shared count: a locked operation per fill
  // would wait for every store before it, and the fills inside a window's paint are many.
  if (openPaints++ == 0 && grPointer.paintCount.fetch_add(1) == 0) grScreen.screenMutex.lock();
  GrCursor* shape = grPointer.current;
  if (!grPointer.shown || !shape) return;
  pointerHit.assign(region);
  pointerHit.intersectRect(shape->drawn);
  if (pointerHit.hasArea()) hidePointer(*shape);
}

void GrEndPaint() {
  // An inner paint's end changed nothing but the count: the outermost one shows the pointer.
  if (--openPaints > 0) return;
  GrCursor* shape = grPointer.current;
  if (grPointer.paintCount.load() == 1 && shape) {
    int x = 0;
    int y = 0;
    GrMousePosition(x, y);
    if (grPointer.shown && (shape->x != x || shape->y != y)) hidePointer(*shape);
    if (!grPointer.shown) {
      shape->x = x;
      shape->y = y;
      shape->overlap = GrRect{};
      shape->show();
      grPointer.shown = true;
    }
  }
  if (grPointer.paintCount.fetch_sub(1) == 1) grScreen.screenMutex.unlock();
}

int GrPaintCount() { return grPointer.paintCount.load(); }

void GrObservePaints(GrPaintObserver callback) { observer = callback; }
