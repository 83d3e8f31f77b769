// Resize and MapBlocks: the target side of a FAT copy. The target pulls the source's used data
// as numbered blocks, gives every target cluster's worth of blocks (a unit) a cluster, and then
// reads and writes the same batches again.
//
// When source and target share a device, a target cluster is taken only once the source data
// under it has been handed out, and pass 2 reads a whole batch before writing any of it, so no
// target cluster is written over source data that has not been read yet. Between two devices
// pass 2 reads the next batch while the block copies' write-behind (write_behind.h) writes the
// batches before, in their order, each batch's cluster runs spread over its writer pool.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/write_behind.h"

namespace resizer {

namespace {

const char kTooManyExact[] = "\001Internal error: too many exact mapped blocks";
const char kUsedCountWrong[] = "\001Internal error: used block count precalculated incorrectly";
const char kNoRootBlock[] = "\001Internal error: no root block";
const char kTooManyRootBlocks[] = "\001Internal error: too many root blocks";
const char kUnexpectedFreeBlock[] = "\001Internal error: unexpected free block";
const char kNotEnoughBlocks[] = "\001Internal error: not enough blocks on destination";
const char kExactBlockMissing[] = "\001Internal error: exact block not found";
const char kPartialCluster[] = "\001Internal error: block list does not fill whole clusters";
const char kPassesDiffer[] = "\001Internal error: second pass differs from the first";

using fat::kSectorBytes;
constexpr size_t kMinimumBatchBytes = size_t{4} << 20;
constexpr uint32_t kNoRootIndex = 0xFFFFFFFF;
constexpr uint32_t kNotRoot = 0xFFFFFFFF;

// Write-behind between two devices: one batch waits for the writer while it writes another, so
// the third buffer is free for the next read. A batch is at least 4 MiB, so one fewer than the
// block copies' four keeps the memory down.
constexpr unsigned kWriteBehindBuffers = 3;

bool IsSpecial(uint32_t entry) {
  return entry == kZeroBlock || entry == kFixedRoot || entry == kNoBlock;
}

// The batches of MapBlocks. Pass 1 gives every unit its cluster; pass 2 asks the source for the
// same batches again, reads each whole and then writes it. A unit that pass 1 cannot place yet
// stays at the front of the buffer for the next batch, in both passes, so each unit is written
// in the batch in which pass 1 placed it.
class CopyBatches {
 public:
  CopyBatches(FATProcessor& target, FATSourceProcessor& source, bool protectionOff)
      : target_(target),
        source_(source),
        perUnit_(target.blockSectors / std::min(target.blockSectors, source.blockSectors)),
        unitBytes_(size_t{target.blockSectors} * kSectorBytes),
        capacityUnits_(uint32_t(std::max<size_t>(BatchBytes(target), unitBytes_) / unitBytes_)),
        rootBlocks_(source.GetRootBlockCount()),
        targetHasRootChain_(target.GetType() == kFsFat32),
        sameDevice_(source.disk == target.disk),
        protectionOff_(protectionOff),
        entries_(size_t{capacityUnits_} * perUnit_),
        unitTargets_(capacityUnits_),
        unitRoots_(capacityUnits_) {
    if (rootBlocks_ % perUnit_ != 0) throw Error(kPartialCluster);
  }

  uint32_t RootUnits() const { return rootBlocks_ / perUnit_; }

  void Assign() {
    Restart(1);
    while (true) {
      const uint32_t total = carried_ + Fetch();
      if (total == 0) break;
      const uint32_t placed = PlaceUnits(total);
      if (placed == 0 && total == carried_) StartFinalSweep();
      placedPerBatch_.push_back(placed);
      CarryOver(placed, total);
    }
  }

