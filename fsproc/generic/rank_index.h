#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

// What a RankIndex counts over: a run of positions, the domain [First(), End()), each set or
// clear; positions outside the domain count as clear. The index asks CountSet and FindNthSet
// only about ranges inside the domain. FindNthSet answers Bitmap::kNotFound when the range
// holds n or fewer set positions.
template <typename Source>
concept BitSource = requires(const Source& source, std::uint32_t position) {
  { source.First() } -> std::convertible_to<std::uint32_t>;
  { source.End() } -> std::convertible_to<std::uint32_t>;
  { source.CountSet(position, position) } -> std::convertible_to<std::uint32_t>;
  { source.FindNthSet(position, position, position) } -> std::convertible_to<std::uint32_t>;
};

// A source that can also search clear positions inside the domain, as FindNthSet does set ones.
template <typename Source>
concept ClearSearchingBitSource = BitSource<Source> &&
    requires(const Source& source, std::uint32_t position) {
  { source.FindNthClear(position, position, position) } -> std::convertible_to<std::uint32_t>;
};

// A bit source that is not stored but computed: `test(position)` gives the value, and counts
// and searches step through the positions one by one. The index keeps those steps within a
// chunk or two per question.
template <typename Predicate>
class ComputedBitSource {
 public:
  ComputedBitSource(std::uint32_t first, std::uint32_t end, Predicate test)
      : first_(first), end_(std::max(first, end)), test_(std::move(test)) {}

  std::uint32_t First() const { return first_; }
  std::uint32_t End() const { return end_; }
  bool Test(std::uint32_t position) const {
    return position >= first_ && position < end_ && test_(position);
  }

  std::uint32_t CountSet(std::uint32_t from, std::uint32_t to) const {
    std::uint32_t count = 0;
    for (std::uint32_t position = from; position < to; ++position) count += Test(position);
    return count;
  }
  std::uint32_t FindNthSet(std::uint32_t from, std::uint32_t n, std::uint32_t to) const {
    return Step(from, n, to, true);
  }
  std::uint32_t FindNthClear(std::uint32_t from, std::uint32_t n, std::uint32_t to) const {
    return Step(from, n, to, false);
  }

 private:
  std::uint32_t Step(std::uint32_t from, std::uint32_t n, std::uint32_t to, bool value) const {
    for (std::uint32_t position = from; position < to; ++position) {
      if (Test(position) != value) continue;
      if (n == 0) return position;
      --n;
    }
    return Bitmap::kNotFound;
  }

  std::uint32_t first_;
  std::uint32_t end_;
  Predicate test_;
};

// Rank (set positions in a range) and select (where the n-th set or clear position lies) over a
// bit source, in time that does not grow with the distance: a running count of set positions
// per 128-position chunk, the chunks starting at the domain's first position. The source is
// held by value; whatever it reads must neither change nor go away while the index is used.
// No locking.
template <BitSource Source>
class RankIndex {
 public:
  static constexpr std::uint32_t kChunkBits = 128;
  static constexpr std::uint32_t kNotFound = Bitmap::kNotFound;

  // Counts the source's chunks. Throws "Not enough memory".
  explicit RankIndex(Source source);

  // Set positions in [from, to); 0 when that range is empty.
  std::uint32_t CountSetBits(std::uint32_t from, std::uint32_t to) const;
  // Position of the n-th (from 0) set position at or after from and below to, or kNotFound.
  std::uint32_t FindNthSetBit(std::uint32_t from, std::uint32_t n, std::uint32_t to) const {
    return FindNth<Match::Set>(from, n, to);
  }
  // Position of the n-th (from 0) clear position at or after from, where every position outside
  // the domain counts as clear (so past the domain's end it is from + n); kNotFound unless it
  // lies below to.
  std::uint32_t FindNthClearBit(std::uint32_t from, std::uint32_t n,
                                std::uint32_t to) const requires ClearSearchingBitSource<Source>;
  // Set positions in [from, to), by the table for all-clear or all-set chunks and by the source
  // otherwise; meant for ranges of one or a few chunks.
  std::uint32_t CountInChunks(std::uint32_t from, std::uint32_t to) const {
    return CountChunkwise(std::max(from, first_), std::min(to, end_));
  }

 private:
  enum class Match { Set, Clear };

