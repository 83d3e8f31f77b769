#include "toolkit/draw/area_filter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

FXAreaFilter::FXAreaFilter(uint32_t sourceLength, uint32_t destinationLength, Pass pass)
    : sourceLength(sourceLength),
      destinationLength(destinationLength),
      divisor(sourceLength / std::gcd(sourceLength, destinationLength)),
      reciprocal(1.0f / float(divisor)),
      exactReciprocal(divisor <= 4096) {
  buildSpans();
  findShortDivision();
  // The narrowest table that serves; pairs of weights serve every pass the others do not.
  if (pass == Pass::Rows)
    buildQuads();
  else
    buildRepeatedWeights();
  if (quads.empty() && repeatedWeights.empty()) buildPairs(pass);
}

// Walks both lengths in parts: `partsIn` are left in the current source pixel, `partsOwed` still
// owed to the current destination pixel.
void FXAreaFilter::buildSpans() {
  const uint32_t common = sourceLength / divisor;
  spans.reserve(destinationLength);
  weights.reserve(size_t(sourceLength) + destinationLength);
  uint32_t partsIn = destinationLength;
  uint32_t partsOwed = sourceLength;
  uint32_t from = 0;
  Span span{};
  while (spans.size() < destinationLength) {
    const uint32_t taken = std::min(partsIn, partsOwed);
    if (taken != 0) {
      if (span.count++ == 0) span.start = from;
      weights.push_back(taken / common);
    }
    if (partsIn < partsOwed) {
      partsOwed -= partsIn;
      ++from;
      partsIn = destinationLength;
    } else {
      spans.push_back(span);
      span = Span{};
      span.weightIndex = uint32_t(weights.size());
      partsIn -= partsOwed;
      partsOwed = sourceLength;
    }
  }
  uint32_t widestCount = 0;
  for (const Span& span : spans) widestCount = std::max(widestCount, span.count);
  widestPairs = (widestCount + 1) / 2;
}

void FXAreaFilter::buildPairs(Pass pass) {
  const uint32_t common = sourceLength / divisor;
  const uint32_t largestWeight = std::min(sourceLength, destinationLength) / common;
  pairsUsable = exactReciprocal && largestWeight <= 32767 && 2 * widestPairs <= sourceLength;
  if (!pairsUsable) return;
  for (Span& span : spans) {
    span.pairCount = pass == Pass::Rows ? widestPairs : (span.count + 1) / 2;
    span.pairStart = std::min(span.start, sourceLength - 2 * span.pairCount);
    span.pairIndex = uint32_t(pairs.size());
    const uint32_t skipped = span.start - span.pairStart;
    // The weight of the pair's n-th source pixel, zero outside the span.
    auto weightAt = [&](uint32_t n) -> int16_t {
      if (n < skipped || n - skipped >= span.count) return 0;
      return int16_t(weights[span.weightIndex + n - skipped]);
    };
    for (uint32_t pair = 0; pair < span.pairCount; ++pair) {
      WeightLanes both{};
      for (int lane = 0; lane < 8; lane += 2) {
        both.lanes[lane] = weightAt(2 * pair);
        both.lanes[lane + 1] = weightAt(2 * pair + 1);
      }
      pairs.push_back(both);
    }
  }
}

// Sums below 32768 leave 32-bit lanes as 16-bit ones; a multiplier for each shift is tried
// against every sum up to 255 * divisor.
void FXAreaFilter::findShortDivision() {
  if (divisor > 128) return;
  const uint32_t largestSum = 255 * divisor;
  for (int shift = 0; shift < 8; ++shift) {
    const uint32_t multiplier = ((uint32_t(1) << (16 + shift)) + divisor - 1) / divisor;
    if (multiplier > 0xffff) break;
    bool exact = true;
    for (uint32_t sum = 0; sum <= largestSum && exact; ++sum)
      exact = ((sum * multiplier) >> (16 + shift)) == sum / divisor;
    if (exact) {
      shortMultiplier = uint16_t(multiplier);
      shortShift = shift;
      return;
    }
  }
}