  void Copy() {
    Restart(2);
    const unsigned parts = BlockWriter::PartCount(target_, source_.disk, kWriteBehindBuffers);
    AlignedSectors data(target_.sectorSize, size_t{parts} * capacityUnits_ * unitBytes_);
    std::vector<uint32_t> targets(size_t{parts} * capacityUnits_);
    // The writer is declared last: a failure stops it before the buffers go and before the
    // target forgets its pool.
    struct ForgetPool {
      FATProcessor& target;
      ~ForgetPool() { target.writerPool = nullptr; }
    } forgetPool{target_};
    BlockWriter writer;
    writer.SetUp(
        targets.data(), parts * capacityUnits_, data.data(), target_, source_.disk,
        [this](const BlockWriter::Part& part) {
          target_.WriteTargetBlocks(part.data, part.blocks, part.count, target_.blockSectors);
        },
        kWriteBehindBuffers);
    target_.writerPool = writer.Pool();
    for (const uint32_t placed : placedPerBatch_) {
      auto* batch = static_cast<uint8_t*>(writer.PartData());
      const uint32_t fetched = Fetch();
      if (fetched != 0) {
        source_.ReadBlocks(batch + carried_ * unitBytes_,
                           entries_.data() + size_t{carried_} * perUnit_, fetched * perUnit_, 0,
                           target_.blockMap, 0);
        ResolveTargets(carried_, fetched);
      }
      const uint32_t total = carried_ + fetched;
      if (placed > total) throw Error(kPassesDiffer);
      // Nothing placed: nothing is submitted and the batch stays in its part.
      if (placed != 0) {
        std::copy_n(unitTargets_.begin(), placed, writer.PartList());
        writer.Submit(placed);
      }
      // Submit returned with the next part free (on one device: the same part, written), so the
      // units not written yet move to its front.
      CarryOver(placed, total, batch, static_cast<uint8_t*>(writer.PartData()));
    }
    writer.Flush();
    if (carried_ != 0 || Fetch() != 0) throw Error(kPassesDiffer);
  }

 private:
  enum class Phase { kEarly, kMain, kDone };

  // At least 4 MiB, and no less than the block map takes, in whole target clusters.
  static size_t BatchBytes(const FATProcessor& target) {
    return std::max<size_t>(
        kMinimumBatchBytes,
        NumberArray::StorageBytes(target.blockMap.Count(), target.blockMap.MaxValue()));
  }

  void Restart(int pass) {
    pass_ = pass;
    phase_ = Phase::kEarly;
    carried_ = 0;
    rootSeen_ = false;
  }

  // Appends the next run of units behind the carried ones; 0 once both phases are exhausted
  // or when no unit fits.
  uint32_t Fetch() {
    const uint32_t room = (capacityUnits_ - carried_) * perUnit_;
    uint32_t* list = entries_.data() + size_t{carried_} * perUnit_;
    stalledForMemory_ = false;
    while (phase_ != Phase::kDone && room != 0) {
      uint32_t rootIndex = kNoRootIndex;
      uint32_t count = 0;
      try {
        count = source_.GetBlocks(phase_ == Phase::kEarly, list, room, rootIndex);
      } catch (const GetBlocksError&) {
        // With units carried the list is shorter than the buffer: wait until they are gone.
        if (carried_ != 0) {
          stalledForMemory_ = true;
          return 0;
        }
        if (pass_ == 1) throw Error(kNotEnoughMemory);
        throw;
      }
      if (count == 0) {
        phase_ = phase_ == Phase::kEarly ? Phase::kMain : Phase::kDone;
        continue;
      }
      if (count > room || count % perUnit_ != 0) throw Error(kPartialCluster);
      TagUnits(count / perUnit_, rootIndex < count ? rootIndex : kNoRootIndex);
      return count / perUnit_;
    }
    return 0;
  }

