#pragma once
// The leave and enter messages of a pointer that moves from one window to another: the input
// dispatcher sends them on motion. GUI thread only.

#include "toolkit/fwd.h"

// Leave to `from` and each of its ancestors below the deepest common ancestor of both windows
// (innermost first), then enter to each window from just below that ancestor down to `to`
// (outermost first). Without `from`: enter to `to` and each of its ancestors below the root
// (outermost first). The event goes with every message, its crossing code set to 0.
void fxsendcrossing(FXWindow* from, FXWindow* to, FXEvent* event);