void FXAreaFilter::buildQuads() {
  if (shortShift < 0 || widestPairs > 2 || sourceLength < 4) return;
  quads.reserve(2 * spans.size());
  quadOffsets.reserve(spans.size());
  for (const Span& span : spans) {
    const uint32_t quadStart = std::min(span.start, sourceLength - 4);
    quadOffsets.push_back(4 * quadStart);
    const uint32_t skipped = span.start - quadStart;
    int16_t four[4] = {};
    for (uint32_t tap = 0; tap < span.count; ++tap)
      four[skipped + tap] = int16_t(weights[span.weightIndex + tap]);
    for (int half = 0; half < 2; ++half) {
      WeightLanes repeated{};
      for (int lane = 0; lane < 8; ++lane) repeated.lanes[lane] = four[2 * half + lane / 4];
      quads.push_back(repeated);
    }
  }
}

void FXAreaFilter::buildRepeatedWeights() {
  if (shortShift < 0) return;
  repeatedWeights.reserve(weights.size());
  for (const uint32_t weight : weights) {
    WeightLanes repeated{};
    std::fill(std::begin(repeated.lanes), std::end(repeated.lanes), int16_t(weight));
    repeatedWeights.push_back(repeated);
  }
}

uint8_t FXAreaFilter::average(uint32_t sum) const {
  if (exactReciprocal) return uint8_t((float(sum) + 0.5f) * reciprocal);
  return uint8_t(sum / divisor);
}

void FXAreaFilter::rowsOneByOne(const uint8_t* source, uint8_t* destination, uint32_t rows,
                                uint32_t channels) const {
  for (uint32_t row = 0; row < rows; ++row) {
    const uint8_t* from = source + size_t(row) * sourceLength * channels;
    uint8_t* to = destination + size_t(row) * destinationLength * channels;
    for (const Span& span : spans) {
      uint32_t sums[4] = {};
      const uint8_t* pixel = from + size_t(span.start) * channels;
      for (uint32_t tap = 0; tap < span.count; ++tap, pixel += channels) {
        const uint32_t weight = weights[span.weightIndex + tap];
        for (uint32_t channel = 0; channel < channels; ++channel)
          sums[channel] += weight * pixel[channel];
      }
      for (uint32_t channel = 0; channel < channels; ++channel) *to++ = average(sums[channel]);
    }
  }
}

// A whole run of bytes at a time, so that memory is read in order.
void FXAreaFilter::columnsOneByOne(const Band& band, size_t fromByte) const {
  std::vector<uint32_t> sums(band.rowBytes - fromByte);
  for (uint32_t y = band.first; y < band.end; ++y) {
    const Span& span = spans[y];
    std::fill(sums.begin(), sums.end(), 0u);
    for (uint32_t tap = 0; tap < span.count; ++tap) {
      const uint8_t* from =
          band.source + size_t(span.start + tap - band.heldFrom) * band.rowBytes + fromByte;
      const uint32_t weight = weights[span.weightIndex + tap];
      for (size_t i = 0; i < sums.size(); ++i) sums[i] += weight * from[i];
    }
    uint8_t* to = band.destination + size_t(y) * band.rowBytes + fromByte;
    // The test stays outside the loop, so that the loop runs on whole vectors.
    if (exactReciprocal) {
      for (size_t i = 0; i < sums.size(); ++i)
        to[i] = uint8_t((float(sums[i]) + 0.5f) * reciprocal);
    } else {
      for (size_t i = 0; i < sums.size(); ++i) to[i] = uint8_t(sums[i] / divisor);
    }
  }
}

