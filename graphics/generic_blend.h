#pragma once
// The span blender; included by generic_context.h.

#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define GR_BLEND_AVX2 1
#endif

#include "graphics/colour_policies.h"

namespace GrBlend {

template <class Colors>
concept TruncatingColors = requires {
  Colors::greenBits;
};

// The 15- and 16-bit formats, whose quantisation only truncates, take a row blender of their own
// where SSE2 is at hand.
#if defined(__SSE2__) && defined(__x86_64__)
template <class S, class Colors>
constexpr bool truncatedRows = S::bytesPerPixel == 2 && TruncatingColors<Colors>;
#else
template <class S, class Colors>
constexpr bool truncatedRows = false;
#endif

}  // namespace GrBlend

namespace GrBlend {

#if defined(__SSE2__)
// Swaps the first and third byte of each 32-bit lane whose fourth byte is clear.
inline __m128i exchangeRedBlue(__m128i pixels) {
  const __m128i byteMask = _mm_set1_epi32(0xFF);
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(pixels, 16), byteMask),
                                   _mm_and_si128(pixels, _mm_set1_epi32(0xFF00))),
                      _mm_slli_epi32(_mm_and_si128(pixels, byteMask), 16));
}
#endif

// Image colours at full uniform alpha over n 4-byte pixels: each pixel takes the colour as it is,
// in the layout's channel order with the fourth byte cleared, as blendRows stores it.
template <class Colors>
inline void copyOpaqueRow(uint8_t* at, const uint8_t* colours, int n) {
  int i = 0;
#if defined(__SSE2__)
  constexpr bool same = std::is_same_v<Colors, GrColorsRGB>;
  if constexpr (same || std::is_same_v<Colors, GrColors24>) {
    const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
      __m128i four = _mm_and_si128(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i * 4)), colourMask);
      if constexpr (!same) four = exchangeRedBlue(four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i * 4), four);
    }
  }
#endif
  for (; i < n; ++i)
    GrStore::put32(at + i * 4, Colors::pack(GrStore::get32(colours + i * 4) & 0xFFFFFF));
}

// Premultiplied colours with an alpha plane over a background pixel; defined with the
// premultiplied blend it builds on.
template <class Colors>
void blendOverBackgroundRow(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int n,
                            uint32_t backgroundPixel);

// The foreground pixel at alpha a over n 4-byte pixels of a layout whose pixel holds the three
// channels as bytes: each channel source x a / 256 + under x (255 - a) / 256, as blendRows gives
// it. The two terms never pass 255 together, so the channels are worked on in the pixel's own
// order, two of them a multiply; the fourth byte is cleared as the layouts' pack clears it.
inline void blendUniformRow(uint8_t* at, int n, uint32_t foreground, uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    GrStore::fillWords(at, static_cast<uint32_t>(n), foreground & 0xFFFFFF);
    return;
  }
  const uint32_t source = ((((foreground & 0xFF00FF) * a) >> 8) & 0xFF00FF) |
                          ((((foreground & 0x00FF00) * a) >> 8) & 0x00FF00);
  const uint32_t keep = 255 - a;
  for (int i = 0; i < n; ++i, at += 4) {
    const uint32_t under = GrStore::get32(at);
    GrStore::put32(at, source + ((((under & 0xFF00FF) * keep) >> 8) & 0xFF00FF) +
                           ((((under & 0x00FF00) * keep) >> 8) & 0x00FF00));
  }
}