  // Marks which new units hold the root and checks that every other unit holds data.
  void TagUnits(uint32_t units, uint32_t rootIndex) {
    const uint32_t* list = entries_.data() + size_t{carried_} * perUnit_;
    std::fill_n(unitRoots_.begin() + carried_, units, kNotRoot);
    if (rootIndex != kNoRootIndex) {
      if (rootSeen_) throw Error(kTooManyRootBlocks);
      if (rootIndex % perUnit_ != 0 || rootIndex / perUnit_ + RootUnits() > units) {
        throw Error(kPartialCluster);
      }
      rootSeen_ = true;
      const uint32_t firstRootUnit = carried_ + rootIndex / perUnit_;
      for (uint32_t k = 0; k < RootUnits(); ++k) unitRoots_[firstRootUnit + k] = k;
    }
    for (uint32_t u = 0; u < units; ++u) {
      if (unitRoots_[carried_ + u] != kNotRoot) continue;
      const uint32_t* unit = list + size_t{u} * perUnit_;
      if (IsSpecial(unit[0])) throw Error(kUnexpectedFreeBlock);
      for (uint32_t j = 1; j < perUnit_; ++j) {
        if (unit[j] == kFixedRoot || unit[j] == kNoBlock) throw Error(kUnexpectedFreeBlock);
      }
    }
  }

  uint32_t FirstEntry(uint32_t unit) const { return entries_[size_t{unit} * perUnit_]; }

  // Pass 1: the units in list order, up to the first one that has no cluster yet.
  uint32_t PlaceUnits(uint32_t total) {
    uint32_t placed = 0;
    while (placed < total && PlaceUnit(placed)) ++placed;
    return placed;
  }

  bool PlaceUnit(uint32_t unit) {
    const uint32_t root = unitRoots_[unit];
    const uint32_t first = FirstEntry(unit);
    if (root != kNotRoot && !targetHasRootChain_) {
      unitTargets_[unit] = root == 0 ? FATProcessor::kFirstRootUnit : FATProcessor::kNextRootUnit;
      if (!IsSpecial(first)) {
        target_.blockMap.Set(source_.GetFirstBlockIndex(first), unitTargets_[unit]);
      }
      return true;
    }
    uint32_t cluster = 0;
    if (!TakeCluster(cluster)) return false;
    unitTargets_[unit] = cluster + FATProcessor::kClusterUnitBase;
    if (root == kNotRoot) {
      target_.blockMap.Set(source_.GetFirstBlockIndex(first), unitTargets_[unit]);
      return true;
    }
    if (root == 0) {
      if (target_.rootCluster != FATProcessor::kNoRootCluster) throw Error(kTooManyRootBlocks);
      target_.rootCluster = cluster;
    }
    target_.rootMap.Set(root, cluster);
    return true;
  }

  // The next free target cluster in ascending order that holds no source data still to be
  // handed out. Once past the last cluster, the search starts again from cluster 0 up to the
  // source's copy position, behind which the source has handed everything out.
  bool TakeCluster(uint32_t& cluster) {
    while (true) {
      const uint32_t limit = wrapped_ ? WrappedLimit() : target_.blockCount;
      const uint32_t found = Bitmap::FindNthClearBit(target_.usedClusters, cursor_, 0, limit);
      if (found == Bitmap::kNotFound) {
        if (wrapped_) return false;
        if (protectionOff_) throw Error(kNotEnoughBlocks);
        wrapped_ = true;
        cursor_ = 0;
        continue;
      }
      cursor_ = found + 1;
      if (Pending(found)) continue;
      target_.usedClusters.Set(found);
      cluster = found;
      return true;
    }
  }

  uint32_t WrappedLimit() const {
    if (finalSweep_) return target_.blockCount;
    const uint32_t position = source_.GetCopyPosition();
    const uint32_t dataFirst = target_.startSector + target_.dataStart;
    if (position <= dataFirst) return 0;
    return std::min(target_.blockCount, (position - dataFirst) / target_.blockSectors);
  }

  bool Pending(uint32_t cluster) const {
    if (!sameDevice_) return false;
    const uint32_t first = target_.ClusterSector(cluster);
    return (source_.GetRangeFlags(first, target_.blockSectors) & kRangePending) != 0;
  }

