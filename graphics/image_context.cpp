#include "graphics/image_context.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/screen.h"

template <class Surface, class Colors>
GrImageContext<Surface, Colors>::GrImageContext(const GrImage& image) : Base(image) {
  if constexpr (Colors::dithers) this->allocateDiffusion();
}

template <class Surface, class Colors>
std::unique_ptr<GrContextI> GrImageContext<Surface, Colors>::create(const GrImage& image) {
  return std::make_unique<GrImageContext>(image);
}

template <class Surface, class Colors>
void GrImageContext<Surface, Colors>::putRGBA(const uint8_t* rgba, int32_t step) {
  if (!rgba) return;
  if (Colors::dithers && !(this->imageFlags_ & GrImageNoDiffusion)) {
    putRGBADithered(rgba, this->alpha_, step);
    return;
  }
  const size_t count = pixelCount();
  uint8_t* at = this->pixels_;
  if constexpr (Surface::bytesPerPixel == 4) {
    if (step == 4 && this->alpha_ && at) return putPremultiplied(rgba, at, this->alpha_, count);
  }
  for (size_t i = 0; i < count; ++i, rgba += step) {
    // Records shorter than 4 bytes carry no alpha.
    const uint32_t a = step >= 4 ? rgba[3] : 255;
    if (this->alpha_) this->alpha_[i] = static_cast<uint8_t>(a);
    if (!at) continue;
    uint32_t red = rgba[0], green = rgba[1], blue = rgba[2];
    if (this->alpha_) {
      red = red * a / 256;
      green = green * a / 256;
      blue = blue * a / 256;
    }
    this->storePixel(
        at, static_cast<typename Base::Pixel>(Colors::pack(red | green << 8 | blue << 16)));
    at += Surface::bytesPerPixel;
  }
}

namespace {

#if defined(__SSE2__)
// Each colour byte times its record's alpha / 256.
inline __m128i timesAlpha(__m128i records) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(records, zero);
  const __m128i high = _mm_unpackhi_epi8(records, zero);
  // Each pixel's alpha in its four 16-bit lanes.
  constexpr int spread = _MM_SHUFFLE(3, 3, 3, 3);
  const __m128i lowAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, spread), spread);
  const __m128i highAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, spread), spread);
  return _mm_packus_epi16(_mm_srli_epi16(_mm_mullo_epi16(low, lowAlpha), 8),
                          _mm_srli_epi16(_mm_mullo_epi16(high, highAlpha), 8));
}

// Whether all four records have alpha 255. Then c * 255 / 256 is c - 1, or 0 for c = 0: one
// saturating subtraction, which opaque pictures (most of them) take.
inline bool opaqueFour(__m128i records) {
  const __m128i filled = _mm_or_si128(records, _mm_set1_epi32(0x00FFFFFF));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(filled, _mm_set1_epi32(-1))) == 0xFFFF;
}
#endif

// Four records at a time: each colour byte times its alpha / 256, the fourth byte cleared and the
// alphas stored to their plane; `exchange` swaps red and blue into the layout's order. Answers
// how many records it did.
template <bool exchange>
size_t premultiplyFours(const uint8_t* rgba, uint8_t* at, uint8_t* alpha, size_t count) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i records = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + i * 4));
    const __m128i alphas = _mm_srli_epi32(records, 24);
    const int four = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(alphas, zero), zero));
    std::memcpy(alpha + i, &four, 4);
    __m128i colours = opaqueFour(records)
                          ? _mm_subs_epu8(records, _mm_set1_epi8(1))
                          : timesAlpha(records);
    colours = _mm_and_si128(colours, colourMask);
    if constexpr (exchange) colours = GrBlend::exchangeRedBlue(colours);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i * 4), colours);
  }
  return i;
#else
  (void)rgba;
  (void)at;
  (void)alpha;
  (void)count;
  return 0;
#endif
}

}  // namespace

template <class Surface, class Colors>
void GrImageContext<Surface, Colors>::putPremultiplied(const uint8_t* rgba, uint8_t* at,
                                                       uint8_t* alpha, size_t count) {
  const size_t done =
      premultiplyFours<!std::is_same_v<Colors, GrColorsRGB>>(rgba, at, alpha, count);
  rgba += done * 4;
  at += done * 4;
  for (size_t i = done; i < count; ++i, rgba += 4, at += 4) {
    const uint32_t a = rgba[3];
    alpha[i] = static_cast<uint8_t>(a);
    const uint32_t red = rgba[0] * a >> 8;
    const uint32_t green = rgba[1] * a >> 8;
    const uint32_t blue = rgba[2] * a >> 8;
    this->storePixel(
        at, static_cast<typename Base::Pixel>(Colors::pack(red | green << 8 | blue << 16)));
  }
}