// The span blender pixel by pixel, for every format: `under(i, row)` gives the colour under
// pixel i of a row, `store(i, row, pixel)` stores a pixel value; with `errors` the colours are
// diffused through the policy's quantisation.
template <class Colors, class Under, class Store>
void blendRows(int n, int rows, const GrImage* image, int sx, int sy, GrBlendFlags flags,
               uint32_t foreground, uint32_t background, uint32_t backgroundPixel, int32_t* errors,
               int stride, Under under, Store store) {
  const uint8_t* colours = image ? image->pixels : nullptr;
  const uint8_t* alphaPlane = image && !flags.uniformAlpha ? image->alpha : nullptr;
  for (int row = 0; row < rows; ++row) {
    const ptrdiff_t source = image ? ptrdiff_t{sy + row} * image->width + sx : 0;
    int carried[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
      const int a = flags.uniformAlpha ? flags.alpha : alphaPlane ? alphaPlane[source + i] : 255;
      if (a == 0) {
        if (!flags.overDestination) store(i, row, backgroundPixel);
        continue;
      }
      const uint32_t colour = colours ? GrStore::get32(colours + (source + i) * 4) : foreground;
      int channel[3];
      for (int c = 0; c < 3; ++c) channel[c] = (colour >> (8 * c)) & 0xFF;
      if (a != 255) {
        const uint32_t below = flags.overDestination ? under(i, row) : background;
        const bool scale = !colours || flags.uniformAlpha;
        for (int c = 0; c < 3; ++c) {
          const int src = scale ? channel[c] * a / 256 : channel[c];
          const int dst = static_cast<int>((below >> (8 * c)) & 0xFF);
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
          store(i, row, pixel);
          continue;
        }
      }
      store(i, row,
            Colors::pack(uint32_t(channel[0]) | uint32_t(channel[1]) << 8 |
                         uint32_t(channel[2]) << 16));
    }
  }
}

}  // namespace GrBlend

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
  if constexpr (S::bytesPerPixel == 4 && !Colors::dithers) {
    if (colours && alphaPlane && flags.overDestination) {
      for (int row = 0; row < rows; ++row) {
        const ptrdiff_t source = ptrdiff_t{sy + row} * image->width + sx;
        blendPremultipliedRow(this->pixelAt(x, y + row), colours + source * 4, alphaPlane + source,
                              n);
      }
      return;
    }
  }
  if constexpr (Colors::dithers) {
    if (errors && colours && alphaPlane && flags.overDestination) {
      // The truncated rows keep each pixel's three errors together, in 8 bytes.
      if constexpr (GrBlend::truncatedRows<S, Colors>) std::fill_n(errors, 2 * n, 0);
      for (int row = 0; row < rows; ++row) {
        const ptrdiff_t source = ptrdiff_t{sy + row} * image->width + sx;
        if constexpr (GrBlend::truncatedRows<S, Colors>) {
          blendTruncatedRow(this->pixelAt(x, y + row), colours + source * 4, alphaPlane + source, n,
                            errors);
        } else {
          blendDiffusedRow(this->pixelAt(x, y + row), colours + source * 4, alphaPlane + source, n,
                           errors, stride);
        }
      }
      return;
    }
  }
  if constexpr (S::bytesPerPixel == 4 && !Colors::dithers) {
    if (colours && flags.uniformAlpha && flags.alpha == 255) {
      // Nothing of the pixels under shows, so a layer is put down row by row.
      for (int row = 0; row < rows; ++row) {
        GrBlend::copyOpaqueRow<Colors>(this->pixelAt(x, y + row),
                                       colours + (ptrdiff_t{sy + row} * image->width + sx) * 4, n);
      }
      return;
    }
    if (colours && alphaPlane && !flags.overDestination) {
      // An icon over its own background colour (a list row's): every pixel the colour blended
      // over the background, each row laid down as that colour and blended over like a layer.
      for (int row = 0; row < rows; ++row) {
        const ptrdiff_t source = ptrdiff_t{sy + row} * image->width + sx;
        GrBlend::blendOverBackgroundRow<Colors>(this->pixelAt(x, y + row), colours + source * 4,
                                                alphaPlane + source, n, this->background_);
      }
      return;
    }
    if (!colours && flags.uniformAlpha && flags.overDestination) {
      // One alpha over the whole area, as shadows and tints are: the foreground row by row.
      for (int row = 0; row < rows; ++row)
        GrBlend::blendUniformRow(this->pixelAt(x, y + row), n, this->foreground_, flags.alpha);
      return;
    }
  }
  if (!colours && alphaPlane && flags.overDestination && !errors) {
    // Coverage only, as text glyphs are: the foreground through each pixel's alpha.
    for (int row = 0; row < rows; ++row) {
      blendCoverageRow(this->pixelAt(x, y + row),
                       alphaPlane + ptrdiff_t{sy + row} * image->width + sx, n, foreground);
    }
    return;
  }
  GrBlend::blendRows<Colors>(
      n, rows, image, sx, sy, flags, foreground, background, this->background_, errors, stride,
      [&](int i, int row) {
        return Colors::unpack(this->loadPixel(this->pixelAt(x + i, y + row)));
      },
      [&](int i, int row, uint32_t pixel) {
        this->storePixel(this->pixelAt(x + i, y + row), static_cast<Pixel>(pixel));
      });
}

