// ConvertDirectory: a directory rewritten for the target of a copy (clusters renumbered through
// the block map, deleted entries and broken long-name runs dropped, so it comes out compacted),
// or in place for a label change (clusters kept).

#include <cstring>
#include <optional>

#include "core/byte_order.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

const char kNotADirectory[] = "\001Internal error: attempt to copy non-directory as directory";
const char kNoSpaceToConvert[] = "\001Internal error: not enough space to convert directory";
const char kDirectoryCorruptedInCopy[] = "\001Internal error: FAT directory became corrupted";
const char kInvalidBlockMapValue[] = "\001Internal error: invalid value in block map";
const char kNoSpaceForLabel[] = "\001Internal error: not enough space to place volume label";

constexpr uint8_t kDotName[11] = {'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr uint8_t kDotDotName[11] = {'.', '.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
// First cluster numbers a target may not reach: the reserved and end-of-chain values.
constexpr uint32_t kFat16ClusterLimit = 0xFFF6;
constexpr uint32_t kFat32ClusterLimit = 0x0FFFFFEF;

const uint8_t* Entry(const uint8_t* entries, uint32_t index) {
  return entries + size_t{index} * fat::kEntryBytes;
}
uint8_t* Entry(uint8_t* entries, uint32_t index) {
  return entries + size_t{index} * fat::kEntryBytes;
}

bool IsLongNameEntry(const uint8_t* entry) {
  return entry[fat::kAttributeOffset] == fat::kAttributeLongName;
}
bool IsLabelEntry(const uint8_t* entry) {
  return !IsLongNameEntry(entry) && (entry[fat::kAttributeOffset] & fat::kAttributeVolumeLabel);
}

void CheckDotEntries(const uint8_t* entries, uint32_t count) {
  if (count < 2 || std::memcmp(Entry(entries, 0), kDotName, 11) != 0 ||
      std::memcmp(Entry(entries, 1), kDotDotName, 11) != 0) {
    throw Error(kNotADirectory);
  }
}

// Renumbers the first clusters of one copied short entry for the target.
class ClusterRenumbering {
 public:
  ClusterRenumbering(FATProcessor& source, const NumberArray& blockMap, uint32_t mapBase)
      : source_(source),
        blockMap_(blockMap),
        mapBase_(mapBase),
        writeHighWord_(source.GetType() == kFsFat32 || source.peerType == kFsFat32),
        limit_(source.peerType == kFsFat32 ? kFat32ClusterLimit : kFat16ClusterLimit) {}

  void Apply(uint8_t* entry) const {
    if (IsLabelEntry(entry)) return;
    const bool directory = fat::IsDirectoryEntry(entry);
    const bool empty = Processor::LoadLe<uint32_t>(entry + fat::kSizeOffset) == 0;
    // An empty file's cluster is not part of the copy: keeping the number would point it at
    // whatever the target puts there.
    if (!directory && empty) return Store(entry, 0);
    Store(entry, Target(entry));
  }

 private:
  uint32_t Target(const uint8_t* entry) const {
    const uint32_t stored = source_.GetEntryCluster(entry);
    // 0 is the root (the ".." of a first-level directory) or no cluster at all; a ".." that
    // names the root's own cluster means the same. In a merge the second volume's root is a
    // folder, whose cluster they take.
    if (stored == 0) return source_.folderCluster;
    const uint32_t cluster = stored - 2;
    if (stored < 2 || cluster >= source_.blockCount || !source_.usedClusters.Test(cluster)) {
      throw Error(kDirectoryCorruptedInCopy);
    }
    if (source_.HasRootChain() && cluster == source_.rootCluster) return source_.folderCluster;
    const uint32_t block = source_.RankOf(cluster) * source_.blocksPerCluster;
    const uint32_t value = blockMap_.Get(source_.GetFirstBlockIndex(block) + mapBase_);
    // Values 0 to 2 are unassigned blocks and the fixed root, never a cluster.
    if (value < 3 || value - 1 >= limit_) throw Error(kInvalidBlockMapValue);
    return value - 1;
  }

  void Store(uint8_t* entry, uint32_t cluster) const {
    Processor::StoreLe<uint16_t>(entry + fat::kClusterLowOffset, uint16_t(cluster & 0xFFFF));
    if (writeHighWord_) {
      Processor::StoreLe<uint16_t>(entry + fat::kClusterHighOffset, uint16_t(cluster >> 16));
    }
  }

  FATProcessor& source_;
  const NumberArray& blockMap_;
  uint32_t mapBase_;
  bool writeHighWord_;
  uint32_t limit_;
};

}  // namespace

// Entries move only towards the front, so out may be entries itself.
uint32_t FATProcessor::ConvertDirectory(const uint8_t* entries, uint32_t count, uint8_t* out,
                                        uint32_t outCount, const NumberArray* blockMap,
                                        uint32_t mapBase, bool isRoot) {
  if (!isRoot) CheckDotEntries(entries, count);
  std::optional<ClusterRenumbering> renumbering;
  if (blockMap) renumbering.emplace(*this, *blockMap, mapBase);

  uint32_t written = 0;
  const auto keep = [&](uint32_t first, uint32_t run) {
    if (run > outCount - written) throw Error(kNoSpaceToConvert);
    std::memmove(Entry(out, written), Entry(entries, first), size_t{run} * fat::kEntryBytes);
    written += run;
    if (renumbering) renumbering->Apply(Entry(out, written - 1));
  };

  uint32_t i = 0;
  while (i < count && Entry(entries, i)[0] != fat::kEndOfDirectory) {
    const uint8_t* entry = Entry(entries, i);
    if (entry[0] == fat::kDeletedEntry || (isRoot && IsLabelEntry(entry))) {
      ++i;
    } else if (IsLongNameEntry(entry)) {
      const uint32_t k = fat::AcceptedLongNameRun(entries, i, count);
      if (k == 0) {
        ++i;
      } else {
        keep(i, k + 1);
        i += k + 1;
      }
    } else {
      keep(i, 1);
      ++i;
    }
  }

  if (isRoot && !fat::IsBlankLabel(label.data())) {
    if (written >= outCount) throw Error(kNoSpaceForLabel);
    fat::WriteLabelEntry(Entry(out, written++), label.data(), DosTimestamp());
  }
  std::memset(Entry(out, written), 0, size_t{outCount - written} * fat::kEntryBytes);
  return written;
}

}  // namespace resizer
