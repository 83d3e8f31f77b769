// The directory walk of a load: every directory is read once, in one sweep over the disk, and
// every file's chain is checked against its size and claimed, so that no cluster belongs to two
// owners and the statistics and per-cluster usage come out of one pass.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

namespace {

const char kFreeBlockInQueue[] = "\001Internal error: free block in directory queue";
const char kCycleInFAT[] = "\001Internal error: cycle in internal FAT";

using fat::kMaxDirectorySectors;
using fat::kSectorBytes;
// The parent of the root.
constexpr uint32_t kNoParent = 0xFFFFFFFF;
// A stored first character 0xE5 is kept as 0x05, since 0xE5 marks a deleted entry.
constexpr uint8_t kEscapedE5 = 0x05;

using fat::kAttributeOffset;
using fat::kEntryBytes;

bool NameIs(const uint8_t* entry, const char* name) {
  return std::memcmp(entry + fat::kNameOffset, name, 11) == 0;
}

uint32_t EntrySize(const uint8_t* entry) {
  return Processor::LoadLe<uint32_t>(entry + fat::kSizeOffset);
}

// A "." or ".." entry: a directory that is no label.
bool IsDotEntry(const uint8_t* entry, const char* name) {
  const uint8_t kind =
      entry[kAttributeOffset] & (fat::kAttributeDirectory | fat::kAttributeVolumeLabel);
  return NameIs(entry, name) && kind == fat::kAttributeDirectory;
}

// Reads directories into one buffer, kept and grown to the largest directory read.
class DirectoryReader {
 public:
  explicit DirectoryReader(FATProcessor& volume) : volume_(volume) {}

  // The clusters of the chain from cluster, which must be used.
  std::vector<uint32_t> Chain(uint32_t cluster) const;
  // The directory's entries, one request per run of consecutive clusters.
  const uint8_t* Read(const std::vector<uint32_t>& chain);

 private:
  FATProcessor& volume_;
  std::unique_ptr<AlignedSectors> buffer_;
};

std::vector<uint32_t> DirectoryReader::Chain(uint32_t cluster) const {
  if (!volume_.usedClusters.Test(cluster)) throw Error(kFreeBlockInQueue);
  const uint32_t used = volume_.internalFAT.Count();
  std::vector<uint32_t> chain{cluster};
  uint32_t rank = volume_.RankOf(cluster);
  while (volume_.NextRank(rank)) {
    if (chain.size() >= used) throw Error(kCycleInFAT);
    chain.push_back(volume_.ClusterOfRank(rank));
  }
  if (uint64_t{volume_.blockSectors} * chain.size() > kMaxDirectorySectors) ThrowNotEnoughMemory();
  return chain;
}

const uint8_t* DirectoryReader::Read(const std::vector<uint32_t>& chain) {
  const uint32_t spc = volume_.blockSectors;
  const size_t bytes = chain.size() * spc * kSectorBytes;
  if (!buffer_ || buffer_->size() < bytes) {
    buffer_.reset();
    buffer_ = std::make_unique<AlignedSectors>(volume_.sectorSize, bytes);
  }
  for (size_t first = 0; first < chain.size();) {
    size_t end = first + 1;
    while (end < chain.size() && chain[end] == chain[end - 1] + 1) ++end;
    volume_.ReadSectors(volume_.dataStart + chain[first] * spc,
                        static_cast<uint32_t>((end - first) * spc),
                        buffer_->data() + first * spc * kSectorBytes);
    first = end;
  }
  return buffer_->data();
}

// What the walk does with the entries of one directory.
class DirectoryParser {
 public:
  DirectoryParser(FATProcessor& volume, uint32_t directory, uint32_t parent)
      : volume_(volume),
        directory_(directory),
        parent_(parent),
        root_(directory == volume.rootCluster) {}

  void Parse(const uint8_t* entries, uint32_t count);