namespace GrBlend {

// Four pixels at a time: each channel source + under x (255 - a) / 256, saturated, and the pixel
// left as it was where a is 0. `exchange` puts the source's red and blue in the target's order.
template <bool exchange>
inline int blendFour(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int n) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i all = _mm_set1_epi16(255);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t fourAlphas;
    std::memcpy(&fourAlphas, alpha + i, 4);
    // Four clear pixels stay as they are.
    if (fourAlphas == 0) continue;
    __m128i source = _mm_and_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i * 4)), colourMask);
    if constexpr (exchange) source = exchangeRedBlue(source);
    // 255 - a of each pixel, spread over its four 16-bit channel lanes.
    const __m128i alphas8 =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(fourAlphas)), zero);
    const __m128i alphas32 = _mm_unpacklo_epi16(alphas8, zero);
    const __m128i keepAll = _mm_sub_epi16(all, _mm_unpacklo_epi16(alphas8, alphas8));
    const __m128i keepLo = _mm_unpacklo_epi32(keepAll, keepAll);
    const __m128i keepHi = _mm_unpackhi_epi32(keepAll, keepAll);
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i * 4));
    const __m128i underLo =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(under, zero), keepLo), 8);
    const __m128i underHi =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(under, zero), keepHi), 8);
    const __m128i scaled = _mm_and_si128(_mm_packus_epi16(underLo, underHi), colourMask);
    const __m128i blended = _mm_adds_epu8(source, scaled);
    const __m128i untouched = _mm_cmpeq_epi32(alphas32, zero);
    const __m128i result =
        _mm_or_si128(_mm_and_si128(untouched, under), _mm_andnot_si128(untouched, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i * 4), result);
  }
  return i;
#else
  (void)at;
  (void)colours;
  (void)alpha;
  (void)n;
  return 0;
#endif
}

#if defined(GR_BLEND_AVX2)
// Eight pixels at a time where the processor has the wider registers: the same lanes and
// operations as blendFour, so the same bytes. Chosen at run time, not through clones (the
// ThreadSanitizer runtime is not up when the loader picks a clone).
template <bool exchange>
__attribute__((target("avx2"))) inline int blendEight(uint8_t* at, const uint8_t* colours,
                                                      const uint8_t* alpha, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i byteMask = _mm256_set1_epi32(0xFF);
  const __m256i all = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t eightAlphas;
    std::memcpy(&eightAlphas, alpha + i, 8);
    if (eightAlphas == 0) continue;
    __m256i source = _mm256_and_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + i * 4)), colourMask);
    if constexpr (exchange) {
      source = _mm256_or_si256(
          _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(source, 16), byteMask),
                          _mm256_and_si256(source, _mm256_set1_epi32(0xFF00))),
          _mm256_slli_epi32(_mm256_and_si256(source, byteMask), 16));
    }
    // Pixels 0-3 in the low half and 4-7 in the high one, as the byte unpacks take them.
    const __m256i alphas32 =
        _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eightAlphas)));
    const __m256i keep32 = _mm256_sub_epi32(all, alphas32);
    const __m256i keepPairs = _mm256_or_si256(keep32, _mm256_slli_epi32(keep32, 16));
    const __m256i keepLo = _mm256_unpacklo_epi32(keepPairs, keepPairs);
    const __m256i keepHi = _mm256_unpackhi_epi32(keepPairs, keepPairs);
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i * 4));
    const __m256i underLo =
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(under, zero), keepLo), 8);
    const __m256i underHi =
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(under, zero), keepHi), 8);
    const __m256i scaled = _mm256_and_si256(_mm256_packus_epi16(underLo, underHi), colourMask);
    const __m256i blended = _mm256_adds_epu8(source, scaled);
    const __m256i untouched = _mm256_cmpeq_epi32(alphas32, zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + i * 4),
                        _mm256_blendv_epi8(blended, under, untouched));
  }
  return i;
}