  // Nothing came and nothing could be placed. Once the source has handed everything out, one
  // more sweep from cluster 0 finds what the search passed while it was still pending.
  void StartFinalSweep() {
    if (phase_ != Phase::kDone || finalSweep_) {
      throw Error(stalledForMemory_ ? kNotEnoughMemory : kNotEnoughBlocks);
    }
    finalSweep_ = true;
    wrapped_ = true;
    cursor_ = 0;
  }

  // Pass 2: where pass 1 sent each new unit.
  void ResolveTargets(uint32_t first, uint32_t units) {
    for (uint32_t unit = first; unit < first + units; ++unit) {
      const uint32_t root = unitRoots_[unit];
      uint32_t value = 0;
      if (root == kNotRoot) {
        value = target_.blockMap.Get(source_.GetFirstBlockIndex(FirstEntry(unit)));
      } else if (targetHasRootChain_) {
        value = target_.rootMap.Get(root) + FATProcessor::kClusterUnitBase;
      } else {
        value = root == 0 ? FATProcessor::kFirstRootUnit : FATProcessor::kNextRootUnit;
      }
      if (value == 0) throw Error(kPassesDiffer);
      unitTargets_[unit] = value;
    }
  }

  // Moves the units not written yet to the front, their data (pass 2) from the batch's buffer to
  // the front of the buffer the next batch is read into.
  void CarryOver(uint32_t placed, uint32_t total, const uint8_t* from = nullptr,
                 uint8_t* to = nullptr) {
    const uint32_t left = total - placed;
    std::copy_n(entries_.begin() + size_t{placed} * perUnit_, size_t{left} * perUnit_,
                entries_.begin());
    std::copy_n(unitTargets_.begin() + placed, left, unitTargets_.begin());
    std::copy_n(unitRoots_.begin() + placed, left, unitRoots_.begin());
    if (from && left != 0) std::memmove(to, from + placed * unitBytes_, left * unitBytes_);
    carried_ = left;
  }

  FATProcessor& target_;
  FATSourceProcessor& source_;
  const uint32_t perUnit_;  // list entries per unit
  const size_t unitBytes_;
  const uint32_t capacityUnits_;
  const uint32_t rootBlocks_;
  const bool targetHasRootChain_;
  const bool sameDevice_;
  const bool protectionOff_;

  std::vector<uint32_t> entries_;
  std::vector<uint32_t> unitTargets_;  // block-map values
  std::vector<uint32_t> unitRoots_;    // the unit's place in the root, or kNotRoot
  std::vector<uint32_t> placedPerBatch_;

