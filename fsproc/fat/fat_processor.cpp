#include "fsproc/fat/fat_processor.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_raw_table.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace {

const char kErrorDuringSecondPass[] = "\001Internal error: error during second pass";
const char kInvalidClusterSize[] = "\001Internal error: invalid cluster size";
const char kInvalidFATSectorSize[] = "\001Internal error: invalid FAT sector size";
const char kInvalidFATInformation[] = "\001Internal error: invalid FAT partition information";
const char kInvalidFAT16Information[] = "\001Internal error: invalid FAT16 partition information";

constexpr uint32_t kMaxFATCount = 127;
constexpr uint32_t kMaxRootSectors = 4095;
constexpr uint32_t kFAT12OptionBit = 1;
constexpr size_t kActiveFATWord = 8;  // fsData: the eight usage counters, then the active FAT
constexpr std::array<uint8_t, 11> kDefaultLoaderName = {'L', 'O', 'A', 'D', 'M', 'G',
                                                        'R', ' ', 'S', 'Y', 'S'};

std::unique_ptr<FSProcessor> CreateFAT16() { return std::make_unique<FAT16Processor>(); }
std::unique_ptr<FSProcessor> CreateFAT32() { return std::make_unique<FAT32Processor>(); }

// Appends a region bound. An empty region between two bounds disappears together with the bound
// in front of it, so the regions on both sides of it become one.
void AddBound(std::vector<uint32_t>& bounds, uint32_t bound) {
  if (bound != bounds.back()) {
    bounds.push_back(bound);
  } else if (bounds.size() > 1) {
    bounds.pop_back();
  }
}

}  // namespace

GetBlocksError::GetBlocksError() : Error(kErrorDuringSecondPass) {}

FATSourceProcessor::FATSourceProcessor() { usedClustersBySize.fill(1); }
FATSourceProcessor::~FATSourceProcessor() = default;

FATProcessor::FATProcessor() : loaderName(kDefaultLoaderName) {
  std::fill_n(label.begin(), 11, ' ');
}
FATProcessor::~FATProcessor() = default;

FAT16Processor::FAT16Processor() = default;
FAT16Processor::~FAT16Processor() = default;

FAT32Processor::FAT32Processor() = default;
FAT32Processor::~FAT32Processor() = default;

FATSourceProcessorEx::FATSourceProcessorEx() = default;
FATSourceProcessorEx::~FATSourceProcessorEx() = default;

void RegisterFATProcessors() {
  SetFSProcessorCreator(kFsFat16, CreateFAT16);
  SetFSProcessorCreator(kFsFat32, CreateFAT32);
}

uint32_t FATProcessor::GetClusterShift() const {
  if (!fat::IsClusterSize(blockSectors)) throw Error(kInvalidClusterSize);
  return static_cast<uint32_t>(std::countr_zero(blockSectors));
}

void FATProcessor::RebuildRankIndex() {
  rankIndex = std::make_unique<BitmapRankIndex>(usedClusters);
}

uint32_t FATProcessor::RankOf(uint32_t cluster) const {
  return rankIndex->CountSetBits(0, cluster);
}

uint32_t FATProcessor::ClusterOfRank(uint32_t rank) const {
  return rankIndex->FindNthSetBit(0, rank, blockCount);
}

void FATProcessor::GetParameters(PartitionParameters& parameters) {
  FSProcessor::GetParameters(parameters);
  parameters.metaStart = reservedSectors;
  parameters.fatSectors = sectorsPerFAT;
  parameters.fatCount = fatCount;
  parameters.fsWordA = rootEntries;
  std::copy(usedClustersBySize.begin(), usedClustersBySize.end(), parameters.fsData.begin());
  parameters.fsData[kActiveFATWord] = activeFAT;
}

void FAT16Processor::GetParameters(PartitionParameters& parameters) {
  FATProcessor::GetParameters(parameters);
  parameters.rootDirSectors = rootSectors;
  if (IsFAT12()) parameters.options |= kFAT12OptionBit;
}