void FXAreaFilter::sourceRows(uint32_t destinationFirst, uint32_t destinationEnd, uint32_t& first,
                              uint32_t& end) const {
  first = sourceLength;
  end = 0;
  for (uint32_t y = destinationFirst; y < destinationEnd; ++y) {
    const Span& span = spans[y];
    first = std::min(first, span.start);
    end = std::max(end, span.start + span.count);
    if (pairsUsable) {
      first = std::min(first, span.pairStart);
      end = std::max(end, span.pairStart + 2 * span.pairCount);
    }
  }
}

#if defined(__SSE2__)

namespace {

inline __m128i load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }

// Sixteen sums (four lanes of a, then b, c, d) to their sixteen truncated averages as bytes, as
// `average` computes them.
struct FloatDivide {
  explicit FloatDivide(float reciprocal) : reciprocal(_mm_set1_ps(reciprocal)) {}
  __m128i quarter(__m128i sums) const {
    const __m128 half = _mm_set1_ps(0.5f);
    return _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(sums), half), reciprocal));
  }
  __m128i bytes(__m128i a, __m128i b, __m128i c, __m128i d) const {
    return _mm_packus_epi16(_mm_packs_epi32(quarter(a), quarter(b)),
                            _mm_packs_epi32(quarter(c), quarter(d)));
  }
  __m128 reciprocal;
};

// The same where every sum is below 32768 and a 16-bit multiplier divides exactly.
struct ShortDivide {
  ShortDivide(uint16_t multiplier, int shift)
      : multiplier(_mm_set1_epi16(int16_t(multiplier))), shift(_mm_cvtsi32_si128(shift)) {}
  // Eight 16-bit sums to their averages.
  __m128i shorts(__m128i sums) const {
    return _mm_srl_epi16(_mm_mulhi_epu16(sums, multiplier), shift);
  }
  __m128i half(__m128i a, __m128i b) const { return shorts(_mm_packs_epi32(a, b)); }
  __m128i bytes(__m128i a, __m128i b, __m128i c, __m128i d) const {
    return _mm_packus_epi16(half(a, b), half(c, d));
  }
  __m128i multiplier;
  __m128i shift;
};

// Two neighbouring 4-byte pixels with their channels interleaved as 16-bit values (r0 r1 g0 g1
// b0 b1 a0 a1), to meet a pair of weights (w0 w1 w0 w1 ...).
inline __m128i pixelPair(const uint8_t* pixel) {
  const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel));
  return _mm_unpacklo_epi8(_mm_unpacklo_epi8(two, _mm_srli_si128(two, 4)), _mm_setzero_si128());
}

// The weighted sums of one destination pixel's four channels from `Pairs` pairs of source
// pixels; two pairs come from one 16-byte load.
template <uint32_t Pairs>
inline __m128i pixelSums(const uint8_t* pixel, const __m128i* weights) {
  if constexpr (Pairs == 2) {
    const __m128i zero = _mm_setzero_si128();
    // p0 p2 p1 p3, then p0 beside p1 and p2 beside p3.
    const __m128i four = _mm_shuffle_epi32(load(pixel), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i interleaved = _mm_unpacklo_epi8(four, _mm_srli_si128(four, 8));
    return _mm_add_epi32(
        _mm_madd_epi16(_mm_unpacklo_epi8(interleaved, zero), _mm_load_si128(weights)),
        _mm_madd_epi16(_mm_unpackhi_epi8(interleaved, zero), _mm_load_si128(weights + 1)));
  } else {
    __m128i sums = _mm_setzero_si128();
    for (uint32_t pair = 0; pair < Pairs; ++pair)
      sums = _mm_add_epi32(
          sums, _mm_madd_epi16(pixelPair(pixel + 8 * pair), _mm_load_si128(weights + pair)));
    return sums;
  }
}

}  // namespace

template <class Divide>
void FXAreaFilter::rowsOfFourSse2(const uint8_t* source, uint8_t* destination, uint32_t rows,
                                  const Divide& divide) const {
  switch (widestPairs) {
    case 1:
      return rowsOfFourSse2<1>(source, destination, rows, divide);
    case 2:
      return rowsOfFourSse2<2>(source, destination, rows, divide);
    case 3:
      return rowsOfFourSse2<3>(source, destination, rows, divide);
    case 4:
      return rowsOfFourSse2<4>(source, destination, rows, divide);
    default:
      return rowsOfFourSse2<0>(source, destination, rows, divide);
  }
}

