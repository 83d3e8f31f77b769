#pragma once
// The span blender; included by generic_context.h.

template <class S, class Colors>
void GrGenericContext<S, Colors>::blendSpan(int x, int y, int n, int rows, const GrImage* image,
                                            int sx, int sy, GrBlendFlags flags) {
  if (n <= 0 || rows <= 0) return;
  int32_t* errors = nullptr;
  int stride = 0;
  if constexpr (Colors::dithers) {
    if (flags.diffuse && this->diffusionBuffer() && n <= this->diffusionStride()) {
      errors = this->diffusionBuffer();
      stride = this->diffusionStride();
      for (int c = 0; c < 3; ++c) std::fill_n(errors + c * stride, n, 0);
    }
  }
  const uint8_t* colours = image ? image->pixels : nullptr;
  // An RGBA image without an alpha plane is opaque.
  const uint8_t* alphaPlane = image && !flags.uniformAlpha ? image->alpha : nullptr;
  const uint32_t foreground = Colors::unpack(this->foreground_);
  const uint32_t background = Colors::unpack(this->background_);
  for (int row = 0; row < rows; ++row) {
    uint8_t* at = this->pixelAt(x, y + row);
    const ptrdiff_t source = image ? ptrdiff_t{sy + row} * image->width + sx : 0;
    int carried[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i, at += S::bytesPerPixel) {
      const int a = flags.uniformAlpha ? flags.alpha : alphaPlane ? alphaPlane[source + i] : 255;
      if (a == 0) {
        if (!flags.overDestination) this->storePixel(at, this->background_);
        continue;
      }
      const uint32_t colour = colours ? GrStore::get32(colours + (source + i) * 4) : foreground;
      int channel[3];
      for (int c = 0; c < 3; ++c) channel[c] = (colour >> (8 * c)) & 0xFF;
      if (a != 255) {
        const uint32_t under =
            flags.overDestination ? Colors::unpack(this->loadPixel(at)) : background;
        const bool scale = !colours || flags.uniformAlpha;
        for (int c = 0; c < 3; ++c) {
          const int src = scale ? channel[c] * a / 256 : channel[c];
          const int dst = static_cast<int>((under >> (8 * c)) & 0xFF);
          channel[c] = std::min(255, src + dst * (255 - a) / 256);
        }
      }
      if constexpr (Colors::dithers) {
        if (errors) {
          int represented[3];
          for (int c = 0; c < 3; ++c) {
            channel[c] = std::clamp(channel[c] + errors[c * stride + i] + carried[c], 0, 255);
          }
          const uint32_t pixel = Colors::quantize(channel[0], channel[1], channel[2], represented);
          for (int c = 0; c < 3; ++c)
            carried[c] = errors[c * stride + i] = (channel[c] - represented[c]) / 2;
          this->storePixel(at, static_cast<Pixel>(pixel));
          continue;
        }
      }
      this->storePixel(
          at, pack(uint32_t(channel[0]) | uint32_t(channel[1]) << 8 | uint32_t(channel[2]) << 16));
    }
  }
}
