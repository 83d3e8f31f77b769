#pragma once
// Contexts that draw into the pixel buffer of a GrImage: they draw like the screen contexts and
// convert RGBA pictures into the image's format and back. A context borrows the image's buffers
// and must be deleted before the image is released; it takes no lock.

#include <cstdint>
#include <memory>

#include "graphics/colour_policies.h"
#include "graphics/context_bases.h"
#include "graphics/generic_context.h"
#include "graphics/generic_surface.h"
#include "graphics/image.h"
#include "graphics/pixel_layouts.h"

template <class Surface, class Colors>
class GrImageContext
    : public GrGenericContext<GrGenericSurface<GrImageContextBase<Surface::bytesPerPixel>, Surface>,
                              Colors> {
  using Base =
      GrGenericContext<GrGenericSurface<GrImageContextBase<Surface::bytesPerPixel>, Surface>,
                       Colors>;

 public:
  explicit GrImageContext(const GrImage& image);
  static std::unique_ptr<GrContextI> create(const GrImage& image);

  void putRGBA(const uint8_t* rgba, int32_t step) override;
  void putRGBADithered(const uint8_t* rgba, const uint8_t* mask, int32_t step) override;
  void getRGB(uint8_t* rgb, int32_t step) override;

 private:
  // The common case of putRGBA on 4-byte pixels: records of 4 bytes into an image with colours
  // and an alpha plane.
  void putPremultiplied(const uint8_t* rgba, uint8_t* at, uint8_t* alpha, size_t count);
  size_t pixelCount() const { return size_t(this->width_) * size_t(this->height_); }
};

using GrImageContext16 = GrImageContext<GrSurface16, GrColors16>;
using GrImageContext15 = GrImageContext<GrSurface16, GrColors15>;
using GrImageContext24 = GrImageContext<GrSurface24, GrColors24>;
using GrImageContext32 = GrImageContext<GrSurface32, GrColors24>;
using GrImageContext8 = GrImageContext<GrSurface8, GrColors8>;
using GrImageContext4 = GrImageContext<GrSurface8, GrColors4>;
using GrImageContextRGBA = GrImageContext<GrSurface32, GrColorsRGB>;

extern template class GrImageContext<GrSurface16, GrColors16>;
extern template class GrImageContext<GrSurface16, GrColors15>;
extern template class GrImageContext<GrSurface24, GrColors24>;
extern template class GrImageContext<GrSurface32, GrColors24>;
extern template class GrImageContext<GrSurface8, GrColors8>;
extern template class GrImageContext<GrSurface8, GrColors4>;
extern template class GrImageContext<GrSurface32, GrColorsRGB>;
