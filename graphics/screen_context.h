#pragma once
// The contexts that draw straight into the mapped frame buffer, one per packed pixel format.
// They read the frame buffer's address, line length and size from grScreen at every operation,
// so a context must not outlive a mode change. Every clipped operation runs inside a paint;
// the Direct forms draw without clip, origin or paint, for the pointer code. GUI thread only.

#include <cstdint>
#include <memory>

#include "graphics/colour_policies.h"
#include "graphics/context_bases.h"
#include "graphics/generic_context.h"
#include "graphics/generic_surface.h"
#include "graphics/pixel_layouts.h"
#include "graphics/screen.h"

template <class Surface, class Colors>
class GrScreenContext
    : public GrGenericContext<GrGenericSurface<GrScreenContextBase, Surface>, Colors> {
 public:
  using GrGenericContext<GrGenericSurface<GrScreenContextBase, Surface>, Colors>::GrGenericContext;
};

using GrScreenContext8 = GrScreenContext<GrSurface8, GrColors8>;
using GrScreenContext15 = GrScreenContext<GrSurface16, GrColors15>;
using GrScreenContext16 = GrScreenContext<GrSurface16, GrColors16>;
using GrScreenContext24 = GrScreenContext<GrSurface24, GrColors24>;
using GrScreenContext32 = GrScreenContext<GrSurface32, GrColors24>;

// The screen-context factory of a screen class: a new context over the region (device
// coordinates) with its origin at the base origin, foreground 0, background all ones, copy.
template <class Context>
std::unique_ptr<GrContext> GrNewScreenContext(const GrRegion& region, int32_t originX,
                                              int32_t originY) {
  return std::make_unique<Context>(region, originX, originY);
}

extern template class GrScreenContext<GrSurface8, GrColors8>;
extern template class GrScreenContext<GrSurface16, GrColors15>;
extern template class GrScreenContext<GrSurface16, GrColors16>;
extern template class GrScreenContext<GrSurface24, GrColors24>;
extern template class GrScreenContext<GrSurface32, GrColors24>;
