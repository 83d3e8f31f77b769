#pragma once
// The paint bracket around every drawing operation on the screen: the outermost paint takes the
// screen mutex and hides the pointer when the painted region meets it; its end shows the pointer
// again at the mouse position. While the count stays raised (no mouse running) paints neither
// lock the screen nor touch the pointer. Brackets nest; GUI thread (or a holder of the GUI lock).

#include "graphics/region.h"

void GrBeginPaint(const GrRegion& region);
void GrEndPaint();
// The current paint count: 1 with no paint open and no mouse running.
int GrPaintCount();
// Test seam: called with the region of every paint that begins; null stops it.
using GrPaintObserver = void (*)(const GrRegion& region);
void GrObservePaints(GrPaintObserver observer);
