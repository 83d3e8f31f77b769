#include "fsproc/xfs/xfs_processor.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace {

const char kInvalidLogPosition[] = "\001Internal error: Invalid journal position";
const char kBadTreeMagic[] = "\001Internal error: Bad magic in XFS SBtree block";

constexpr uint32_t kSectorBytes = 512;
constexpr uint32_t kSectorLog = 9;

// Superblock fields.
constexpr uint32_t kBlockSize = 4;
constexpr uint32_t kDataBlocks = 8;
constexpr uint32_t kRealtimeBlocks = 16;
constexpr uint32_t kUuid = 32;
constexpr uint32_t kLogStart = 48;
constexpr uint32_t kRealtimeExtent = 80;
constexpr uint32_t kAgBlocks = 84;
constexpr uint32_t kAgCount = 88;
constexpr uint32_t kLogBlocks = 96;
constexpr uint32_t kVersion = 100;
constexpr uint32_t kSuperSectorSize = 102;
constexpr uint32_t kInodeSize = 104;
constexpr uint32_t kLabel = 108;
constexpr uint32_t kLabelLength = 12;
constexpr uint32_t kBlockLog = 120;
constexpr uint32_t kSuperSectorLog = 121;
constexpr uint32_t kAgBlockLog = 124;
constexpr uint32_t kMaxInodePercent = 127;
constexpr uint32_t kFreeDataBlocks = 144;
constexpr uint32_t kSharedVersion = 179;
constexpr uint16_t kSharedBit = 0x200;
constexpr uint32_t kVersion4Option = 1u << 9;

// Free-space header (sector 1 of a group) and free list (sector 3).
constexpr uint32_t kHeaderSector = 1;
constexpr uint32_t kFreeListSector = 3;
constexpr uint32_t kSequence = 8;
constexpr uint32_t kLength = 12;
constexpr uint32_t kTreeRoot = 16;
constexpr uint32_t kTreeLevels = 28;
constexpr uint32_t kListFirst = 40;
constexpr uint32_t kListLast = 44;
constexpr uint32_t kListCount = 48;
constexpr uint32_t kListEntries = 128;
constexpr uint32_t kFixedGroupBlocks = 3;
constexpr uint32_t kMaxTreeLevels = 9;

// Free-space tree blocks.
constexpr uint32_t kNodeLevel = 4;
constexpr uint32_t kRecordCount = 6;
constexpr uint32_t kNodeHeader = 16;

std::unique_ptr<FSProcessor> CreateXFSProcessor() { return std::make_unique<XFSProcessor>(); }

uint16_t Be16(const uint8_t* record, uint32_t offset) {
  return Processor::LoadBe<uint16_t>(record + offset);
}
uint32_t Be32(const uint8_t* record, uint32_t offset) {
  return Processor::LoadBe<uint32_t>(record + offset);
}
uint64_t Be64(const uint8_t* record, uint32_t offset) {
  return Processor::LoadBe<uint64_t>(record + offset);
}

bool Within(uint64_t value, uint64_t low, uint64_t high) { return value >= low && value <= high; }

}  // namespace

void RegisterXFSProcessor() { SetFSProcessorCreator(kFsXfs, CreateXFSProcessor); }

void XFSProcessor::ReadSuperblock() {
  if (sectorSize != kSectorBytes) throw InvalidFileSystem();
  AlignedSectors sector(sectorSize, kSectorBytes);
  ReadSectors(0, 1, sector.data());
  const uint8_t* super = sector.data();
  if (std::memcmp(super, "XFSB", 4) != 0) throw InvalidFileSystem();
  CheckVersion(super);
  CheckGeometry(super);
  const uint32_t blockBytes = Be32(super, kBlockSize);
  if (blockBytes % Be16(super, kSuperSectorSize) != 0 || blockBytes > 4096) {
    throw InvalidFileSystem();
  }
  version = Be16(super, kVersion);
  agCount = Be32(super, kAgCount);
  agBlocks = Be32(super, kAgBlocks);
  agBlockLog = super[kAgBlockLog];
  blockSectors = blockBytes / kSectorBytes;
  blockCount = static_cast<uint32_t>(Be64(super, kDataBlocks));
  if (fsSectors < uint64_t{blockSectors} * blockCount) {
    throw ErrorInSuperblock(kInvalidPartitionSize);
  }
  freeBlocks = static_cast<uint32_t>(Be64(super, kFreeDataBlocks));
  logBlocks = Be32(super, kLogBlocks);
  // The log start counts blocks inside its group in the low agBlockLog bits.
  const uint64_t start = Be64(super, kLogStart);
  if (agBlockLog > 32) throw Error(kInvalidLogPosition);
  const uint64_t linear =
      uint64_t{agBlocks} * (start >> agBlockLog) + (start & ((uint64_t{1} << agBlockLog) - 1));
  if (linear > blockCount || linear + logBlocks >= blockCount) throw Error(kInvalidLogPosition);
  logStart = static_cast<uint32_t>(linear);
  std::copy_n(super + kUuid, kVolumeIdBytes, volumeId.begin());
  label.fill(0);
  std::copy_n(super + kLabel, kLabelLength, label.begin());
}

