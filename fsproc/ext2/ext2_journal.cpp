// The ext3 journal as an overlay: the committed but unapplied blocks of its log are read in
// place of their home blocks, so the volume is seen as a replay would leave it, without writing.

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

using namespace ext2;

namespace {

const char kInvalidJournalInode[] = "\001Internal error: invalid journal inode";

uint32_t Be32(const uint8_t* bytes, uint32_t offset) {
  return Processor::LoadBe<uint32_t>(bytes + offset);
}

// Journal superblock fields.
enum JournalField : uint32_t {
  kJMagic = 0,
  kJType = 4,
  kJSequenceHeader = 8,
  kJBlockSize = 12,
  kJMaxLen = 16,
  kJFirst = 20,
  kJSequence = 24,
  kJStart = 28,
  kJIncompat = 40,
  kJRoCompat = 44,
  kJUsers = 64,
};
constexpr uint32_t kJournalIncompatRevoke = 0x1;
constexpr uint32_t kTagBytes = 8;
constexpr uint32_t kUuidBytes = 16;

// The superblock fields a committed transaction may not change.
constexpr uint32_t kFixedFields[] = {
    kBlocksCount,   kRevLevel,      kBlocksPerGroup, kInodesPerGroup, kFirstDataBlock,
    kInodesCount,   kFeatureCompat, kJournalInum,    kJournalDev,     kLogFragSize,
    kFragsPerGroup, kLogBlockSize,  kFeatureRoCompat};

}  // namespace

void Ext2fsProcessor::ReadBlocksThroughJournal(uint32_t first, uint32_t count, uint8_t* buffer) {
  const uint32_t blockBytes = BlockBytes();
  while (count != 0) {
    const JournalOverlay::Entry* entry = journalOverlay.FirstAtOrAfter(first);
    const uint32_t direct =
        entry ? static_cast<uint32_t>(std::min<uint64_t>(entry->block - first, count)) : count;
    if (direct != 0) {
      ReadBlocks(first, direct, buffer);
      first += direct;
      count -= direct;
      buffer += size_t{direct} * blockBytes;
      continue;
    }
    ReadBlocks(entry->journalBlock, 1, buffer);
    if (entry->escaped) Processor::StoreBe<uint32_t>(buffer, kJournalMagic);
    ++first;
    --count;
    buffer += blockBytes;
  }
}

void Ext2fsProcessor::ReadBlockList(const uint32_t* blocks, uint32_t count, uint8_t* buffer) {
  uint32_t start = 0;
  while (start < count) {
    uint32_t end = start + 1;
    while (end < count && uint64_t{blocks[end - 1]} + 1 == blocks[end]) ++end;
    ReadBlocksThroughJournal(blocks[start], end - start, buffer + size_t{start} * BlockBytes());
    start = end;
  }
}

void Ext2fsProcessor::ReadInode(uint32_t index, uint8_t* inode) {
  const uint32_t group = index / inodesPerGroup;
  const uint32_t within = index % inodesPerGroup;
  AlignedSectors block(sectorSize, BlockBytes());
  ReadBlocksThroughJournal(InodeTableBlock(group) + within / inodesPerBlock, 1, block.data());
  std::memcpy(inode, block.data() + (within % inodesPerBlock) * kInodeBytes, kInodeBytes);
}

namespace {

// The file-system blocks of the journal file, in journal order.
class JournalMap {
 public:
  JournalMap(Ext2fsProcessor& volume, const uint8_t* inode, uint32_t n) : volume_(volume) {
    blocks_.reserve(n);
    for (uint32_t i = 0; i < kDirectBlocks && blocks_.size() < n; ++i) Take(InodeBlock(inode, i));
    if (blocks_.size() < n) Walk(InodeBlock(inode, 12), 1, n);
    if (blocks_.size() < n) Walk(InodeBlock(inode, 13), 2, n);
  }
  uint32_t operator[](uint32_t i) const { return blocks_[i]; }
  uint32_t size() const { return uint32_t(blocks_.size()); }

 private:
  void Check(uint32_t block) const {
    if (block >= volume_.blockCount || volume_.BlockBitmap.Test(block))
      throw Error(kInvalidBlockList);
  }
  void Take(uint32_t block) {
    Check(block);
    blocks_.push_back(block);
  }
  void Walk(uint32_t indirect, uint32_t level, uint32_t n) {
    Check(indirect);
    AlignedSectors buffer(volume_.sectorSize, volume_.BlockBytes());
    volume_.ReadBlocks(indirect, 1, buffer.data());
    for (uint32_t i = 0; i < volume_.addressesPerBlock && blocks_.size() < n; ++i) {
      const uint32_t entry = Get32(buffer.data(), 4 * i);
      if (level == 1) {
        Take(entry);
      } else {
        Walk(entry, level - 1, n);
      }
    }
  }

