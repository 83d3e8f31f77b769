// Moving the data area of a copy target by a few sectors so that its clusters fall onto the
// source's cluster grid, where file data can stay in place instead of being copied.

#include <algorithm>
#include <vector>

#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

constexpr uint32_t kMaxRootSectors = 4095;
constexpr uint32_t kMaxReservedSectors = 0xFFFF;  // a 16-bit boot sector field

// Shifts at most last that make the target's first data sector congruent to a source data
// area start modulo the smaller cluster size; ascending, without duplicates.
std::vector<uint32_t> AlignmentCandidates(const FATProcessor& target, FATSourceProcessor& source,
                                          uint32_t last) {
  std::vector<uint32_t> starts;
  source.GetDataAreaStarts(starts);
  const uint32_t grid = std::min(target.blockSectors, source.blockSectors);
  const uint64_t firstData = uint64_t{target.startSector} + target.dataStart;
  std::vector<uint32_t> candidates;
  for (const uint32_t start : starts) {
    const uint32_t offset = static_cast<uint32_t>((start % grid + grid - firstData % grid) % grid);
    for (uint64_t shift = offset; shift <= last; shift += grid) {
      candidates.push_back(static_cast<uint32_t>(shift));
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  return candidates;
}

// Target clusters that would lie exactly on source data under shift, counted up to enough.
// Clusters before the source's first data area or past its end cannot be exact.
uint32_t CountExactClusters(const FATProcessor& target, FATSourceProcessor& source, uint32_t shift,
                            uint32_t enough) {
  std::vector<uint32_t> starts;
  source.GetDataAreaStarts(starts);
  if (starts.empty()) return 0;
  const uint32_t spc = target.blockSectors;
  const uint64_t first = uint64_t{target.startSector} + target.dataStart + shift;
  const uint64_t sourceData = *std::min_element(starts.begin(), starts.end());
  const uint64_t sourceEnd = uint64_t{source.startSector} + source.fsSectors;
  uint64_t cluster = sourceData > first ? (sourceData - first) / spc : 0;
  uint32_t exact = 0;
  for (; cluster < target.blockCount; ++cluster) {
    const uint64_t sector = first + cluster * spc;
    if (sector + spc > sourceEnd) break;
    if ((source.GetRangeFlags(static_cast<uint32_t>(sector), spc) & kRangeExact) == 0) continue;
    if (++exact >= enough) break;
  }
  return exact;
}

// The cluster count must leave room for the shift at the end of the partition. When it does
// not, the last cluster goes; the FAT sectors that frees move the data area back, so they
// count towards the shift, of which only the part within one cluster is still needed.
uint32_t MakeRoomForShift(FATProcessor& target, uint32_t shift, uint32_t minimum) {
  const uint32_t end = target.dataStart + target.blockCount * target.blockSectors;
  const uint32_t slack = target.fsSectors - end;
  if (shift <= slack) return shift;
  const uint32_t before = target.GetFATSectors(target.blockCount);
  target.blockCount = target.AvoidAmbiguousCount(target.blockCount - 1, minimum);
  const uint32_t freed = (before - target.GetFATSectors(target.blockCount)) * target.fatCount;
  return (shift + freed) % target.blockSectors;
}

uint32_t SlackAtEnd(const FATProcessor& target) {
  return target.fsSectors - (target.dataStart + target.blockCount * target.blockSectors);
}

}  // namespace

uint32_t FATProcessor::FindDataAlignment(FATSourceProcessor* source, uint32_t limit) {
  if (!source || !disk || source->disk != disk) return 0;
  const std::vector<uint32_t> candidates =
      AlignmentCandidates(*this, *source, std::min(limit, blockSectors - 1));
  if (candidates.empty() || (candidates.size() == 1 && candidates[0] == 0)) return 0;
  // Whether a target cluster spanning several source clusters is exact depends on the runs
  // the numbering cuts, so it is built before any count; the copy builds it anyway.
  source->InvertFAT();
  if (candidates.size() == 1) {
    return CountExactClusters(*this, *source, candidates[0], 1) != 0 ? candidates[0] : 0;
  }
  // A shift that places no cluster exactly only costs space, so none is the default.
  uint32_t best = 0;
  uint32_t bestExact = 0;
  for (const uint32_t shift : candidates) {
    const uint32_t exact = CountExactClusters(*this, *source, shift, blockCount);
    if (exact > bestExact) {
      best = shift;
      bestExact = exact;
    }
  }
  return best;
}

// The shift grows the root directory, which cannot pass 4,095 sectors. Beyond the slack at the
// end a spare cluster may be given up, whose freed FAT sectors the root must then take too.
void FAT16Processor::AlignDataArea(FATSourceProcessor* source) {
  const uint32_t rootRoom = kMaxRootSectors - std::min(rootSectors, kMaxRootSectors);
  uint64_t limit = SlackAtEnd(*this);
  if (blockCount > MinimumClusters(source)) {
    const uint32_t freed = (GetFATSectors(blockCount) - GetFATSectors(blockCount - 1)) * fatCount;
    const int64_t room = int64_t{rootRoom} - freed % blockSectors;
    limit = std::max<uint64_t>(limit, static_cast<uint64_t>(std::max<int64_t>(room, 0)));
  }
  limit = std::min<uint64_t>(limit, rootRoom);
  const uint32_t shift = FindDataAlignment(source, static_cast<uint32_t>(limit));
  if (shift == 0) return;
  rootSectors += MakeRoomForShift(*this, shift, MinimumClusters(source));
}

// The shift grows the reserved area, whose 16-bit count must still hold it.
void FAT32Processor::AlignDataArea(FATSourceProcessor* source) {
  if (reservedSectors > kMaxReservedSectors - blockSectors) return;
  const uint32_t limit = blockCount > MinimumClusters(source) ? blockSectors : SlackAtEnd(*this);
  const uint32_t shift = FindDataAlignment(source, limit);
  if (shift == 0) return;
  reservedSectors += MakeRoomForShift(*this, shift, MinimumClusters(source));
}

}  // namespace resizer