void XFSProcessor::CheckVersion(const uint8_t* super) const {
  const uint16_t number = Be16(super, kVersion);
  const bool known = number == 1 || number == 2 || number == 3 || (number & 0xF) == 4;
  const bool sharedValid = !(number & kSharedBit) || super[kSharedVersion] == 0;
  // A log start of 0 means an external log, which is not on this partition.
  if (!known || !sharedValid || Be64(super, kLogStart) == 0) {
    throw ErrorInSuperblock(kUnsupportedFsVersion);
  }
}

void XFSProcessor::CheckGeometry(const uint8_t* super) const {
  const uint64_t count = Be32(super, kAgCount);
  const uint64_t perGroup = Be32(super, kAgBlocks);
  const uint64_t blockBytes = Be32(super, kBlockSize);
  const uint32_t blockLog = super[kBlockLog];
  const uint64_t data = Be64(super, kDataBlocks);
  const uint64_t realtime = Be64(super, kRealtimeBlocks);
  const bool logValid = Within(blockLog, 9, 16);
  const uint32_t toSectors = logValid ? blockLog - kSectorLog : 0;
  const bool valid = count != 0 && Within(Be16(super, kSuperSectorSize), 512, 32768) &&
                     Within(super[kSuperSectorLog], 9, 15) && Within(blockBytes, 512, 65536) &&
                     logValid && Within(Be16(super, kInodeSize), 256, 2048) &&
                     Within(blockBytes * Be32(super, kRealtimeExtent), 4096, uint64_t{1} << 30) &&
                     super[kMaxInodePercent] <= 100 && data != 0 && (data >> 32) == 0 &&
                     data <= count * perGroup && data >= perGroup * (count - 1) + 64 &&
                     ((data << toSectors) >> 32) == 0 && (realtime >> 32) == 0 &&
                     ((realtime << toSectors) >> 32) == 0;
  if (!valid) throw ErrorInSuperblock(kUnsupportedFileSystem);
}

void XFSProcessor::ReadControlStructures(uint32_t mode, const PartitionParameters* stored) {
  if (mode & 1) return;
  if (stored) {
    TakeStoredStatistics(*stored);
    usedEndBlocks = stored->usedEndSectors / blockSectors;
    return;
  }
  LoadBlockMap();
}

void XFSProcessor::BuildBlockMap() {
  blockMap.Allocate(blockCount);
  blockMap.SetRange(0, blockCount, true);
  uint64_t total = 0;
  for (uint32_t group = 0; group < agCount; ++group) total += ReadGroup(group);
  if (fsSectors / blockSectors < blockCount || total != blockCount) {
    throw ErrorInSuperblock(kInvalidPartitionSize);
  }
  blockMap.SetRange(logStart, logStart + logBlocks, true);
}

void XFSProcessor::ReadBlock(uint32_t group, uint32_t block, uint8_t* buffer) {
  const uint64_t sector = (uint64_t{group} * agBlocks + block) * blockSectors;
  // A pointer past the volume is a damaged tree, not a read to attempt.
  if (sector > fsSectors) throw Error(kBlockBitmapCorrupted);
  ReadSectors(static_cast<uint32_t>(sector), blockSectors, buffer);
}

// The by-block free-space tree of one group. The walk goes no deeper than the header's levels,
// each child one level below its parent, and meets no block twice: a damaged tree that loops
// would otherwise recurse without end.
class XFSProcessor::TreeWalk {
 public:
  TreeWalk(XFSProcessor& volume, uint32_t group, uint32_t sequence)
      : volume_(volume),
        group_(group),
        sequence_(sequence),
        blockBytes_(volume.blockSectors * kSectorBytes) {}

  void Walk(uint32_t block, uint32_t level) {
    if (block >= volume_.agBlocks || !visited_.insert(block).second) {
      throw Error(kBlockBitmapCorrupted);
    }
    AlignedSectors node(volume_.sectorSize, blockBytes_);
    volume_.ReadBlock(group_, block, node.data());
    if (std::memcmp(node.data(), "ABTB", 4) != 0) throw Error(kBadTreeMagic);
    if (Be16(node.data(), kNodeLevel) != level) throw Error(kBlockBitmapCorrupted);
    const uint32_t records = Be16(node.data(), kRecordCount);
    if (level == 0) {
      MarkLeaf(node.data(), records);
    } else {
      WalkChildren(node.data(), records, level);
    }
  }