inline bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// The pixels [from, n) one at a time, as the wider steps blend them.
template <class Colors>
void blendPremultipliedPixels(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int from,
                              int n) {
  for (int i = from; i < n; ++i) {
    const uint32_t a = alpha[i];
    // The colour in this pixel's channel order, without the fourth byte.
    const uint32_t source = Colors::pack(GrStore::get32(colours + i * 4) & 0xFFFFFF) & 0xFFFFFF;
    const uint32_t keep = 255 - a;
    const uint32_t under = GrStore::get32(at + i * 4);
    uint32_t outer = (source & 0xFF00FF) + ((((under & 0xFF00FF) * keep) >> 8) & 0xFF00FF);
    uint32_t middle = (source & 0x00FF00) + ((((under & 0x00FF00) * keep) >> 8) & 0x00FF00);
    // Channels that passed 255 (only with colours above their alpha) stay at 255.
    outer = (outer | (((outer & 0x01000100) >> 8) * 0xFF)) & 0xFF00FF;
    middle = (middle | (((middle & 0x10000) >> 8) * 0xFF)) & 0x00FF00;
    GrStore::put32(at + i * 4, a == 0 ? under : (outer | middle));
  }
}

// A premultiplied row over 4-byte pixels: eight, then four, then one at a time.
template <class Colors>
void blendPremultiplied(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int n) {
  constexpr bool exchange = !std::is_same_v<Colors, GrColorsRGB>;
  int done = 0;
#if defined(GR_BLEND_AVX2)
  if (hasAvx2()) done = blendEight<exchange>(at, colours, alpha, n);
#endif
  done += blendFour<exchange>(at + ptrdiff_t{done} * 4, colours + ptrdiff_t{done} * 4,
                              alpha + done, n - done);
  blendPremultipliedPixels<Colors>(at, colours, alpha, done, n);
}

}  // namespace GrBlend

namespace GrBlend {

// Premultiplied colours with an alpha plane over a background pixel rather than the pixels
// under: as blendRows gives it, clear pixels take the background and the others each channel
// source + background x (255 - a) / 256, which is the premultiplied blend over a row of the
// background.
template <class Colors>
void blendOverBackgroundRow(uint8_t* at, const uint8_t* colours, const uint8_t* alpha, int n,
                            uint32_t backgroundPixel) {
  GrStore::fillWords(at, static_cast<uint32_t>(n), backgroundPixel);
  blendPremultiplied<Colors>(at, colours, alpha, n);
}

}  // namespace GrBlend

template <class S, class Colors>
void GrGenericContext<S, Colors>::blendPremultipliedRow(uint8_t* at, const uint8_t* colours,
                                                        const uint8_t* alpha, int n) {
  GrBlend::blendPremultiplied<Colors>(at, colours, alpha, n);
}

template <class S, class Colors>
void GrGenericContext<S, Colors>::blendCoverageRow(uint8_t* at, const uint8_t* alpha, int n,
                                                   uint32_t foreground) {
  const Pixel solid = this->foreground_;
  for (int i = 0; i < n; ++i, at += S::bytesPerPixel) {
    const uint32_t a = alpha[i];
    if (a == 0) continue;
    if (a == 255) {
      this->storePixel(at, solid);
      continue;
    }
    const uint32_t under = Colors::unpack(this->loadPixel(at));
    uint32_t colour = 0;
    for (int c = 0; c < 24; c += 8) {
      const uint32_t source = ((foreground >> c) & 0xFF) * a / 256;
      colour |= std::min(255u, source + ((under >> c) & 0xFF) * (255 - a) / 256) << c;
    }
    this->storePixel(at, pack(colour));
  }
}

