#pragma once
// The area-averaging box filter of one dimension, as images resample: every source pixel is split
// into D (the destination length) parts and every destination pixel takes S (the source length)
// parts, all in integers, and each average is truncated. The parts each destination pixel takes
// are the same for every line, so they are worked out once and the lines only multiply and add.
// Built for one resample and then read only; any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

class FXAreaFilter {
 public:
  // Which pass the filter is for: along a row every destination pixel gets as many pairs of
  // weights as the widest one, so that the inner loop has a fixed length.
  enum class Pass { Rows, Columns };
  FXAreaFilter(uint32_t sourceLength, uint32_t destinationLength, Pass pass);

  // Filters `rows` rows of `channels`-byte pixels (3 or 4) along the row: the source rows are S
  // pixels long, the destination rows D.
  void filterRows(const uint8_t* source, uint8_t* destination, uint32_t rows,
                  uint32_t channels) const;
  // Destination rows [first, end) of a pass down the columns, of `rowBytes` bytes each, from
  // the source rows held in `source` from row `heldFrom` on.
  struct Band {
    const uint8_t* source;
    uint32_t heldFrom;
    uint8_t* destination;
    size_t rowBytes;
    uint32_t first;
    uint32_t end;
  };
  // Filters every byte column of a band.
  void filterColumns(const Band& band) const;
  // The source rows [first, end) that destination rows [destinationFirst, destinationEnd) read.
  void sourceRows(uint32_t destinationFirst, uint32_t destinationEnd, uint32_t& first,
                  uint32_t& end) const;

 private:
  // The source pixels one destination pixel takes: `count` of them from `start`, their weights
  // at `weights[weightIndex ...]`. The vector paths read them two at a time from `pairStart` on
  // (`start` moved back where the pairs would run past the end), with pair weights at
  // `pairs[pairIndex ...]`, zero where a pair reaches beyond the destination pixel's sources.
  struct Span {
    uint32_t start;
    uint32_t count;
    uint32_t weightIndex;
    uint32_t pairStart;
    uint32_t pairCount;
    uint32_t pairIndex;
  };
  // Eight 16-bit weights, one vector's worth.
  struct alignas(16) WeightLanes {
    int16_t lanes[8];
  };

  void buildSpans();
  void buildPairs(Pass pass);
  void findShortDivision();
  void buildQuads();
  void buildRepeatedWeights();
  // The average of a destination pixel's weighted sum, truncated.
  uint8_t average(uint32_t sum) const;
  void rowsOneByOne(const uint8_t* source, uint8_t* destination, uint32_t rows,
                    uint32_t channels) const;
  void columnsOneByOne(const Band& band, size_t fromByte) const;
#if defined(__SSE2__)
  template <class Divide>
  void rowsOfFourSse2(const uint8_t* source, uint8_t* destination, uint32_t rows,
                      const Divide& divide) const;
  template <uint32_t Pairs, class Divide>
  void rowsOfFourSse2(const uint8_t* source, uint8_t* destination, uint32_t rows,
                      const Divide& divide) const;
  void rowsOfFourShortSse2(const uint8_t* source, uint8_t* destination, uint32_t rows) const;
  // Both return the first byte of every row they did not filter.
  size_t columnsShortSse2(const Band& band) const;
  size_t columnsOfPairsSse2(const Band& band) const;
#endif

  uint32_t sourceLength;
  uint32_t destinationLength;
  // The weights and the divisor, both divided by the lengths' common divisor: the averages are
  // the same and the sums smaller.
  uint32_t divisor;
  std::vector<uint32_t> weights;
  std::vector<Span> spans;
  // Two weights, each repeated in its half of every 32-bit lane, for 16-bit multiply-adds of
  // interleaved pixels.
  std::vector<WeightLanes> pairs;
  // The weights fit 16-bit multiplies and the divisor the single-precision reciprocal.
  bool pairsUsable = false;
  // Half the most source pixels a destination pixel takes, rounded up: along rows, the pairs
  // every destination pixel has.
  uint32_t widestPairs = 0;
  // Small divisors divide 16-bit sums as (sum * shortMultiplier >> 16) >> shortShift, checked
  // against every sum that can occur; shortShift < 0 where no such pair was found.
  uint16_t shortMultiplier = 0;
  int shortShift = -1;
  // Four weights a destination pixel, each repeated over a pixel's four 16-bit channels (w0 w0
  // w0 w0 w1 ..., then w2 ... w3), where every span has at most four source pixels and every sum
  // divides in 16 bits.
  std::vector<WeightLanes> quads;
  // Where each destination pixel's four source pixels start, in bytes from the row's start.
  std::vector<uint32_t> quadOffsets;
  // Down the columns where every sum divides in 16 bits: each weight over eight 16-bit lanes, at
  // the weight's own index.
  std::vector<WeightLanes> repeatedWeights;
  // sum / divisor as a multiplication where that is exact: sums stay below 255.5 * divisor, so
  // (sum + 0.5) times 1 / divisor in single precision errs by less than 3.1e-5 while the fraction
  // it truncates keeps 0.5 / divisor from either integer, more than that while divisor <= 4096.
  float reciprocal;
  bool exactReciprocal;
};

// Scales an image of `channels`-byte pixels (3 or 4) with the area filter, rows first, each
// pass truncated to bytes; the source and the destination do not overlap.
void fxAreaScale(const uint8_t* source, uint32_t width, uint32_t height, uint8_t* destination,
                 uint32_t newWidth, uint32_t newHeight, uint32_t channels);
