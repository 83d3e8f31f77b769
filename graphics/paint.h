#pragma once
// The paint bracket around every drawing operation on the screen. The count starts raised, so
// that until the mouse reader starts paints neither lock the screen nor touch the pointer.
// GUI thread only.

#include "graphics/region.h"

void GrBeginPaint(const GrRegion& region);
void GrEndPaint();
// The current paint count: 1 with no paint open and no mouse running.
int GrPaintCount();