  std::uint32_t ChunkOf(std::uint32_t position) const { return (position - first_) / kChunkBits; }
  std::uint32_t ChunkStart(std::uint32_t chunk) const { return first_ + chunk * kChunkBits; }
  std::uint32_t ChunkLength(std::uint32_t chunk) const {
    return std::min(kChunkBits, size_ - chunk * kChunkBits);
  }
  std::uint32_t SetInChunk(std::uint32_t chunk) const {
    return counts_[chunk + 1] - counts_[chunk];
  }
  bool ChunkAllClear(std::uint32_t chunk) const { return SetInChunk(chunk) == 0; }
  bool ChunkAllSet(std::uint32_t chunk) const { return SetInChunk(chunk) == ChunkLength(chunk); }

  template <Match kMatch>
  bool ChunkAllMatch(std::uint32_t chunk) const {
    return kMatch == Match::Set ? ChunkAllSet(chunk) : ChunkAllClear(chunk);
  }
  template <Match kMatch>
  bool ChunkNoneMatch(std::uint32_t chunk) const {
    return kMatch == Match::Set ? ChunkAllClear(chunk) : ChunkAllSet(chunk);
  }
  // Matching positions in the chunks before `chunk`, for chunk up to the chunk count.
  template <Match kMatch>
  std::uint32_t MatchesBefore(std::uint32_t chunk) const {
    if constexpr (kMatch == Match::Set) {
      return counts_[chunk];
    } else {
      // The positions before the chunk (the domain's size for the end) less the set ones.
      const std::uint64_t start = std::uint64_t{chunk} * kChunkBits;
      const auto positions = static_cast<std::uint32_t>(std::min<std::uint64_t>(start, size_));
      return positions - counts_[chunk];
    }
  }
  // Matching positions in [from, to) of the source, inside the domain.
  template <Match kMatch>
  std::uint32_t SourceMatches(std::uint32_t from, std::uint32_t to) const {
    const std::uint32_t set = source_.CountSet(from, to);
    return kMatch == Match::Set ? set : to - from - set;
  }
  template <Match kMatch>
  std::uint32_t SourceFind(std::uint32_t from, std::uint32_t n, std::uint32_t to) const {
    if constexpr (kMatch == Match::Set) {
      return source_.FindNthSet(from, n, to);
    } else {
      return source_.FindNthClear(from, n, to);
    }
  }

  std::uint32_t CountChunkwise(std::uint32_t from, std::uint32_t to) const;
  // The searches for set or clear positions, inside the domain.
  template <Match kMatch>
  std::uint32_t FindNth(std::uint32_t from, std::uint32_t n, std::uint32_t to) const;
  template <Match kMatch>
  std::uint32_t FindInLeadingChunk(std::uint32_t& from, std::uint32_t& n, std::uint32_t to) const;
  template <Match kMatch>
  std::uint32_t ChunkHolding(std::uint32_t firstChunk, std::uint32_t lastChunk,
                             std::uint32_t rank) const;

  Source source_;
  std::uint32_t first_;
  std::uint32_t end_;
  std::uint32_t size_;
  // Entry i: set positions in the chunks before chunk i, for i up to the chunk count. The table
  // holds true counts, so a short last chunk counts only its own positions and is all set when
  // its count equals its length; every total stays within the domain's size.
  std::unique_ptr<std::uint32_t[]> counts_;
};

template <BitSource Source>
RankIndex<Source>::RankIndex(Source source)
    : source_(std::move(source)),
      first_(source_.First()),
      end_(std::max<std::uint32_t>(first_, source_.End())),
      size_(end_ - first_) {
  const auto chunks =
      static_cast<std::uint32_t>((std::uint64_t{size_} + kChunkBits - 1) / kChunkBits);
  counts_.reset(new (std::nothrow) std::uint32_t[chunks + 1]);
  if (!counts_) ThrowNotEnoughMemory();
  std::uint32_t running = 0;
  for (std::uint32_t chunk = 0; chunk < chunks; ++chunk) {
    counts_[chunk] = running;
    const std::uint32_t start = ChunkStart(chunk);
    running += source_.CountSet(start, start + ChunkLength(chunk));
  }
  counts_[chunks] = running;
}

template <BitSource Source>
std::uint32_t RankIndex<Source>::CountChunkwise(std::uint32_t from, std::uint32_t to) const {
  std::uint32_t count = 0;
  for (std::uint32_t position = from; position < to;) {
    const std::uint32_t chunk = ChunkOf(position);
    const std::uint32_t end = std::min(to, ChunkStart(chunk) + ChunkLength(chunk));
    if (ChunkAllSet(chunk)) {
      count += end - position;
    } else if (!ChunkAllClear(chunk)) {
      count += source_.CountSet(position, end);
    }
    position = end;
  }
  return count;
}