// Pairs = 0: as many as the spans have, counted at run time.
template <uint32_t Pairs, class Divide>
void FXAreaFilter::rowsOfFourSse2(const uint8_t* source, uint8_t* destination, uint32_t rows,
                                  const Divide& divide) const {
  const __m128i* const weights = reinterpret_cast<const __m128i*>(pairs.data());
  auto sumsOf = [&](const uint8_t* row, const Span& span) {
    const uint8_t* pixel = row + size_t(span.pairStart) * 4;
    if constexpr (Pairs != 0) {
      return pixelSums<Pairs>(pixel, weights + span.pairIndex);
    } else {
      __m128i sums = _mm_setzero_si128();
      for (uint32_t pair = 0; pair < span.pairCount; ++pair)
        sums = _mm_add_epi32(sums, pixelSums<1>(pixel + 8 * pair, weights + span.pairIndex + pair));
      return sums;
    }
  };
  const Span* const first = spans.data();
  const Span* const end = first + spans.size();
  for (uint32_t row = 0; row < rows; ++row) {
    const uint8_t* from = source + size_t(row) * sourceLength * 4;
    uint8_t* to = destination + size_t(row) * destinationLength * 4;
    const Span* span = first;
    for (; end - span >= 4; span += 4, to += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                       divide.bytes(sumsOf(from, span[0]), sumsOf(from, span[1]),
                                    sumsOf(from, span[2]), sumsOf(from, span[3])));
    }
    for (; span != end; ++span, to += 4) {
      const __m128i sums = sumsOf(from, *span);
      const int32_t pixel = _mm_cvtsi128_si32(divide.bytes(sums, sums, sums, sums));
      std::memcpy(to, &pixel, 4);
    }
  }
}

// Sums stay below 32768, so products and sums fit 16-bit lanes, two pixels a register.
void FXAreaFilter::rowsOfFourShortSse2(const uint8_t* source, uint8_t* destination,
                                       uint32_t rows) const {
  const __m128i zero = _mm_setzero_si128();
  const __m128i* const weights = reinterpret_cast<const __m128i*>(quads.data());
  const ShortDivide divide(shortMultiplier, shortShift);
  const uint32_t* const offsets = quadOffsets.data();
  // Half the sums of a destination pixel in each half (p0 w0 + p2 w2, p1 w1 + p3 w3), in two
  // rows that share the destination pixel's offset and weights.
  auto halvesOf = [&](const uint8_t* upper, const uint8_t* lower, size_t index, __m128i& top,
                      __m128i& bottom) {
    const __m128i left = _mm_load_si128(weights + 2 * index);
    const __m128i right = _mm_load_si128(weights + 2 * index + 1);
    const __m128i one = load(upper + offsets[index]);
    const __m128i two = load(lower + offsets[index]);
    top = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(one, zero), left),
                        _mm_mullo_epi16(_mm_unpackhi_epi8(one, zero), right));
    bottom = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(two, zero), left),
                           _mm_mullo_epi16(_mm_unpackhi_epi8(two, zero), right));
  };
  // The sums of two destination pixels side by side.
  auto folded = [](__m128i a, __m128i b) {
    return _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
  };
  const size_t count = quadOffsets.size();
  const size_t sourceRowBytes = size_t(sourceLength) * 4;
  const size_t rowBytes = size_t(destinationLength) * 4;
  for (uint32_t row = 0; row < rows; row += 2) {
    const uint8_t* upper = source + size_t(row) * sourceRowBytes;
    // An odd last row is filtered twice.
    const uint8_t* lower = row + 1 < rows ? upper + sourceRowBytes : upper;
    uint8_t* to = destination + size_t(row) * rowBytes;
    uint8_t* below = row + 1 < rows ? to + rowBytes : to;
    size_t index = 0;
    for (; index + 4 <= count; index += 4, to += 16, below += 16) {
      __m128i a, b, c, d, e, f, g, h;
      halvesOf(upper, lower, index, a, e);
      halvesOf(upper, lower, index + 1, b, f);
      halvesOf(upper, lower, index + 2, c, g);
      halvesOf(upper, lower, index + 3, d, h);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                       _mm_packus_epi16(divide.shorts(folded(a, b)), divide.shorts(folded(c, d))));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(below),
                       _mm_packus_epi16(divide.shorts(folded(e, f)), divide.shorts(folded(g, h))));
    }
    for (; index < count; ++index, to += 4, below += 4) {
      __m128i a, b;
      halvesOf(upper, lower, index, a, b);
      const __m128i both = _mm_packus_epi16(divide.shorts(folded(a, b)), zero);
      const int32_t first = _mm_cvtsi128_si32(both);
      const int32_t second = _mm_cvtsi128_si32(_mm_srli_si128(both, 4));
      std::memcpy(to, &first, 4);
      std::memcpy(below, &second, 4);
    }
  }
}