 private:
  void CheckDotEntries(const uint8_t* entries, uint32_t count) const;
  void MarkDirectoryClusters();
  void TakeLabel(const uint8_t* entry);
  void TakeFile(const uint8_t* entry);
  void TakeDirectory(const uint8_t* entry);
  void NoteSpecialFile(const uint8_t* entry, uint32_t cluster, uint32_t rank);
  void ClaimFileChain(uint32_t rank, uint32_t cluster, uint64_t clusters);
  // Cluster index of an entry's first cluster; stored 0 and 1 wrap beyond every volume.
  uint32_t EntryCluster(const uint8_t* entry) const { return volume_.GetEntryCluster(entry) - 2; }
  // The cluster that follows cluster (of rank rank) when the chain goes on at nextRank.
  uint32_t ClusterAfter(uint32_t cluster, uint32_t rank, uint32_t nextRank) const;
  void ReadWithoutBuffer(uint32_t firstCluster, uint32_t clusters);

  FATProcessor& volume_;
  uint32_t directory_;
  uint32_t parent_;
  bool root_;
};

void DirectoryParser::Parse(const uint8_t* entries, uint32_t count) {
  uint32_t index = 0;
  if (!root_) {
    CheckDotEntries(entries, count);
    index = 2;
  }
  if (volume_.loadMode == FATProcessor::kFullLoad) MarkDirectoryClusters();
  uint32_t counted = index;
  while (index < count) {
    const uint8_t* entry = entries + index * kEntryBytes;
    if (entry[0] == fat::kEndOfDirectory) break;
    if (entry[0] == fat::kDeletedEntry) {
      ++index;
      continue;
    }
    if (entry[kAttributeOffset] == fat::kAttributeLongName) {
      const uint32_t run = fat::AcceptedLongNameRun(entries, index, count);
      if (run == 0) {
        volume_.flags |= kFATLongNameRejected;
        ++index;
        continue;
      }
      counted += run;
      index += run;
      entry = entries + index * kEntryBytes;
    }
    ++index;
    if (entry[kAttributeOffset] & fat::kAttributeVolumeLabel) {
      if (root_) {
        TakeLabel(entry);
      } else {
        ++counted;
      }
      continue;
    }
    ++counted;
    if (fat::IsDirectoryEntry(entry)) {
      TakeDirectory(entry);
    } else {
      TakeFile(entry);
    }
  }
  // The root keeps room for the label entry that a copy or a label change appends, so every
  // count taken from it (the target's root, its clusters, the usage counters) agrees.
  if (root_) ++counted;
  volume_.StoreFileSize(directory_, uint64_t{counted} * kEntryBytes, true);
}

void DirectoryParser::CheckDotEntries(const uint8_t* entries, uint32_t count) const {
  if (count < 2) throw Error(kDirectoryCorrupted);
  const uint8_t* dot = entries;
  const uint8_t* dotDot = entries + kEntryBytes;
  if (!IsDotEntry(dot, ".          ") || volume_.GetEntryCluster(dot) != directory_ + 2) {
    throw Error(kDirectoryCorrupted);
  }
  // A ".." to the root holds 0 on every FAT type.
  const uint32_t stored = volume_.GetEntryCluster(dotDot);
  const bool parentMatches =
      stored == parent_ + 2 || (stored == 0 && parent_ == volume_.rootCluster);
  if (!IsDotEntry(dotDot, "..         ") || !parentMatches) throw Error(kDirectoryCorrupted);
}

void DirectoryParser::MarkDirectoryClusters() {
  if (!volume_.HasRootChain() && root_) return;
  uint32_t rank = volume_.RankOf(directory_);
  do {
    volume_.directoryClusters.Set(rank);
  } while (volume_.NextRank(rank));
}

void DirectoryParser::TakeLabel(const uint8_t* entry) {
  uint8_t* label = volume_.label.data();
  std::memcpy(label, entry + fat::kNameOffset, 11);
  if (label[0] == kEscapedE5) label[0] = fat::kDeletedEntry;
  fat::NormaliseLabel(label);
}

void DirectoryParser::TakeFile(const uint8_t* entry) {
  const uint32_t size = EntrySize(entry);
  if (size == 0) {
    if (volume_.GetEntryCluster(entry) != 0) volume_.flags |= kFATIrregular;
    ++volume_.fileCount;
    return;
  }
  const uint32_t cluster = EntryCluster(entry);
  if (cluster >= volume_.blockCount) throw Error(kDirectoryCorrupted);
  if (!volume_.usedClusters.Test(cluster)) throw Error(kFatCorrupted);
  const uint32_t rank = volume_.RankOf(cluster);
  NoteSpecialFile(entry, cluster, rank);
  const uint64_t clusterBytes = uint64_t{volume_.blockSectors} * kSectorBytes;
  ClaimFileChain(rank, cluster, (size + clusterBytes - 1) / clusterBytes);
  volume_.StoreFileSize(cluster, size, false);
}

// Swap and hibernation files may be left out of an image; the saved boot sectors of a dual-boot
// setup follow the volume when it moves.
void DirectoryParser::NoteSpecialFile(const uint8_t* entry, uint32_t cluster, uint32_t rank) {
  if (volume_.excludeSwapFiles &&
      (NameIs(entry, "WIN386  SWP") ||
       (root_ && (NameIs(entry, "PAGEFILESYS") || NameIs(entry, "HIBERFILSYS"))))) {
    volume_.excludedFiles.push_back(rank);
  }
  if (EntrySize(entry) != kSectorBytes) return;
  if (root_ && NameIs(entry, "BOOTSECTDOS")) {
    volume_.bootSectDosSector = volume_.ClusterSector(cluster);
  } else if (directory_ == volume_.cmdconsCluster && NameIs(entry, "BOOTSECTDAT")) {
    volume_.bootSectDatSector = volume_.ClusterSector(cluster);
  }
}

// Exactly the clusters the size needs are claimed; a longer chain is cut after them.
void DirectoryParser::ClaimFileChain(uint32_t rank, uint32_t cluster, uint64_t clusters) {
  const bool snapshot = volume_.loadMode == FATProcessor::kSnapshotLoad;
  uint32_t runStart = cluster;
  uint32_t runLength = 0;
  for (uint64_t taken = 1;; ++taken) {
    if (volume_.visited.Test(rank)) throw Error(kFatCorrupted);
    volume_.visited.Set(rank);
    ++runLength;
    if (taken == clusters) break;
    const uint32_t link = volume_.internalFAT.Get(rank);
    if (link == 2) {
      throw Error((volume_.flags & kFATIrregular) ? kFatCorrupted : kInvalidFileSize);
    }
    if (link < 3) throw Error(kFatCorrupted);
    if (snapshot) {
      const uint32_t next = ClusterAfter(cluster, rank, link - 3);
      if (next != cluster + 1) {
        ReadWithoutBuffer(runStart, runLength);
        runStart = next;
        runLength = 0;
      }
      cluster = next;
    }
    rank = link - 3;
  }
  if (snapshot) ReadWithoutBuffer(runStart, runLength);
  if (volume_.internalFAT.Get(rank) != 2) {
    volume_.internalFAT.Set(rank, 2);
    volume_.flags |= kFATIrregular;
  }
}

uint32_t DirectoryParser::ClusterAfter(uint32_t cluster, uint32_t rank, uint32_t nextRank) const {
  if (nextRank == rank + 1 && volume_.usedClusters.Test(cluster + 1)) return cluster + 1;
  return volume_.ClusterOfRank(nextRank);
}

void DirectoryParser::ReadWithoutBuffer(uint32_t firstCluster, uint32_t clusters) {
  const uint32_t spc = volume_.blockSectors;
  volume_.ReadSectors(volume_.dataStart + firstCluster * spc, clusters * spc, nullptr);
}

void DirectoryParser::TakeDirectory(const uint8_t* entry) {
  if (EntrySize(entry) != 0) throw Error(kDirectoryCorrupted);
  const uint32_t cluster = EntryCluster(entry);
  if (root_ && NameIs(entry, "CMDCONS    ")) volume_.cmdconsCluster = cluster;
  volume_.QueueDirectory(cluster, directory_);
}

}  // namespace