template <class Surface, class Colors>
void GrImageContext<Surface, Colors>::putRGBADithered(const uint8_t* rgba, const uint8_t* mask,
                                                      int32_t step) {
  if constexpr (Colors::dithers) {
    if (!rgba) return;
    int32_t* errors = this->diffusionBuffer();
    const int width = this->width_;
    std::fill_n(errors, size_t(width) * 3, 0);
    size_t index = 0;
    for (int y = 0; y < this->height_; ++y) {
      int carried[3] = {0, 0, 0};
      for (int x = 0; x < width; ++x, ++index, rgba += step) {
        if (mask && mask[index] != 255) continue;
        int channel[3];
        int represented[3];
        for (int c = 0; c < 3; ++c)
          channel[c] = std::clamp(rgba[c] + errors[c * width + x] + carried[c], 0, 255);
        const uint32_t pixel = Colors::quantize(channel[0], channel[1], channel[2], represented);
        for (int c = 0; c < 3; ++c)
          carried[c] = errors[c * width + x] = (channel[c] - represented[c]) / 2;
        if (this->pixels_) {
          this->storePixel(this->pixels_ + index * Surface::bytesPerPixel,
                           static_cast<typename Base::Pixel>(pixel));
        }
      }
    }
  } else {
    (void)rgba;
    (void)mask;
    (void)step;
  }
}

template <class Surface, class Colors>
void GrImageContext<Surface, Colors>::getRGB(uint8_t* rgb, int32_t step) {
  const size_t count = pixelCount();
  if (!rgb || !this->pixels_ || count == 0) return;
  const uint8_t* at = this->pixels_;
  for (size_t i = 0; i < count; ++i, at += Surface::bytesPerPixel, rgb += step) {
    const uint32_t colour = Colors::unpack(this->loadPixel(at));
    rgb[0] = static_cast<uint8_t>(colour);
    rgb[1] = static_cast<uint8_t>(colour >> 8);
    rgb[2] = static_cast<uint8_t>(colour >> 16);
    // The last record gets only its colour bytes, so a step of 3 needs exactly 3 bytes a pixel.
    if (step >= 4 && i + 1 < count) rgb[3] = static_cast<uint8_t>(colour >> 24);
  }
}

template class GrImageContext<GrSurface16, GrColors16>;
template class GrImageContext<GrSurface16, GrColors15>;
template class GrImageContext<GrSurface24, GrColors24>;
template class GrImageContext<GrSurface32, GrColors24>;
template class GrImageContext<GrSurface8, GrColors8>;
template class GrImageContext<GrSurface8, GrColors4>;
template class GrImageContext<GrSurface32, GrColorsRGB>;

namespace {

using Factory = std::unique_ptr<GrContextI> (*)(const GrImage&);

// By depth; the layout must match the image's bytes per pixel, or its rows would be overrun.
Factory factoryForDepth(int depth, int bytesPerPixel) {
  switch (depth) {
    case 4:
      return bytesPerPixel == 1 ? &GrImageContext4::create : nullptr;
    case 8:
      return bytesPerPixel == 1 ? &GrImageContext8::create : nullptr;
    case 15:
      return bytesPerPixel == 2 ? &GrImageContext15::create : nullptr;
    case 16:
      return bytesPerPixel == 2 ? &GrImageContext16::create : nullptr;
    case 24:
      // A 24-bit image made on a 4-byte screen keeps its 4-byte rows.
      return bytesPerPixel == 3   ? &GrImageContext24::create
             : bytesPerPixel == 4 ? &GrImageContext32::create
                                  : nullptr;
    case 32:
      return bytesPerPixel == 4 ? &GrImageContext32::create : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<GrContextI> GrNewImageContext(const GrImage& image) {
  if (image.flags & GrImageRGBA) return GrImageContextRGBA::create(image);
  // The screen's factory serves images made in the screen's format.
  if (grScreen.imageContextFactory && image.depth == grScreen.depth &&
      image.bytesPerPixel == grScreen.bytesPerPixel) {
    return grScreen.imageContextFactory(image);
  }
  const Factory factory = factoryForDepth(image.depth, image.bytesPerPixel);
  return factory ? factory(image) : nullptr;
}
