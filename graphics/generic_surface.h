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
  // Rows of whole pixels in memory, so that the image operations may copy them.
  static constexpr bool packed = true;

 protected:
  using Surface::fillRun;
  using Surface::invertRun;
  using Surface::loadPixel;
  using Surface::storePixel;

  // The stores the generic operations make, by device coordinates.
  void storeAt(int x, int y, Pixel pixel) { storePixel(pixelAt(x, y), pixel); }
  void invertAt(int x, int y) {
    uint8_t* at = pixelAt(x, y);
    storePixel(at, static_cast<Pixel>(~loadPixel(at)));
  }
  void fillRunAt(int x, int y, uint32_t count, Pixel pixel) {
    fillRun(pixelAt(x, y), count, pixel);
  }
  void invertRunAt(int x, int y, uint32_t count) { invertRun(pixelAt(x, y), count); }

  // Pixel (x, y) in device coordinates.
  uint8_t* pixelAt(int x, int y) const {
    return this->surfaceBase() + ptrdiff_t{y} * this->surfaceLineLength() +
           ptrdiff_t{x} * bytesPerPixel;
  }
};
