// Reading a batch of handed-out blocks for the target: file data in one request per run of
// blocks that lie side by side on disk, directories (and the fixed root) read whole and
// rewritten for the target's cluster numbers.
#include <cstring>
#include <memory>
#include <vector>

#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

namespace {

const char kInvalidDirectoryChain[] = "\001Internal error: invalid directory FAT chain";
const char kNoSpaceToReadDirectory[] = "\001Internal error: not enough space to read directory";
const char kBlockBelowOffset[] = "\001Internal error: block number is less then offset";
const char kInvalidReadCount[] = "\001Internal error: invalid number of block to be read";
const char kRootNotSpecialRead[] = "\001Internal error: root directory is not special (read)";

using fat::kMaxDirectorySectors;
using fat::kSectorBytes;

// One ReadBlocks call: the caller's list and buffer, and where the reading has got to.
class BatchReader {
 public:
  BatchReader(FATProcessor& volume, uint8_t* buffer, const uint32_t* list, uint32_t count,
              uint32_t numberBase, const NumberArray& blockMap, uint32_t mapBase)
      : volume_(volume),
        buffer_(buffer),
        list_(list),
        count_(count),
        numberBase_(numberBase),
        blockMap_(blockMap),
        mapBase_(mapBase),
        blockSectors_(volume.CopyBlockSectors()),
        blockBytes_(size_t{blockSectors_} * kSectorBytes),
        ownBlocks_(volume.GetBlockCount()) {}

  void ReadAll() {
    for (uint32_t i = 0; i < count_;) i += ReadUnit(i);
  }

 private:
  uint8_t* Slot(uint32_t index) const { return buffer_ + index * blockBytes_; }
  // The source's own block number of an entry that is not kZeroBlock or kFixedRoot.
  uint32_t OwnNumber(uint32_t entry) const {
    if (entry < numberBase_) throw Error(kBlockBelowOffset);
    return entry - numberBase_;
  }

  uint32_t ReadUnit(uint32_t index);
  uint32_t ReadRoot(uint32_t index);
  uint32_t ReadDirectory(uint32_t index, uint32_t block);
  uint32_t ReadFileRun(uint32_t index, uint32_t block);
  uint32_t FileBlockSector(uint32_t block) const;
  std::vector<uint32_t> DirectoryChain(uint32_t head) const;

