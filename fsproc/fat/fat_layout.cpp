// The layout of a FAT volume to be written: reserved sectors, FAT copies, root directory,
// cluster size and count, for a new volume or for a copy of a loaded source.

#include <algorithm>
#include <cstring>

#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

using fat::kSectorBytes;
constexpr uint32_t kLargestClusterSectors = 128;  // only with formatFlag
constexpr uint32_t kDefaultLargestClusterSectors = 64;
constexpr uint32_t kFat32ReservedSectors = 32;
constexpr uint32_t kDefaultFatCount = 2;
constexpr uint32_t kMaxFatCount = 127;
constexpr uint32_t kMaxRootSectors = 4095;  // the root entry field is 16 bits
constexpr uint32_t kDefaultRootSectors = 32;
constexpr uint32_t kMaxFat16Clusters = 65518;
constexpr uint32_t kLargestFat12Clusters = 4085;
constexpr uint32_t kMinFat32Clusters = 65536;
constexpr uint32_t kMaxFat32Clusters = 0x0FFFFFEE;
constexpr uint32_t kFat32SmallestClusterSectors = 8;
constexpr uint32_t kFat32LargeClusterSectors = 64;
constexpr uint32_t kFat32LargeVolumeClusters = 2097152;

// The largest n below ceiling with n clusters of the current size plus the FAT copies that
// describe them within available sectors. The FAT grows with n, so a count that overshoots is
// cut by the overshoot and then raised again while the next one still fits.
uint32_t LargestFittingCount(const FATProcessor& target, uint64_t available, uint32_t ceiling) {
  const uint32_t spc = target.blockSectors;
  auto sectors = [&](uint64_t n) {
    return n * spc + uint64_t{target.fatCount} * target.GetFATSectors(static_cast<uint32_t>(n));
  };
  uint64_t n = std::min<uint64_t>(available / spc, ceiling);
  while (n > 0 && sectors(n) > available) {
    const uint64_t over = sectors(n) - available;
    n -= std::min(n, std::max<uint64_t>(1, (over + spc - 1) / spc));
  }
  while (n < ceiling && sectors(n + 1) <= available) ++n;
  return static_cast<uint32_t>(n);
}

// Sets blockCount from the largest fitting count, capped, or 0 below the minimum. Returns
// whether the cap cut the count.
bool SettleClusterCount(FATProcessor& target, const FormatParameters& format,
                        FATSourceProcessor* source, uint64_t available, uint32_t cap) {
  target.blockCount = 0;
  const uint32_t minimum = target.MinimumClusters(source);
  if (minimum > cap) return false;
  const uint32_t fitting = LargestFittingCount(target, available, cap + 1);
  const bool capped = fitting > cap;
  const uint32_t count = std::min(fitting, cap);
  if (count < minimum) return capped;
  target.blockCount = target.AvoidAmbiguousCount(format.minimalSize ? minimum : count, minimum);
  return capped;
}

FATSourceProcessor* TakeSource(FATProcessor& target, FSProcessor* given) {
  target.peerType = 0;
  if (!given) return nullptr;
  const uint32_t type = given->GetType();
  auto* source = dynamic_cast<FATSourceProcessor*>(given);
  if ((type != kFsFat16 && type != kFsFat32) || !source) throw Error(kResizeImpossible);
  target.peerType = type;
  target.usedClustersBySize = source->usedClustersBySize;
  target.rootEntries = source->GetFATProcessor().rootEntries;
  return source;
}

void ChooseSystemArea(FATProcessor& target, const FormatParameters& format,
                      FATSourceProcessor* source) {
  target.reservedSectors = format.metaStartWanted;
  if (target.reservedSectors == 0) {
    if (target.GetType() == kFsFat32) {
      target.reservedSectors = kFat32ReservedSectors;
    } else {
      target.reservedSectors =
          target.peerType == kFsFat16 ? source->GetFATProcessor().reservedSectors : 1;
    }
  }
  if (format.fatCountWanted > kMaxFatCount) throw Error(kFormatImpossible);
  target.fatCount = format.fatCountWanted;
  if (target.fatCount == 0) {
    target.fatCount = source ? source->GetFATProcessor().fatCount : kDefaultFatCount;
  }
  target.SetRootDirectorySize(format, source);
}

// Tries the cluster sizes from largest down to 1 at the current system area; restores nothing.
bool AnyLayoutWithoutSource(FATProcessor& target, const FormatParameters& format, uint32_t largest,
                            uint32_t smallest) {
  for (uint32_t spc = largest; spc >= smallest && spc != 0; spc /= 2) {
    target.blockSectors = spc;
    target.ComputeClusterCount(format, nullptr);
    if (target.blockCount != 0) return true;
  }
  return false;
}