  Ext2fsProcessor& volume_;
  std::vector<uint32_t> blocks_;
};

}  // namespace

namespace {

// The journal file's blocks; its inode and size are checked first.
JournalMap OpenJournalFile(Ext2fsProcessor& volume) {
  if (volume.journalInode >= volume.inodeCount) throw Error(kInvalidJournalInode);
  uint8_t inode[kInodeBytes];
  volume.ReadInode(volume.journalInode, inode);
  if (InodeType(inode) != kTypeRegular || Get16(inode, kLinks) == 0) throw Error(kInodeCorrupted);
  const uint32_t n = Get32(inode, kSize) / volume.BlockBytes();
  const uint32_t perBlock = volume.addressesPerBlock;
  const uint64_t limit = uint64_t{perBlock} * perBlock + perBlock + 12;
  if (n == 0 || n > limit) throw Error(kInvalidBlockList);
  return JournalMap(volume, inode, n);
}

// Where the log lies in the journal and the sequence its first transaction must carry.
struct LogBounds {
  uint32_t first;
  uint32_t maxLen;
  uint32_t start;
  uint32_t sequence;
};

// Reads and checks the journal superblock into block.
LogBounds ReadJournalSuperblock(Ext2fsProcessor& volume, const JournalMap& map, uint8_t* block) {
  volume.ReadBlocks(map[0], 1, block);
  const uint32_t type = Be32(block, kJType);
  const bool version2 = type == kJournalSuperblockV2;
  const uint32_t incompat = version2 ? Be32(block, kJIncompat) : 0;
  const uint32_t roCompat = version2 ? Be32(block, kJRoCompat) : 0;
  const uint32_t users = version2 ? Be32(block, kJUsers) : 0;
  const LogBounds bounds{Be32(block, kJFirst), Be32(block, kJMaxLen), Be32(block, kJStart),
                         Be32(block, kJSequence)};
  if (Be32(block, kJMagic) != kJournalMagic ||
      (type != kJournalSuperblockV1 && type != kJournalSuperblockV2) ||
      (incompat & ~kJournalIncompatRevoke) || roCompat != 0 || users > 1 ||
      Be32(block, kJBlockSize) != volume.BlockBytes() || bounds.first == 0 ||
      bounds.first >= bounds.maxLen || bounds.maxLen > map.size() || bounds.start < bounds.first ||
      bounds.start >= bounds.maxLen)
    throw Error(kUnfinishedJournal);
  return bounds;
}

// Walks the log from its start, transaction by transaction, into the journal overlay.
class LogWalk {
 public:
  LogWalk(Ext2fsProcessor& volume, const JournalMap& map, const LogBounds& bounds, uint8_t* block)
      : volume_(volume), map_(map), bounds_(bounds), block_(block) {}

  // The sequence number the next transaction would have carried.
  uint32_t Run() {
    uint32_t expected = bounds_.sequence;
    position_ = bounds_.start;
    // A log never holds more blocks than the journal: a longer walk would only repeat itself.
    for (uint64_t walked = 0; walked < bounds_.maxLen; ++walked) {
      ReadLog();
      if (Be32(block_, kJMagic) != kJournalMagic || Be32(block_, kJSequenceHeader) != expected)
        break;
      const uint32_t blockType = Be32(block_, kJType);
      if (blockType == kJournalDescriptor) {
        TakeDescriptor();
      } else if (blockType == kJournalCommit) {
        volume_.journalOverlay.Commit();
        ++expected;
      } else if (blockType == kJournalRevoke) {
        TakeRevokes();
      } else {
        break;
      }
      Advance();
    }
    return expected;
  }

 private:
  void Advance() { position_ = position_ + 1 < bounds_.maxLen ? position_ + 1 : bounds_.first; }

  // The file-system block of a log position, checked to be a used block of the volume.
  uint32_t UsedBlockAt(uint32_t at) const {
    const uint32_t fsBlock = map_[at];
    if (fsBlock >= volume_.blockCount || volume_.BlockBitmap.Test(fsBlock))
      throw Error(kInvalidBlockList);
    return fsBlock;
  }

  void ReadLog() { volume_.ReadBlocks(UsedBlockAt(position_), 1, block_); }