  FATProcessor& volume_;
  uint8_t* buffer_;
  const uint32_t* list_;
  uint32_t count_;
  uint32_t numberBase_;
  const NumberArray& blockMap_;
  uint32_t mapBase_;
  uint32_t blockSectors_;
  size_t blockBytes_;
  uint32_t ownBlocks_;
};

// Reads what starts at list entry index; returns the entries it filled.
uint32_t BatchReader::ReadUnit(uint32_t index) {
  const uint32_t entry = list_[index];
  if (entry == kZeroBlock) {
    std::memset(Slot(index), 0, blockBytes_);
    return 1;
  }
  if (entry == kFixedRoot) return ReadRoot(index);
  const uint32_t block = OwnNumber(entry);
  // Numbers right after the source's own blocks stand for its fixed root (a merge numbers them).
  if (block >= ownBlocks_) {
    if (block != ownBlocks_) throw Error(kInvalidReadCount);
    return ReadRoot(index);
  }
  if (volume_.IsDirectoryRank(block / volume_.blocksPerCluster)) return ReadDirectory(index, block);
  return ReadFileRun(index, block);
}

uint32_t BatchReader::ReadRoot(uint32_t index) {
  const uint32_t entries = volume_.GetRootBlockCount();
  if (uint64_t{index} + entries > count_) throw Error(kInvalidReadCount);
  volume_.ReadRootBlocks(Slot(index), entries, blockSectors_, blockMap_, mapBase_);
  return entries;
}

std::vector<uint32_t> BatchReader::DirectoryChain(uint32_t head) const {
  std::vector<uint32_t> chain;
  const uint32_t used = volume_.UsedClusterCount();
  uint32_t rank = head;
  for (;;) {
    if (chain.size() >= used || !volume_.IsDirectoryRank(rank)) throw Error(kInvalidDirectoryChain);
    chain.push_back(volume_.ClusterOfRank(rank));
    const uint32_t link = volume_.internalFAT.Get(rank);
    if (link == 2) break;
    if (link < 3) throw Error(kInvalidDirectoryChain);
    rank = link - 3;
  }
  if (uint64_t{chain.size()} * volume_.blockSectors > kMaxDirectorySectors) {
    throw Error(kNoSpaceToReadDirectory);
  }
  return chain;
}

// A directory is listed from its first block, as GetBlocks hands it out: the blocks its used
// entries need, then padding to whole target clusters. The whole chain is read and converted
// into those entries.
uint32_t BatchReader::ReadDirectory(uint32_t index, uint32_t block) {
  const uint32_t rank = block / volume_.blocksPerCluster;
  const uint32_t head = volume_.DirectoryHeadOf(rank);
  if (block != head * volume_.blocksPerCluster) throw Error(kInvalidDirectoryChain);
  const uint32_t needed = volume_.directoryBlocks.Get(volume_.DirectoryOrdinal(head));
  const uint32_t entries = volume_.WholeTargetClusterEntries(needed);
  if (uint64_t{index} + entries > count_) throw Error(kInvalidReadCount);

  const std::vector<uint32_t> chain = DirectoryChain(head);
  const uint32_t spc = volume_.blockSectors;
  AlignedSectors directory(kSectorBytes, chain.size() * spc * kSectorBytes);
  for (size_t i = 0; i < chain.size();) {
    size_t run = 1;
    while (i + run < chain.size() && chain[i + run] == chain[i] + run) ++run;
    volume_.ReadSectors(volume_.dataStart + chain[i] * spc, static_cast<uint32_t>(run * spc),
                        directory.data() + i * spc * kSectorBytes);
    i += run;
  }
  const auto entryCount = static_cast<uint32_t>(chain.size() * spc * fat::kEntriesPerSector);
  const auto outCount = static_cast<uint32_t>(entries * blockBytes_ / fat::kEntryBytes);
  volume_.ConvertDirectory(directory.data(), entryCount, Slot(index), outCount, &blockMap_,
                           mapBase_, volume_.IsRootRank(head));
  return entries;
}

uint32_t BatchReader::FileBlockSector(uint32_t block) const {
  const uint32_t perCluster = volume_.blocksPerCluster;
  const uint32_t cluster = volume_.ClusterOfRank(block / perCluster);
  return volume_.dataStart + cluster * volume_.blockSectors + block % perCluster * blockSectors_;
}

// File blocks that follow each other on disk, read with one request.
uint32_t BatchReader::ReadFileRun(uint32_t index, uint32_t block) {
  const uint32_t first = FileBlockSector(block);
  uint32_t length = 1;
  while (index + length < count_) {
    const uint32_t entry = list_[index + length];
    if (entry == kZeroBlock || entry == kFixedRoot || entry < numberBase_) break;
    const uint32_t next = entry - numberBase_;
    if (next >= ownBlocks_ || volume_.IsDirectoryRank(next / volume_.blocksPerCluster)) break;
    if (FileBlockSector(next) != first + uint64_t{length} * blockSectors_) break;
    ++length;
  }
  volume_.ReadSectors(first, length * blockSectors_, Slot(index));
  return length;
}

}  // namespace

void FATProcessor::ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count,
                              uint32_t numberBase, const NumberArray& blockMap, uint32_t mapBase) {
  BatchReader(*this, buffer, list, count, numberBase, blockMap, mapBase).ReadAll();
}

// The fixed root, rewritten for the target, fills count blocks from the first. It is taken from
// the copy the load keeps: the root lies outside the data area, where the range flags report no
// pending source data, so in a copy onto the same disk target clusters may already have been
// written over it when its turn comes.
void FAT16Processor::ReadRootBlocks(uint8_t* buffer, uint32_t count, uint32_t sectorsPerBlock,
                                    const NumberArray& blockMap, uint32_t mapBase) {
  const size_t rootBytes = size_t{rootSectors} * kSectorBytes;
  std::unique_ptr<AlignedSectors> read;
  const uint8_t* root = rootBuffer.data();
  if (rootBuffer.size() != rootBytes) {
    read = std::make_unique<AlignedSectors>(kSectorBytes, rootBytes);
    ReadSectors(dataStart - rootSectors, rootSectors, read->data());
    root = read->data();
  }
  const uint64_t outCount = uint64_t{count} * sectorsPerBlock * fat::kEntriesPerSector;
  ConvertDirectory(root, rootSectors * fat::kEntriesPerSector, buffer,
                   static_cast<uint32_t>(outCount), &blockMap, mapBase, true);
}

void FAT32Processor::ReadRootBlocks(uint8_t*, uint32_t, uint32_t, const NumberArray&, uint32_t) {
  throw Error(kRootNotSpecialRead);
}

}  // namespace resizer
