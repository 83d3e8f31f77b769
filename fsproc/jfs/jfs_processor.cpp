#include "fsproc/jfs/jfs_processor.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace {

const char kInvalidSectorSize[] = "\001Internal error: invalid sector size in JFS superblock";
const char kInvalidBlockSize[] = "\001Internal error: invalid block size in JFS superblock";
const char kInvalidAgSize[] = "\001Internal error: invalid alloc-group size in JFS superblock";
const char kInvalidLogPosition[] = "\001Internal error: Invalid journal or fsck position";
const char kInvalidMapInode[] = "\001Internal error: invalid JFS bitmap inode";
const char kInvalidDmapStart[] = "\001Internal error: Invalid start block in dmap";
const char kCorruptBlockMap[] = "\001Internal error: Corrupt JFS block bitmap";

constexpr uint32_t kPageBytes = 4096;
constexpr uint64_t kSuperblockOffset = 32768;
constexpr uint64_t kMapInodeOffset = 46080;
constexpr uint32_t kInodeBytes = 512;
constexpr uint64_t kMapPagesOffset = 65536;
constexpr uint32_t kLogPagesPerRead = 256;
constexpr uint32_t kBlocksPerDmap = 8192;
constexpr uint32_t kMaxAgCount = 127;

// Superblock fields.
constexpr uint32_t kVersion = 4;
constexpr uint32_t kSize = 8;
constexpr uint32_t kBlockSize = 16;
constexpr uint32_t kPhysicalBlockSize = 24;
constexpr uint32_t kAgSize = 32;
constexpr uint32_t kLogLength = 72;
constexpr uint32_t kLogAddress = 76;
constexpr uint32_t kFsckLength = 80;
constexpr uint32_t kFsckAddress = 84;
constexpr uint32_t kUuid = 136;
constexpr uint32_t kLabel = 152;
constexpr uint32_t kLabelLength = 16;

// Log pages.
constexpr uint32_t kLogMagic = 0x87654321;
constexpr uint32_t kLogSize = 12;
constexpr uint32_t kHeaderPage = 0;
constexpr uint32_t kHeaderEnd = 6;
constexpr uint32_t kTrailerPage = 4088;
constexpr uint32_t kTrailerEnd = 4094;
constexpr uint32_t kEmptyPageEnd = 8;

// Dmap fields.
constexpr uint32_t kDmapBlocks = 0;
constexpr uint32_t kDmapFree = 4;
constexpr uint32_t kDmapStart = 8;
constexpr uint32_t kDmapWorkingMap = 2048;

std::unique_ptr<FSProcessor> CreateJFSProcessor() { return std::make_unique<JFSProcessor>(); }

uint32_t Get32(const uint8_t* record, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(record + offset);
}
uint32_t Get24(const uint8_t* record, uint32_t offset) { return Get32(record, offset) & 0xFFFFFF; }

bool IsBlockSize(uint32_t bytes) {
  return bytes == 512 || bytes == 1024 || bytes == 2048 || bytes == 4096;
}

// Summary pages of the map file: the dmap control pages of the three levels.
bool IsSummaryPage(uint32_t page) { return page % 1025 == 3 || page % 1049601 == 2; }

// A map word is stored little-endian with its first block in bit 31 (the word byte-swapped and
// each byte's bits reversed, as mkfs.jfs writes it); a Bitmap keeps the first block in bit 0.
uint32_t ReverseBits(uint32_t word) {
  uint32_t reversed = 0;
  for (int i = 0; i < 32; ++i, word >>= 1) reversed = reversed << 1 | (word & 1);
  return reversed;
}

}  // namespace

void RegisterJFSProcessor() { SetFSProcessorCreator(kFsJfs, CreateJFSProcessor); }

void JFSProcessor::ReadPages(uint64_t byteOffset, uint32_t count, uint8_t* buffer) {
  const uint64_t sector = byteOffset / sectorSize;
  if (sector > fsSectors) throw Error(kInvalidPartitionSize);
  ReadSectors(static_cast<uint32_t>(sector), count * (kPageBytes / sectorSize), buffer);
}