[[noreturn]] void ThrowNoLayout(FATProcessor& target, const FormatParameters& format,
                                FATSourceProcessor* source, uint32_t largest, uint32_t smallest) {
  const bool resize = source && AnyLayoutWithoutSource(target, format, largest, smallest);
  throw Error(resize ? kResizeImpossible : kFormatImpossible);
}

// Keeps the first size that gives clusters, replaced by each smaller one whose count was not
// capped and is not too fine for the volume; with minimalSize the one that needs the fewest
// sectors (a tie takes the smaller size).
uint32_t ChooseClusterSize(FATProcessor& target, const FormatParameters& format,
                           FATSourceProcessor* source) {
  const uint32_t largest =
      format.formatFlag ? kLargestClusterSectors : kDefaultLargestClusterSectors;
  uint32_t chosen = 0;
  uint64_t chosenSectors = 0;
  for (uint32_t spc = largest; spc != 0; spc /= 2) {
    target.blockSectors = spc;
    const bool capped = target.ComputeClusterCount(format, source);
    if (target.blockCount == 0) continue;
    if (format.minimalSize) {
      const uint64_t sectors = uint64_t{target.GetFATSectors(target.blockCount)} * target.fatCount +
                               uint64_t{spc} * target.blockCount;
      if (chosen == 0 || sectors <= chosenSectors) {
        chosen = spc;
        chosenSectors = sectors;
      }
    } else if (chosen == 0 || (!capped && !target.IsClusterSizeTooSmall(spc, target.blockCount))) {
      chosen = spc;
    }
  }
  if (chosen == 0) ThrowNoLayout(target, format, source, largest, 1);
  return chosen;
}

uint32_t SettleClusterSize(FATProcessor& target, const FormatParameters& format,
                           FATSourceProcessor* source) {
  const uint32_t wanted = format.blockSectorsWanted;
  if (wanted == 0) return ChooseClusterSize(target, format, source);
  if (!fat::IsClusterSize(wanted)) throw Error(kFormatImpossible);
  if (wanted == kLargestClusterSectors && !format.formatFlag) throw Error(kFormatImpossible);
  return wanted;
}

void PlaceDataArea(FATProcessor& target) {
  target.sectorsPerFAT = target.GetFATSectors(target.blockCount);
  target.dataStart = target.GetDataStart();
}

void SettleClusters(FATProcessor& target, const FormatParameters& format,
                    FATSourceProcessor* source) {
  target.blockSectors = SettleClusterSize(target, format, source);
  const uint32_t spc = target.blockSectors;
  target.ComputeClusterCount(format, source);
  if (target.blockCount == 0) ThrowNoLayout(target, format, source, spc, spc);
  if (source) source->AttachTarget(target);
  PlaceDataArea(target);
  if (uint64_t{target.dataStart} + uint64_t{target.blockCount} * spc > target.fsSectors) {
    throw Error(kFormatImpossible);
  }
  if (target.GetRequiredClusters() > target.blockCount) throw Error(kResizeImpossible);
  if (!format.fsByte) {
    target.AlignDataArea(source);
    PlaceDataArea(target);
  }
}

void SettleCounts(FATProcessor& target, const FormatParameters& format,
                  FATSourceProcessor* source) {
  target.fsSectors = target.dataStart + target.blockCount * target.blockSectors;
  target.sectorsToCopy = target.dataStart;
  target.hiddenSectors = target.startSector - format.hiddenBase;
  // A new FAT12/16 volume keeps its root outside the clusters: none is used.
  const bool emptyFixedRoot = !source && target.GetType() == kFsFat16;
  target.clustersToPlace = emptyFixedRoot ? 0 : target.GetRequiredClusters();
  target.freeBlocks = target.blockCount - target.clustersToPlace;
}

void InheritFromSource(FATProcessor& target, const FormatParameters& format,
                       FATSourceProcessor& source) {
  const bool sameDevice = target.disk && source.disk == target.disk;
  if (sameDevice && (source.GetRangeFlags(target.startSector, target.dataStart) & kRangeBad)) {
    throw Error(kBadBlocksResize);
  }
  target.label = source.label;
  target.fileCount = source.fileCount;
  target.directoryCount = source.directoryCount;
  target.fileBytes = source.fileBytes;
  const FATProcessor& volume = source.GetFATProcessor();
  target.bootCodeKind = volume.bootCodeKind;
  target.loaderName = volume.loaderName;
  if (!format.newVolumeId) target.volumeId = source.volumeId;
}