template <BitSource Source>
std::uint32_t RankIndex<Source>::CountSetBits(std::uint32_t from, std::uint32_t to) const {
  from = std::max(from, first_);
  to = std::min(to, end_);
  if (from >= to) return 0;
  if (to - from < kChunkBits) return CountChunkwise(from, to);
  // The range spans at least one chunk boundary, so both boundaries lie inside it.
  const std::uint32_t firstChunk = (from - first_ + kChunkBits - 1) / kChunkBits;
  const std::uint32_t lastChunk = (to - first_) / kChunkBits;
  return CountChunkwise(from, ChunkStart(firstChunk)) + (counts_[lastChunk] - counts_[firstChunk]) +
         CountChunkwise(ChunkStart(lastChunk), to);
}

// Searches the rest of the chunk that holds an unaligned `from`. When the position is not
// there, moves from to the next chunk boundary and takes the matches passed over off n.
template <BitSource Source>
template <typename RankIndex<Source>::Match kMatch>
std::uint32_t RankIndex<Source>::FindInLeadingChunk(std::uint32_t& from, std::uint32_t& n,
                                                    std::uint32_t to) const {
  const std::uint32_t chunk = ChunkOf(from);
  const std::uint32_t chunkEnd = ChunkStart(chunk) + ChunkLength(chunk);
  const std::uint32_t end = std::min(chunkEnd, to);
  if (ChunkAllMatch<kMatch>(chunk)) {
    if (std::uint64_t{from} + n < end) return from + n;
    n -= end - from;
  } else if (!ChunkNoneMatch<kMatch>(chunk)) {
    const std::uint32_t found = SourceFind<kMatch>(from, n, end);
    if (found != kNotFound) return found;
    n -= SourceMatches<kMatch>(from, end);
  }
  from = chunkEnd;
  return kNotFound;
}

// The chunk in [firstChunk, lastChunk] whose running matches hold `rank`, which lies below the
// matches before lastChunk + 1.
template <BitSource Source>
template <typename RankIndex<Source>::Match kMatch>
std::uint32_t RankIndex<Source>::ChunkHolding(std::uint32_t firstChunk, std::uint32_t lastChunk,
                                              std::uint32_t rank) const {
  std::uint32_t low = firstChunk + 1;  // the first chunk boundary whose matches exceed rank
  std::uint32_t high = lastChunk + 1;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (MatchesBefore<kMatch>(middle) <= rank) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low - 1;
}

template <BitSource Source>
template <typename RankIndex<Source>::Match kMatch>
std::uint32_t RankIndex<Source>::FindNth(std::uint32_t from, std::uint32_t n,
                                         std::uint32_t to) const {
  from = std::max(from, first_);
  to = std::min(to, end_);
  if (from >= to) return kNotFound;
  if ((from - first_) % kChunkBits != 0) {
    const std::uint32_t found = FindInLeadingChunk<kMatch>(from, n, to);
    if (found != kNotFound || from >= to) return found;
  }
  const std::uint32_t firstChunk = ChunkOf(from);
  const std::uint32_t lastChunk = ChunkOf(to - 1);
  const std::uint32_t before = MatchesBefore<kMatch>(firstChunk);
  if (n >= MatchesBefore<kMatch>(lastChunk + 1) - before) return kNotFound;
  const std::uint32_t rank = before + n;
  const std::uint32_t chunk = ChunkHolding<kMatch>(firstChunk, lastChunk, rank);
  const std::uint32_t skip = rank - MatchesBefore<kMatch>(chunk);
  const std::uint32_t start = ChunkStart(chunk);
  const std::uint32_t end = std::min(start + ChunkLength(chunk), to);
  if (ChunkAllMatch<kMatch>(chunk)) return start + skip < end ? start + skip : kNotFound;
  return SourceFind<kMatch>(start, skip, end);
}

template <BitSource Source>
std::uint32_t RankIndex<Source>::FindNthClearBit(std::uint32_t from, std::uint32_t n,
                                                 std::uint32_t to) const requires
    ClearSearchingBitSource<Source> {
  if (from >= to) return kNotFound;
  if (from < first_) {
    if (std::uint64_t{from} + n < first_) return from + n < to ? from + n : kNotFound;
    n -= first_ - from;
    from = first_;
  }
  if (from < end_) {
    const std::uint32_t found = FindNth<Match::Clear>(from, n, to);
    if (found != kNotFound || to <= end_) return found;
    n -= end_ - from - CountSetBits(from, end_);
    from = end_;
  }
  const std::uint64_t position = std::uint64_t{from} + n;
  return position < to ? static_cast<std::uint32_t>(position) : kNotFound;
}

}  // namespace resizer