void JFSProcessor::ReadSuperblock() {
  if (!IsBlockSize(sectorSize)) throw InvalidFileSystem();
  if (uint64_t{fsSectors} * sectorSize < kSuperblockOffset + kPageBytes) throw InvalidFileSystem();
  AlignedSectors page(sectorSize, kPageBytes);
  ReadPages(kSuperblockOffset, 1, page.data());
  const uint8_t* super = page.data();
  if (std::memcmp(super, "JFS1", 4) != 0) throw InvalidFileSystem();
  if (Get32(super, kVersion) > 2) throw ErrorInSuperblock(kUnsupportedFsVersion);
  if (Get32(super, kPhysicalBlockSize) != sectorSize) throw Error(kInvalidSectorSize);
  CheckSuperblockSizes(super);
  std::copy_n(super + kUuid, kVolumeIdBytes, volumeId.begin());
  label.fill(0);
  std::copy_n(super + kLabel, kLabelLength, label.begin());
}

void JFSProcessor::CheckSuperblockSizes(const uint8_t* super) {
  // The block size is checked before it divides anything.
  const uint32_t blockBytes = Get32(super, kBlockSize);
  if (!IsBlockSize(blockBytes) || blockBytes < sectorSize) throw Error(kInvalidBlockSize);
  blockSectors = blockBytes / sectorSize;
  const uint64_t size = Processor::LoadLe<uint64_t>(super + kSize);
  if ((size >> 32) != 0 || (size & 0xFFFFFFFF) + blockSectors > 0xFFFFFFFF) {
    throw ErrorInSuperblock(kUnsupportedFsVersion);
  }
  blockCount = static_cast<uint32_t>(size / blockSectors);
  agSize = Get32(super, kAgSize);
  if (std::popcount(agSize >> 13) != 1 || blockCount / agSize > kMaxAgCount) {
    throw Error(kInvalidAgSize);
  }
  logLength = Get24(super, kLogLength);
  logAddress = Get32(super, kLogAddress);
  fsckLength = Get24(super, kFsckLength);
  fsckAddress = Get32(super, kFsckAddress);
  const uint64_t needed = (uint64_t{logLength} + blockCount + fsckLength) * blockSectors;
  if (needed > fsSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
  if (fsckAddress != blockCount || logAddress != uint64_t{blockCount} + fsckLength) {
    throw Error(kInvalidLogPosition);
  }
}

void JFSProcessor::ReadControlStructures(uint32_t mode, const PartitionParameters* stored) {
  if (mode & 1) {
    freeBlocks = ReadControlPageFree();
    return;
  }
  if (stored) {
    TakeStoredStatistics(*stored);
    return;
  }
  CheckLog();
  LoadBlockMap();
}

void JFSProcessor::CheckLog() {
  const uint64_t logByte = uint64_t{logAddress} * blockSectors * sectorSize;
  AlignedSectors page(sectorSize, kPageBytes);
  ReadPages(logByte + kPageBytes, 1, page.data());
  if (Get32(page.data(), 0) != kLogMagic) throw InvalidFileSystem();
  if (Get32(page.data(), 4) != 1) throw ErrorInSuperblock(kUnsupportedFsVersion);
  // A size beyond the log would read the volume's other areas as log pages.
  const uint64_t logPages = uint64_t{logLength} * blockSectors * sectorSize / kPageBytes;
  CheckLogPages(static_cast<uint32_t>(std::min<uint64_t>(Get32(page.data(), kLogSize), logPages)));
}

void JFSProcessor::CheckLogPages(uint32_t pages) {
  const uint64_t logByte = uint64_t{logAddress} * blockSectors * sectorSize;
  AlignedSectors buffer(sectorSize, size_t{kLogPagesPerRead} * kPageBytes);
  for (uint32_t first = 2; first < pages; first += kLogPagesPerRead) {
    const uint32_t count = std::min(kLogPagesPerRead, pages - first);
    ReadPages(logByte + uint64_t{first} * kPageBytes, count, buffer.data());
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* page = buffer.data() + size_t{i} * kPageBytes;
      const uint16_t headerEnd = Processor::LoadLe<uint16_t>(page + kHeaderEnd);
      const uint16_t trailerEnd = Processor::LoadLe<uint16_t>(page + kTrailerEnd);
      const bool torn =
          headerEnd > kEmptyPageEnd && Get32(page, kTrailerPage) != Get32(page, kHeaderPage);
      if (headerEnd != trailerEnd || torn) throw Error(kUnfinishedJournal);
    }
  }
}

