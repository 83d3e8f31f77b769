#pragma once
// Pixel addressing of a context base's memory by a pixel layout.

#include <cstddef>
#include <cstdint>

#include "graphics/context_bases.h"

template <class Base, class Surface>
class GrGenericSurface : public Base, private Surface {
 public:
  using Base::Base;
  using Pixel = typename Surface::Pixel;
  static constexpr int bytesPerPixel = Surface::bytesPerPixel;
  static constexpr Pixel allOnesPixel = Surface::allOnes;

 protected:
  using Surface::fillRun;
  using Surface::invertRun;
  using Surface::loadPixel;
  using Surface::storePixel;

  // Pixel (x, y) in device coordinates.
  uint8_t* pixelAt(int x, int y) const {
    return this->surfaceBase() + ptrdiff_t{y} * this->surfaceLineLength() +
           ptrdiff_t{x} * bytesPerPixel;
  }
};