void FATProcessor::WalkDirectoryTree() {
  directoryQueue.clear();
  ScanRootDirectory();
  DirectoryReader reader(*this);
  uint32_t lastCluster = 0;
  while (!directoryQueue.empty()) {
    // The nearest directory at or after the last one read, so the walk sweeps the disk once.
    auto next = directoryQueue.lower_bound(lastCluster);
    if (next == directoryQueue.end()) next = directoryQueue.begin();
    const auto [cluster, parent] = *next;
    directoryQueue.erase(next);
    const std::vector<uint32_t> chain = reader.Chain(cluster);
    lastCluster = chain.back();
    const uint8_t* entries = reader.Read(chain);
    const auto count = static_cast<uint32_t>(chain.size() * blockSectors * fat::kEntriesPerSector);
    ParseDirectory(entries, count, cluster, parent);
  }
}

void FATProcessor::ParseDirectory(const uint8_t* entries, uint32_t count, uint32_t cluster,
                                  uint32_t parent) {
  DirectoryParser(*this, cluster, parent).Parse(entries, count);
}

// Claims the directory's chain at once, so a second entry naming it is caught; the quick load
// walks only the root (and, leaving swap files out, the root's own subdirectories) and counts
// the other directories by their chains.
void FATProcessor::QueueDirectory(uint32_t cluster, uint32_t parent) {
  if (cluster >= blockCount) throw Error(kDirectoryCorrupted);
  if (!usedClusters.Test(cluster)) throw Error(kFatCorrupted);
  uint32_t rank = RankOf(cluster);
  uint64_t length = 0;
  for (;;) {
    if (visited.Test(rank)) throw Error(kFatCorrupted);
    visited.Set(rank);
    if (++length * blockSectors > kMaxDirectorySectors) throw Error(kFatCorrupted);
    const uint32_t link = internalFAT.Get(rank);
    if (link == 2) break;
    if (link < 3) throw Error(kFatCorrupted);
    rank = link - 3;
  }
  const bool root = cluster == rootCluster;
  if (loadMode == kQuickLoad && !root && (!excludeSwapFiles || parent != rootCluster)) {
    StoreFileSize(cluster, length * blockSectors * kSectorBytes, true);
    return;
  }
  directoryQueue.emplace(cluster, parent);
}

void FAT16Processor::ScanRootDirectory() {
  const uint32_t first = dataStart - rootSectors;
  const size_t bytes = size_t{rootSectors} * kSectorBytes;
  AlignedSectors buffer(sectorSize, bytes);
  ReadSectors(first, rootSectors, buffer.data());
  rootBuffer.assign(buffer.data(), buffer.data() + bytes);
  ParseDirectory(rootBuffer.data(), rootSectors * fat::kEntriesPerSector, rootCluster, kNoParent);
}

void FAT32Processor::ScanRootDirectory() { QueueDirectory(rootCluster, kNoParent); }

uint32_t FAT16Processor::GetEntryCluster(const uint8_t* entry) const {
  return Processor::LoadLe<uint16_t>(entry + fat::kClusterLowOffset);
}

uint32_t FAT32Processor::GetEntryCluster(const uint8_t* entry) const {
  const uint32_t high = Processor::LoadLe<uint16_t>(entry + fat::kClusterHighOffset);
  return high << 16 | Processor::LoadLe<uint16_t>(entry + fat::kClusterLowOffset);
}

}  // namespace resizer