void FATProcessor::SetParameters(const PartitionParameters& parameters) {
  FSProcessor::SetParameters(parameters);
  if (parameters.sectorSize != fat::kSectorBytes) throw Error(kInvalidFATSectorSize);
  if (!fat::IsClusterSize(parameters.blockSectors)) throw Error(kInvalidClusterSize);
  reservedSectors = parameters.metaStart;
  sectorsPerFAT = parameters.fatSectors;
  fatCount = parameters.fatCount;
  rootEntries = parameters.fsWordA;
  std::copy_n(parameters.fsData.begin(), usedClustersBySize.size(), usedClustersBySize.begin());
  activeFAT = static_cast<uint8_t>(parameters.fsData[kActiveFATWord]);
  // A record keeps the entry width of a 4,085-cluster volume in its FAT12 bit.
  wideEntriesAtBoundary =
      GetType() == kFsFat16 && blockCount == 4085 && (parameters.options & kFAT12OptionBit) == 0;

  // In 64 bits: wrapped sums must not make a damaged record add up.
  const uint64_t systemSectors = uint64_t{reservedSectors} + uint64_t{fatCount} * sectorsPerFAT +
                                 (GetType() == kFsFat16 ? rootSectors : 0);
  const bool valid = reservedSectors != 0 && fatCount >= 1 && fatCount <= kMaxFATCount &&
                     activeFAT < fatCount && sectorsPerFAT >= GetFATSectors(blockCount) &&
                     systemSectors + uint64_t{blockCount} * blockSectors == fsSectors;
  if (!valid) throw Error(kInvalidFATInformation);
  dataStart = static_cast<uint32_t>(systemSectors);
}

void FAT16Processor::SetParameters(const PartitionParameters& parameters) {
  rootSectors = parameters.rootDirSectors;
  FATProcessor::SetParameters(parameters);
  // The count includes the entry kept for a label, which a full root has no sector for.
  const uint64_t heldEntries = rootEntries > 0 ? rootEntries - 1 : 0;
  const uint64_t entrySectors = (heldEntries + fat::kEntriesPerSector - 1) / fat::kEntriesPerSector;
  if (rootSectors > kMaxRootSectors || rootSectors < entrySectors) {
    throw Error(kInvalidFAT16Information);
  }
}

void FATProcessor::SetVolumeLabel(const FormatParameters& format) {
  if (!format.labelGiven) return;
  ReadControlStructures(1, nullptr);
  label.fill(0);
  std::copy_n(format.label.begin(), 11, label.begin());
  fat::NormaliseLabel(label.data());
  DisableCancel();
  WriteVolumeLabel();
}

void FATProcessor::GetBitmap(Bitmap& used) {
  rankIndex.reset();
  uint32_t rank = 0;
  for (uint32_t cluster = Bitmap::FindNthSetBit(usedClusters, 0, 0, blockCount);
       cluster != Bitmap::kNotFound;
       cluster = Bitmap::FindNthSetBit(usedClusters, cluster + 1, 0, blockCount), ++rank) {
    // Bad clusters (1) and clusters no file reaches (0) are not copied.
    if (internalFAT.Get(rank) <= 1) usedClusters.Clear(cluster);
  }
  std::swap(used, usedClusters);
}

void FATProcessor::GetRegionBounds(NumberArray& bounds) {
  const uint32_t activeStart = reservedSectors + activeFAT * sectorsPerFAT;
  std::vector<uint32_t> list{0};
  AddBound(list, reservedSectors);
  AddBound(list, activeStart);
  AddBound(list, activeStart + sectorsPerFAT);
  AddBound(list, reservedSectors + fatCount * sectorsPerFAT);
  // The data area always ends the list: an empty root before it only adds no bound.
  if (dataStart != list.back()) list.push_back(dataStart);
  bounds.Resize(static_cast<uint32_t>(list.size()), list.back());
  for (uint32_t i = 0; i < list.size(); ++i) bounds.Set(i, list[i]);
}

}  // namespace resizer