template <class S, class Colors>
void GrGenericContext<S, Colors>::blendDiffusedRow(uint8_t* at, const uint8_t* colours,
                                                   const uint8_t* alpha, int n, int32_t* errors,
                                                   int stride) {
  int32_t* const redErrors = errors;
  int32_t* const greenErrors = errors + stride;
  int32_t* const blueErrors = errors + 2 * stride;
  int carriedRed = 0, carriedGreen = 0, carriedBlue = 0;
  for (int i = 0; i < n; ++i) {
    const uint32_t a = alpha[i];
    // A clear pixel is left alone and passes no error on.
    if (a == 0) continue;
    uint8_t* const pixelAt = at + ptrdiff_t{i} * S::bytesPerPixel;
    const uint32_t colour = GrStore::get32(colours + i * 4);
    // An opaque pixel keeps nothing of the one under it: under x 0 / 256 adds nothing.
    const uint32_t keep = 255 - a;
    const uint32_t under = Colors::unpack(this->loadPixel(pixelAt));
    int red = static_cast<int>(std::min(255u, (colour & 0xFF) + (((under & 0xFF) * keep) >> 8)));
    int green = static_cast<int>(
        std::min(255u, ((colour >> 8) & 0xFF) + ((((under >> 8) & 0xFF) * keep) >> 8)));
    int blue = static_cast<int>(
        std::min(255u, ((colour >> 16) & 0xFF) + ((((under >> 16) & 0xFF) * keep) >> 8)));
    red = std::clamp(red + redErrors[i] + carriedRed, 0, 255);
    green = std::clamp(green + greenErrors[i] + carriedGreen, 0, 255);
    blue = std::clamp(blue + blueErrors[i] + carriedBlue, 0, 255);
    int represented[3];
    const uint32_t pixel = Colors::quantize(red, green, blue, represented);
    carriedRed = redErrors[i] = (red - represented[0]) / 2;
    carriedGreen = greenErrors[i] = (green - represented[1]) / 2;
    carriedBlue = blueErrors[i] = (blue - represented[2]) / 2;
    this->storePixel(pixelAt, static_cast<Pixel>(pixel));
  }
}

#if defined(__SSE2__) && defined(__x86_64__)

namespace GrBlend {

// Pixels per chunk of a truncated row: the blended channels of a chunk stay in the first cache.
constexpr int kTruncatedChunk = 64;

// For eight 16-bit pixels from `at` on: source + under x (255 - a) / 256 per channel, saturated,
// plus the error the row above left, into sums[0..8) as red, green, blue, 0 in 16-bit lanes.
template <int greenBits>
inline void blendTruncatedEight(const uint8_t* at, const uint8_t* colours, const uint8_t* alpha,
                                const uint8_t* errors, uint8_t* sums) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i byteMask = _mm_set1_epi32(0xFF);
  const __m128i all = _mm_set1_epi16(255);
  const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i under[3] = {
      _mm_and_si128(_mm_srli_epi16(pixels, greenBits + 2), _mm_set1_epi16(0xF8)),
      _mm_and_si128(_mm_srli_epi16(pixels, greenBits - 3),
                    _mm_set1_epi16(static_cast<int16_t>((0xFF << (8 - greenBits)) & 0xFF))),
      _mm_and_si128(_mm_slli_epi16(pixels, 3), _mm_set1_epi16(0xF8)),
  };
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + 16));
  const __m128i keep = _mm_sub_epi16(
      all, _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha)), zero));
  __m128i blended[3];
  for (int c = 0; c < 3; ++c) {
    const __m128i shift = _mm_cvtsi32_si128(8 * c);
    const __m128i source = _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(low, shift), byteMask),
                                           _mm_and_si128(_mm_srl_epi32(high, shift), byteMask));
    const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(under[c], keep), 8);
    blended[c] = _mm_min_epi16(_mm_add_epi16(source, kept), all);
  }
  // From one plane per channel to red, green, blue, 0 per pixel.
  const __m128i redGreen[2] = {_mm_unpacklo_epi16(blended[0], blended[1]),
                               _mm_unpackhi_epi16(blended[0], blended[1])};
  const __m128i blueZero[2] = {_mm_unpacklo_epi16(blended[2], zero),
                               _mm_unpackhi_epi16(blended[2], zero)};
  for (int half = 0; half < 2; ++half) {
    const __m128i pairs[2] = {_mm_unpacklo_epi32(redGreen[half], blueZero[half]),
                              _mm_unpackhi_epi32(redGreen[half], blueZero[half])};
    for (int pair = 0; pair < 2; ++pair) {
      const int offset = (half * 2 + pair) * 16;
      const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(errors + offset));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + offset),
                       _mm_add_epi16(pairs[pair], above));
    }
  }
}

}  // namespace GrBlend