// Sums stay below 32768: every source row's bytes meet their weight in 16-bit lanes.
size_t FXAreaFilter::columnsShortSse2(const Band& band) const {
  const __m128i zero = _mm_setzero_si128();
  const __m128i* const repeated = reinterpret_cast<const __m128i*>(repeatedWeights.data());
  const ShortDivide divide(shortMultiplier, shortShift);
  const size_t rowBytes = band.rowBytes;
  const size_t whole = rowBytes & ~size_t(15);
  for (uint32_t y = band.first; y < band.end; ++y) {
    const Span& span = spans[y];
    const uint8_t* top = band.source + size_t(span.start - band.heldFrom) * rowBytes;
    const __m128i* weight = repeated + span.weightIndex;
    uint8_t* to = band.destination + size_t(y) * rowBytes;
    for (size_t i = 0; i < whole; i += 16) {
      __m128i low = zero, high = zero;
      const uint8_t* row = top + i;
      for (uint32_t tap = 0; tap < span.count; ++tap, row += rowBytes) {
        const __m128i bytes = load(row);
        low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), weight[tap]));
        high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), weight[tap]));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                       _mm_packus_epi16(divide.shorts(low), divide.shorts(high)));
    }
  }
  return whole;
}

size_t FXAreaFilter::columnsOfPairsSse2(const Band& band) const {
  const __m128i zero = _mm_setzero_si128();
  const FloatDivide divide(reciprocal);
  const size_t rowBytes = band.rowBytes;
  const size_t whole = rowBytes & ~size_t(15);
  for (uint32_t y = band.first; y < band.end; ++y) {
    const Span& span = spans[y];
    const uint8_t* top = band.source + size_t(span.pairStart - band.heldFrom) * rowBytes;
    uint8_t* to = band.destination + size_t(y) * rowBytes;
    for (size_t i = 0; i < whole; i += 16) {
      // Two rows at a time, byte beside byte, to meet their weights.
      __m128i sums[4] = {zero, zero, zero, zero};
      const uint8_t* row = top + i;
      for (uint32_t pair = 0; pair < span.pairCount; ++pair, row += 2 * rowBytes) {
        const __m128i weight = load(&pairs[span.pairIndex + pair]);
        const __m128i upper = load(row);
        const __m128i lower = load(row + rowBytes);
        const __m128i low = _mm_unpacklo_epi8(upper, lower);
        const __m128i high = _mm_unpackhi_epi8(upper, lower);
        sums[0] = _mm_add_epi32(sums[0], _mm_madd_epi16(_mm_unpacklo_epi8(low, zero), weight));
        sums[1] = _mm_add_epi32(sums[1], _mm_madd_epi16(_mm_unpackhi_epi8(low, zero), weight));
        sums[2] = _mm_add_epi32(sums[2], _mm_madd_epi16(_mm_unpacklo_epi8(high, zero), weight));
        sums[3] = _mm_add_epi32(sums[3], _mm_madd_epi16(_mm_unpackhi_epi8(high, zero), weight));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                       divide.bytes(sums[0], sums[1], sums[2], sums[3]));
    }
  }
  return whole;
}

