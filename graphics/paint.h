#pragma once
// The paint bracket around every drawing operation on the screen. The count starts raised, so
// that until the mouse reader starts paints neither lock the screen nor touch the pointer.
// GUI thread only.

#include "graphics/region.h"

void GrBeginPaint(const GrRegion& region);
void GrEndPaint();
// The current paint count: 1 with no paint open and no mouse running.
int GrPaintCount();
// Test seam: called with the region of every paint that begins; null stops it.
using GrPaintObserver = void (*)(const GrRegion& region);
void GrObservePaints(GrPaintObserver observer);