 private:
  void MarkLeaf(const uint8_t* node, uint32_t records) {
    if (records > (blockBytes_ - kNodeHeader) / 8) throw Error(kBlockBitmapCorrupted);
    for (uint32_t i = 0; i < records; ++i) {
      const uint8_t* record = node + kNodeHeader + 8 * i;
      volume_.MarkFree(uint64_t{sequence_} * volume_.agBlocks + Be32(record, 0), Be32(record, 4));
    }
  }
  void WalkChildren(const uint8_t* node, uint32_t records, uint32_t level) {
    const uint32_t slots = (blockBytes_ - kNodeHeader) / 12;
    if (records > slots) throw Error(kBlockBitmapCorrupted);
    const uint8_t* pointers = node + kNodeHeader + 8 * slots;
    std::vector<uint32_t> children(records);
    for (uint32_t i = 0; i < records; ++i) children[i] = Be32(pointers, 4 * i);
    for (uint32_t child : children) Walk(child, level - 1);
  }

  XFSProcessor& volume_;
  uint32_t group_;
  uint32_t sequence_;
  uint32_t blockBytes_;
  std::unordered_set<uint32_t> visited_;  // grows with the tree, not with the group
};

uint32_t XFSProcessor::ReadGroup(uint32_t group) {
  AlignedSectors header(sectorSize, kSectorBytes);
  const uint64_t groupSector = uint64_t{group} * agBlocks * blockSectors;
  if (groupSector + kFreeListSector >= fsSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
  ReadSectors(static_cast<uint32_t>(groupSector + kHeaderSector), 1, header.data());
  const uint8_t* agf = header.data();
  if (std::memcmp(agf, "XAGF", 4) != 0 || Be32(agf, 4) != 1) {
    throw ErrorInSuperblock(kUnsupportedFileSystem);
  }
  if (Be32(agf, kListCount) != 0)
    FreeListedBlocks(group, Be32(agf, kListFirst), Be32(agf, kListLast));
  // XFS's own trees are never deeper; a larger count would only deepen the recursion.
  const uint32_t levels = Be32(agf, kTreeLevels);
  if (levels == 0 || levels > kMaxTreeLevels) throw Error(kBlockBitmapCorrupted);
  TreeWalk(*this, group, Be32(agf, kSequence)).Walk(Be32(agf, kTreeRoot), levels - 1);
  const uint32_t first = group * agBlocks;
  for (uint32_t block = first; block < first + kFixedGroupBlocks; ++block) {
    if (!blockMap.Test(block)) throw Error(kBlockBitmapCorrupted);
  }
  return Be32(agf, kLength);
}

// The list is a ring of 128 entries from first to last.
void XFSProcessor::FreeListedBlocks(uint32_t group, uint32_t first, uint32_t last) {
  if (first >= kListEntries || last >= kListEntries) throw Error(kBlockBitmapCorrupted);
  AlignedSectors sector(sectorSize, kSectorBytes);
  ReadSectors(static_cast<uint32_t>(uint64_t{group} * agBlocks * blockSectors + kFreeListSector), 1,
              sector.data());
  for (uint32_t i = first;; i = (i + 1) % kListEntries) {
    MarkFree(uint64_t{group} * agBlocks + Be32(sector.data(), 4 * i), 1);
    if (i == last) break;
  }
}

void XFSProcessor::MarkFree(uint64_t first, uint64_t count) {
  if (first + count > blockMap.Size()) Bitmap::ThrowBadIndex();
  blockMap.SetRange(static_cast<uint32_t>(first), static_cast<uint32_t>(first + count), false);
}

void XFSProcessor::GetParameters(PartitionParameters& parameters) {
  NoResizeFSProcessor::GetParameters(parameters);
  parameters.fsWordD = logBlocks;
  parameters.usedEndSectors = usedEndBlocks * blockSectors;
  if ((version & 0xF) == 4) parameters.options |= kVersion4Option;
}

void XFSProcessor::SetVolumeLabel(const FormatParameters& format) {
  if (!format.labelGiven) return;
  DisableCancel();
  label.fill(0);
  std::copy_n(format.label.begin(), kLabelLength, label.begin());
  AlignedSectors sector(sectorSize, kSectorBytes);
  ReadSectors(0, 1, sector.data());
  std::copy_n(label.begin(), kLabelLength, sector.data() + kLabel);
  WriteSectors(0, 1, sector.data());
}

}  // namespace resizer
