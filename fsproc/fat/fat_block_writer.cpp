// The writing end of a copy: a batch of target clusters, one request per run of consecutive
// clusters, and the blocks of a FAT12/16 fixed root, which go into the root buffer that the
// system area writes last.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

const char kInvalidBlockToWrite[] = "\001Internal error: invalid number of block to be written";
const char kRootNotSpecialWrite[] = "\001Internal error: root directory is not special (write)";
const char kRootDoesNotFit[] = "\001Internal error: root directory does not fit";

using fat::kSectorBytes;

bool IsRootUnit(uint32_t target) {
  return target == FATProcessor::kFirstRootUnit || target == FATProcessor::kNextRootUnit;
}

}  // namespace

void FATProcessor::WriteTargetBlocks(const uint8_t* buffer, const uint32_t* targets, uint32_t count,
                                     uint32_t sectorsPerBlock) {
  const size_t unitBytes = size_t{sectorsPerBlock} * kSectorBytes;
  std::vector<SectorRun> runs;
  uint32_t i = 0;
  while (i < count) {
    uint32_t end = i + 1;
    if (IsRootUnit(targets[i])) {
      if (targets[i] == kFirstRootUnit) nextRootBlock = 0;
      while (end < count && targets[end] == kNextRootUnit) ++end;
      WriteRootBlocks(buffer + i * unitBytes, nextRootBlock, end - i, sectorsPerBlock);
      nextRootBlock += end - i;
    } else {
      const uint32_t cluster = targets[i] - kClusterUnitBase;
      if (targets[i] < kClusterUnitBase || cluster >= blockCount) {
        throw Error(kInvalidBlockToWrite);
      }
      while (end < count && end - i < blockCount - cluster &&
             targets[end] == targets[i] + (end - i)) {
        ++end;
      }
      const SectorRun run{dataStart + cluster * blockSectors, (end - i) * blockSectors,
                          buffer + i * unitBytes};
      if (writerPool) {
        runs.push_back(run);
      } else {
        WriteSectors(run.sector, run.count, run.data);
      }
    }
    i = end;
  }
  if (!runs.empty()) {
    sectorsWritten += uint32_t(writerPool->Write(runs));
    if (cancelFlag->load(std::memory_order_relaxed) != 0) throw Error(kOperationCanceled);
  }
  progress(sectorsWritten, sectorsToCopy);
}

void FAT16Processor::WriteRootBlocks(const uint8_t* buffer, uint32_t firstRootBlock, uint32_t count,
                                     uint32_t sectorsPerBlock) {
  const size_t blockBytes = size_t{sectorsPerBlock} * kSectorBytes;
  const size_t offset = size_t{firstRootBlock} * blockBytes;
  const size_t bytes = size_t{count} * blockBytes;
  const size_t fits = std::min(bytes, rootBuffer.size() - std::min(offset, rootBuffer.size()));
  if (fits != 0) std::memcpy(rootBuffer.data() + offset, buffer, fits);
  // The last root cluster of a larger-clustered layout may reach past the fixed root: that
  // part may hold only the zeros that pad the directory.
  if (std::any_of(buffer + fits, buffer + bytes, [](uint8_t byte) { return byte != 0; })) {
    throw Error(kRootDoesNotFit);
  }
}

void FAT32Processor::WriteRootBlocks(const uint8_t*, uint32_t, uint32_t, uint32_t) {
  throw Error(kRootNotSpecialWrite);
}

}  // namespace resizer