void SettleLabel(FATProcessor& target, const FormatParameters& format, FATSourceProcessor* source) {
  target.writeLabel = !source || format.labelGiven;
  if (format.labelGiven) {
    std::array<uint8_t, kLabelBytes> given{};
    std::memcpy(given.data(), format.label.data(), 11);
    fat::NormaliseLabel(given.data());
    target.label = given;
    if (source) source->GetFATProcessor().label = given;
  }
  fat::NormaliseLabel(target.label.data());
}

}  // namespace

// 4,085 clusters are FAT12 here but FAT16 to the published rule that other systems and checkers
// follow; one cluster less is FAT12 to both.
uint32_t FATProcessor::AvoidAmbiguousCount(uint32_t clusters, uint32_t minimum) const {
  const bool ambiguous = GetType() == kFsFat16 && clusters == kLargestFat12Clusters;
  return ambiguous && minimum < clusters ? clusters - 1 : clusters;
}

uint32_t FATProcessor::MinimumClusters(FATSourceProcessor* source) const {
  const uint32_t used = source ? std::max<uint32_t>(GetRequiredClusters(), 1) : 1;
  return GetType() == kFsFat32 ? std::max(used, kMinFat32Clusters) : used;
}

void FATProcessor::CalculateParameters(const FormatParameters& format, FSProcessor* given) {
  if (sectorSize != kSectorBytes) throw Error(kFormatImpossible);
  FATSourceProcessor* source = TakeSource(*this, given);
  ChooseSystemArea(*this, format, source);
  SettleClusters(*this, format, source);
  SettleCounts(*this, format, source);
  if (source) InheritFromSource(*this, format, *source);
  SettleLabel(*this, format, source);
}

void FAT32Processor::CalculateParameters(const FormatParameters& format, FSProcessor* given) {
  FATProcessor::CalculateParameters(format, given);
  if (given) return;
  // A new volume's root directory is its first cluster, written with the system area.
  sectorsToCopy += blockSectors;
  rootCluster = 0;
}

void FATProcessor::SetRootDirectorySize(const FormatParameters&, FATSourceProcessor*) {}

void FAT16Processor::SetRootDirectorySize(const FormatParameters& format,
                                          FATSourceProcessor* source) {
  if (format.rootDirWanted > kMaxRootSectors) throw Error(kFormatImpossible);
  const uint64_t entries = source ? rootEntries : 0;
  const uint64_t needed = (entries + fat::kEntriesPerSector - 1) / fat::kEntriesPerSector;
  if (needed > kMaxRootSectors) throw Error(kResizeImpossible);
  uint32_t sectors = format.rootDirWanted;
  if (sectors == 0) {
    sectors = std::max<uint32_t>(static_cast<uint32_t>(needed), kDefaultRootSectors);
  } else if (sectors < needed) {
    if (format.fsByte) throw Error(kResizeImpossible);
    sectors = static_cast<uint32_t>(needed);
  }
  rootSectors = sectors;
}

bool FAT16Processor::ComputeClusterCount(const FormatParameters& format,
                                         FATSourceProcessor* source) {
  const uint64_t systemArea = uint64_t{reservedSectors} + rootSectors;
  if (fsSectors <= systemArea) {
    blockCount = 0;
    return false;
  }
  return SettleClusterCount(*this, format, source, fsSectors - systemArea, kMaxFat16Clusters);
}

bool FAT32Processor::ComputeClusterCount(const FormatParameters& format,
                                         FATSourceProcessor* source) {
  if (fsSectors <= reservedSectors) {
    blockCount = 0;
    return false;
  }
  return SettleClusterCount(*this, format, source, fsSectors - reservedSectors, kMaxFat32Clusters);
}

bool FATProcessor::IsClusterSizeTooSmall(uint32_t, uint32_t) const { return false; }

bool FAT32Processor::IsClusterSizeTooSmall(uint32_t sectorsPerCluster, uint32_t clusters) const {
  if (sectorsPerCluster < kFat32SmallestClusterSectors) return true;
  return sectorsPerCluster < kFat32LargeClusterSectors && clusters > kFat32LargeVolumeClusters;
}

uint32_t FATProcessor::GetDataStart() const { return reservedSectors + fatCount * sectorsPerFAT; }

uint32_t FAT16Processor::GetDataStart() const { return FATProcessor::GetDataStart() + rootSectors; }

}  // namespace resizer