  int pass_ = 1;
  Phase phase_ = Phase::kEarly;
  uint32_t carried_ = 0;
  bool rootSeen_ = false;
  bool stalledForMemory_ = false;
  uint32_t cursor_ = 0;
  bool wrapped_ = false;
  bool finalSweep_ = false;
};

template <class Visit>
void ForEachSetBit(const Bitmap& bitmap, Visit&& visit) {
  for (uint32_t bit = Bitmap::FindNthSetBit(bitmap, 0, 0, bitmap.Size()); bit != Bitmap::kNotFound;
       bit = Bitmap::FindNthSetBit(bitmap, bit + 1, 0, bitmap.Size())) {
    visit(bit);
  }
}

}  // namespace

void FATProcessor::Resize(FSProcessor& sourceProcessor) {
  auto* source = dynamic_cast<FATSourceProcessor*>(&sourceProcessor);
  if (!source) throw Error(kResizeImpossible);
  PrepareBootArea();
  rankIndex.reset();  // the target's used clusters are counted again once all are placed
  source->InvertFAT();
  if (source->GetType() == GetType()) {
    KeepSourceReservedSectors(*source);
  } else {
    writeLabel = true;  // a template's label field is zeros, which checkers refuse
  }
  bool exact = false;
  bool protectionOff = true;
  if (source->disk == disk) ClassifyTargetClusters(*source, exact, protectionOff);
  sectorsToCopy += clustersToPlace * blockSectors;
  source->StartCoping(protectionOff ? nullptr : this);
  MapBlocks(*source, exact, protectionOff);
  progress(sectorsWritten, sectorsToCopy);
  RebuildRankIndex();
  if (uint64_t{rankIndex->CountSetBits(0, blockCount)} + freeBlocks != blockCount) {
    throw Error(kUsedCountWrong);
  }
  BuildTargetFAT(*source);
  CarryTrackedSectors(*source);
  WriteSystemArea();
  if (!UpdateBootSectorCopy(trackedSectors[0], *source)) trackedSectors[0] = 0;
  for (const uint32_t saved : {bootSectDosSector, bootSectDatSector}) {
    if (saved != trackedSectors[0]) UpdateBootSectorCopy(saved, *source);
  }
}

// A copy within one FS type keeps the source's boot program, FSInfo and boot-code sectors; the
// system area then writes the new parameters over them.
void FATProcessor::KeepSourceReservedSectors(FATSourceProcessor& source) {
  FATProcessor& volume = source.GetFATProcessor();
  volume.ReadIntoBytes(0, std::min(volume.reservedSectors, reservedSectors), bootArea.data());
}

// On a shared device: bad source clusters under the target are kept out of use, clusters whose
// source data already lies where the target wants it stay in place, and overlap protection is
// needed only when the clusters free of source data cannot take everything to be placed.
void FATProcessor::ClassifyTargetClusters(FATSourceProcessor& source, bool& exact,
                                          bool& protectionOff) {
  exactTargets.Allocate(blockCount);
  uint32_t clear = 0;
  for (uint32_t cluster = 0; cluster < blockCount; ++cluster) {
    const uint32_t flags = source.GetRangeFlags(ClusterSector(cluster), blockSectors);
    if (flags & kRangeBad) {
      if (freeBlocks == 0) throw Error(kBadBlocksResize);
      usedClusters.Set(cluster);
      ++badBlocks;
      --freeBlocks;
    } else if (flags & kRangeExact) {
      if (clustersToPlace == 0) throw Error(kTooManyExact);
      usedClusters.Set(cluster);
      exactTargets.Set(cluster);
      --clustersToPlace;
      exact = true;
    } else if ((flags & kRangeUsed) == 0) {
      ++clear;
    }
  }
  protectionOff = clear >= clustersToPlace;
}

void FATProcessor::MapBlocks(FATSourceProcessor& source, bool exactClusters,
                             bool overlapProtectionOff) {
  blockMap.Resize(std::max(source.sourceBlockCount, 1u), blockCount + kClusterUnitBase - 1);
  CopyBatches batches(*this, source, overlapProtectionOff);
  const bool rootChain = GetType() == kFsFat32;
  rootMap.Resize(rootChain ? batches.RootUnits() : 0, blockCount);
  if (rootChain) rootCluster = kNoRootCluster;

  if (exactClusters) {
    ForEachSetBit(exactTargets, [&](uint32_t cluster) {
      const uint32_t block = source.GetExactBlock(ClusterSector(cluster));
      if (block == kNoBlock) throw Error(kExactBlockMissing);
      blockMap.Set(source.GetFirstBlockIndex(block), cluster + kClusterUnitBase);
    });
  }
  batches.Assign();
  if (rootChain && rootCluster == kNoRootCluster) throw Error(kNoRootBlock);

  // The source starts over from what GetExactBlock left in place, so it hands out the same
  // batches again.
  source.StartCoping(overlapProtectionOff ? nullptr : this);
  batches.Copy();
}

void FATProcessor::CarryTrackedSectors(FATSourceProcessor& source) {
  for (size_t i = 0; i < trackedSectors.size(); ++i) {
    trackedSectors[i] = MapSector(source.trackedSectors[i], source);
  }
  FATProcessor& volume = source.GetFATProcessor();
  bootSectDosSector = MapSector(volume.bootSectDosSector, source);
  bootSectDatSector = MapSector(volume.bootSectDatSector, source);
}

}  // namespace resizer