template <class S, class Colors>
void GrGenericContext<S, Colors>::blendTruncatedRow(uint8_t* at, const uint8_t* colours,
                                                    const uint8_t* alpha, int n, int32_t* errors) {
  using GrBlend::kTruncatedChunk;
  constexpr int greenBits = Colors::greenBits;
  // Each pixel's errors and sums: red, green, blue and 0 in 16-bit lanes, 8 bytes.
  uint8_t* const errorLanes = reinterpret_cast<uint8_t*>(errors);
  alignas(16) uint8_t sums[kTruncatedChunk * 8];
  const __m128i all = _mm_set1_epi16(255);
  const __m128i kept = _mm_set_epi16(0, 0, 0, 0, 0, 3, ((1 << (8 - greenBits)) - 1) >> 1, 3);
  __m128i carried = _mm_setzero_si128();
  for (int start = 0; start < n; start += kTruncatedChunk) {
    const int count = std::min(kTruncatedChunk, n - start);
    // The blend does not depend on the diffusion, so it runs over the chunk first.
    int done = 0;
    for (; done + 8 <= count; done += 8) {
      const int k = start + done;
      GrBlend::blendTruncatedEight<greenBits>(at + ptrdiff_t{k} * 2, colours + ptrdiff_t{k} * 4,
                                              alpha + k, errorLanes + ptrdiff_t{k} * 8,
                                              sums + done * 8);
    }
    for (; done < count; ++done) {
      const int k = start + done;
      const uint32_t keep = 255 - alpha[k];
      const uint32_t colour = GrStore::get32(colours + ptrdiff_t{k} * 4);
      const uint32_t under = Colors::unpack(this->loadPixel(at + ptrdiff_t{k} * 2));
      for (int c = 0; c < 4; ++c) {
        uint16_t above;
        std::memcpy(&above, errorLanes + ptrdiff_t{k} * 8 + c * 2, 2);
        const uint32_t blended =
            c == 3 ? 0
                   : std::min(255u, ((colour >> (8 * c)) & 0xFF) +
                                        ((((under >> (8 * c)) & 0xFF) * keep) >> 8));
        const auto sum = static_cast<uint16_t>(blended + above);
        std::memcpy(sums + done * 8 + c * 2, &sum, 2);
      }
    }
    // The diffusion, pixel by pixel: the policy's quantize and pack written out for a layout of
    // red, green and blue from the top bit down, which truncate. Every error is then positive, so
    // the sums need no lower clamp and the halving is a shift.
    const uint8_t* const alphas = alpha + start;
    uint8_t* const pixels = at + ptrdiff_t{start} * 2;
    uint8_t* const rowErrors = errorLanes + ptrdiff_t{start} * 8;
    for (int i = 0; i < count; ++i) {
      if (alphas[i] == 0) continue;
      const __m128i sum = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + i * 8));
      const __m128i value = _mm_min_epi16(_mm_add_epi16(sum, carried), all);
      carried = _mm_and_si128(_mm_srli_epi16(value, 1), kept);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(rowErrors + i * 8), carried);
      const auto lanes = static_cast<uint64_t>(_mm_cvtsi128_si64(value));
      const uint32_t pixel = uint32_t(lanes >> 3) << (5 + greenBits) |
                             uint32_t((lanes >> 16) & 0xFF) >> (8 - greenBits) << 5 |
                             uint32_t((lanes >> 32) & 0xFF) >> 3;
      this->storePixel(pixels + ptrdiff_t{i} * 2, static_cast<Pixel>(pixel));
    }
  }
}

#else

template <class S, class Colors>
void GrGenericContext<S, Colors>::blendTruncatedRow(uint8_t*, const uint8_t*, const uint8_t*, int,
                                                    int32_t*) {}

#endif
