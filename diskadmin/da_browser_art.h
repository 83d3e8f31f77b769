#pragma once
// The disk browser's 36 pictures (art/make_da_icons.py): group n at 16, 32 and 48 pixels under
// indices 3n, 3n + 1 and 3n + 2.

#include <cstdint>

#include "toolkit/draw/embedded_art.h"

namespace diskadmin {

// index must be below 36.
const FXEmbeddedArt& browserIconArt(int32_t index);

}  // namespace diskadmin
