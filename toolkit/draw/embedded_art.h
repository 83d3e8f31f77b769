#pragma once
// A picture of ours embedded in the program at build time: the PNG file art/<name>.png of a
// toolkit folder becomes `const FXEmbeddedArt fxart_<name>` (see velmora_toolkit_art in the
// toolkit's CMakeLists.txt). The bytes are constant and live for the whole run; a user declares
// the ones it reads in its own header.

#include <cstddef>
#include <cstdint>

struct FXEmbeddedArt {
  const uint8_t* bytes;
  size_t size;
};