#endif

void FXAreaFilter::filterRows(const uint8_t* source, uint8_t* destination, uint32_t rows,
                              uint32_t channels) const {
#if defined(__SSE2__)
  if (channels == 4 && !quads.empty()) {
    rowsOfFourShortSse2(source, destination, rows);
    return;
  }
  if (channels == 4 && pairsUsable) {
    if (shortShift >= 0)
      rowsOfFourSse2(source, destination, rows, ShortDivide(shortMultiplier, shortShift));
    else
      rowsOfFourSse2(source, destination, rows, FloatDivide(reciprocal));
    return;
  }
#endif
  rowsOneByOne(source, destination, rows, channels);
}

void FXAreaFilter::filterColumns(const Band& band) const {
  size_t done = 0;
#if defined(__SSE2__)
  if (!repeatedWeights.empty())
    done = columnsShortSse2(band);
  else if (pairsUsable)
    done = columnsOfPairsSse2(band);
#endif
  if (done < band.rowBytes) columnsOneByOne(band, done);
}

// Both passes a band of destination rows at a time, so that the rows between them stay in the
// cache: a band reads about 64 KiB of filtered rows, and the rows it shares with the next band
// are kept rather than filtered again.
void fxAreaScale(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* destination,
                 uint32_t newWidth, uint32_t newHeight, uint32_t channels) {
  const size_t sourceRowBytes = size_t(width) * channels;
  const size_t rowBytes = size_t(newWidth) * channels;
  if (newHeight == height) {
    if (newWidth == width)
      std::memcpy(destination, source, rowBytes * height);
    else
      FXAreaFilter(width, newWidth, FXAreaFilter::Pass::Rows)
          .filterRows(source, destination, height, channels);
    return;
  }
  const FXAreaFilter down(height, newHeight, FXAreaFilter::Pass::Columns);
  if (newWidth == width) {
    down.filterColumns({source, 0, destination, rowBytes, 0, newHeight});
    return;
  }
  const FXAreaFilter across(width, newWidth, FXAreaFilter::Pass::Rows);
  const size_t sourceRowsPerRow = height / newHeight + 1;
  const uint32_t bandRows =
      uint32_t(std::clamp<size_t>(65536 / (rowBytes * sourceRowsPerRow), 1, newHeight));
  size_t heldMost = 0;
  for (uint32_t y = 0; y < newHeight; y += bandRows) {
    uint32_t first = 0, end = 0;
    down.sourceRows(y, std::min(newHeight, y + bandRows), first, end);
    heldMost = std::max<size_t>(heldMost, end - first);
  }
  std::vector<uint8_t> held(heldMost * rowBytes);
  uint32_t heldFrom = 0, heldEnd = 0;
  for (uint32_t y = 0; y < newHeight; y += bandRows) {
    const uint32_t bandEnd = std::min(newHeight, y + bandRows);
    uint32_t first = 0, end = 0;
    down.sourceRows(y, bandEnd, first, end);
    uint32_t kept = 0;
    if (first >= heldFrom && first < heldEnd) {
      kept = std::min(end, heldEnd) - first;
      std::memmove(held.data(), held.data() + size_t(first - heldFrom) * rowBytes,
                   size_t(kept) * rowBytes);
    }
    across.filterRows(source + size_t(first + kept) * sourceRowBytes,
                      held.data() + size_t(kept) * rowBytes, end - first - kept, channels);
    heldFrom = first;
    heldEnd = end;
    down.filterColumns({held.data(), heldFrom, destination, rowBytes, y, bandEnd});
  }
}
