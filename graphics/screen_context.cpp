#include "graphics/screen_context.h"

template class GrScreenContext<GrSurface8, GrColors8>;
template class GrScreenContext<GrSurface16, GrColors15>;
template class GrScreenContext<GrSurface16, GrColors16>;
template class GrScreenContext<GrSurface24, GrColors24>;
template class GrScreenContext<GrSurface32, GrColors24>;