uint32_t JFSProcessor::ReadControlPageFree() {
  AlignedSectors page(sectorSize, kPageBytes);
  ReadPages(kMapPagesOffset, 1, page.data());
  return Get32(page.data(), 8);
}

uint32_t JFSProcessor::CheckMapInode() {
  AlignedSectors sectors(sectorSize, std::max(kInodeBytes, sectorSize));
  ReadSectors(static_cast<uint32_t>(kMapInodeOffset / sectorSize), 1, sectors.data());
  const uint8_t* inode = sectors.data() + kMapInodeOffset % sectorSize;
  const bool valid = Get32(inode, 4) == 1 && Get32(inode, 12) == 1 && Get32(inode, 40) == 1 &&
                     (Get32(inode, 52) & 0x18000) == 0x18000 && (inode[240] & 1) != 0;
  if (!valid) throw Error(kInvalidMapInode);
  return static_cast<uint32_t>(uint64_t{Get32(inode, 32)} * blockSectors * sectorSize /
                               kPageBytes) -
         1;
}

void JFSProcessor::BuildBlockMap() {
  const uint32_t pages = CheckMapInode();
  blockMap.Allocate(fsckLength + blockCount + logLength);
  freeBlocks = ReadControlPageFree();
  AlignedSectors page(sectorSize, kPageBytes);
  for (uint32_t i = 2; i < pages; ++i) {
    if (IsSummaryPage(i)) continue;
    ReadPages(kMapPagesOffset + uint64_t{i} * kPageBytes, 1, page.data());
    ReadDmap(page.data());
  }
  blockMap.SetRange(fsckAddress, logAddress + logLength, true);
}

void JFSProcessor::ReadDmap(const uint8_t* dmap) {
  const uint32_t blocks = Get32(dmap, kDmapBlocks);
  const uint32_t start = Get32(dmap, kDmapStart);
  const uint64_t end = uint64_t{start} + blocks;
  if (start < blockCount) {
    if (start % kBlocksPerDmap != 0) throw Error(kInvalidDmapStart);
    // The working map holds one dmap's blocks; a larger count would read past it.
    if (blocks > kBlocksPerDmap) throw Error(kCorruptBlockMap);
    const uint32_t copyEnd = static_cast<uint32_t>(std::min<uint64_t>(end, blockCount));
    for (uint32_t block = start; block < copyEnd; block += 32) {
      uint32_t word =
          ReverseBits(Processor::LoadLe<uint32_t>(dmap + kDmapWorkingMap + (block - start) / 8));
      if (copyEnd - block < 32) word &= (1u << (copyEnd - block)) - 1;
      blockMap.Words()[block / 32] |= word;
    }
  }
  const uint32_t countEnd = static_cast<uint32_t>(std::min<uint64_t>(end, blockMap.Size()));
  if (Bitmap::CountSetBits(blockMap.Words(), start, countEnd) + uint64_t{Get32(dmap, kDmapFree)} !=
      blocks) {
    throw Error(kCorruptBlockMap);
  }
}

void JFSProcessor::GetParameters(PartitionParameters& parameters) {
  NoResizeFSProcessor::GetParameters(parameters);
  parameters.fsWordD = logLength;
}

}  // namespace resizer