  // The descriptor's tags: each names the home block of the log block that follows.
  void TakeDescriptor() {
    const uint32_t blockBytes = volume_.BlockBytes();
    std::vector<uint8_t> descriptor(block_, block_ + blockBytes);
    for (uint32_t offset = 12; offset + kTagBytes <= blockBytes;) {
      const uint32_t target = Be32(descriptor.data(), offset);
      const uint32_t tagFlags = Be32(descriptor.data(), offset + 4);
      Advance();
      const uint32_t copy = UsedBlockAt(position_);
      if (target < volume_.blockCount)
        volume_.journalOverlay.AddPending(target, copy, tagFlags & kTagEscaped);
      offset += kTagBytes + ((tagFlags & kTagSameUuid) ? 0 : kUuidBytes);
      if (tagFlags & kTagLast) break;
    }
  }

  void TakeRevokes() {
    const auto bytes = static_cast<int32_t>(Be32(block_, 12));
    if (bytes < 0) return;
    const uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(bytes), volume_.BlockBytes());
    for (uint32_t offset = 16; offset + 4 <= end; offset += 4) {
      const uint32_t revoked = Be32(block_, offset);
      if (revoked < volume_.blockCount)
        volume_.journalOverlay.AddPending(revoked, JournalOverlay::kRevoked, false);
    }
  }

  Ext2fsProcessor& volume_;
  const JournalMap& map_;
  const LogBounds bounds_;
  uint8_t* block_;
  uint32_t position_ = 0;
};

}  // namespace

void Ext2fsProcessor::ScanJournal() {
  if (!(Super32(kFeatureIncompat) & kIncompatRecover)) return;
  const JournalMap map = OpenJournalFile(*this);
  AlignedSectors buffer(sectorSize, BlockBytes());
  const LogBounds bounds = ReadJournalSuperblock(*this, map, buffer.data());
  const uint32_t expected = LogWalk(*this, map, bounds, buffer.data()).Run();
  Processor::StoreBe<uint32_t>(nextJournalSequence.data(), expected + 1);
  if (journalOverlay.Empty()) return;
  TakeLoggedSuperblock(buffer.data());
  if (DescriptorsLogged()) ReadGroupDescriptors();
  BuildMetadataBitmap();
}

// What the committed transactions changed in the superblock: the counts, the label and the UUID;
// any other change means a journal this overlay cannot stand in for.
void Ext2fsProcessor::TakeLoggedSuperblock(uint8_t* block) {
  const uint32_t superblockBlock = BlockBytes() == 1024 ? 1 : 0;
  if (!journalOverlay.Lookup(superblockBlock)) return;
  ReadBlocksThroughJournal(superblockBlock, 1, block);
  const uint8_t* logged = block + (BlockBytes() == 1024 ? 0 : kSuperblockBytes);
  bool same = Get16(logged, kMagic) == kMagicValue;
  for (const uint32_t field : kFixedFields) same = same && Get32(logged, field) == Super32(field);
  same = same &&
         ((Get32(logged, kFeatureIncompat) ^ Super32(kFeatureIncompat)) & ~kIncompatRecover) == 0;
  if (Super32(kRevLevel) == 1)
    same = same && Get32(logged, kFirstIno) == Super32(kFirstIno) &&
           Get16(logged, kInodeSize) == kInodeBytes;
  if (features & kMetaBg) same = same && Get32(logged, kFirstMetaBg) == Super32(kFirstMetaBg);
  if (!same) throw Error(kUnfinishedJournal);
  for (const uint32_t field : {kFreeInodesCount, kFreeBlocksCount})
    SetSuper32(field, Get32(logged, field));
  std::copy_n(logged + kVolumeName, 16, superblock.begin() + kVolumeName);
  std::copy_n(logged + kUuid, 16, superblock.begin() + kUuid);
  TakeSuperblockCounts();
}

// Whether a committed transaction holds a block of the group descriptors.
bool Ext2fsProcessor::DescriptorsLogged() {
  for (uint32_t i = 0; i < descriptorBlocks; ++i)
    if (journalOverlay.Lookup(firstDataBlock + 1 + i)) return true;
  if (!(features & kMetaBg)) return false;
  const uint32_t perBlock = DescriptorsPerBlock();
  for (uint64_t group = uint64_t{descriptorBlocks} * perBlock; group < groupCount;
       group += perBlock) {
    const auto g = static_cast<uint32_t>(group);
    if (journalOverlay.Lookup(GroupStart(g) + (GroupHasSuperblock(g) ? 1 : 0))) return true;
  }
  return false;
}

}  // namespace resizer
