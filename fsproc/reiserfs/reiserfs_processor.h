#pragma once
// The ReiserFS processor (type 1): volumes of the 3.5 and 3.6 formats, read by walking their
// tree, formatted, relabelled, and copied by packing the used blocks behind the target's fixed
// metadata, rewriting every block number the tree holds. On one disk the copy either resizes in
// place or leaves an overlapping zone of blocks where they are.
//
// Per-block data is indexed by compact index (the rank of a used block among the used blocks),
// so it grows with the used part of the volume. One processor serves one call on one thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/bitmap_rank_index.h"
#include "fsproc/generic/fs_processor.h"

namespace resizer {

namespace reiserfs {

inline constexpr uint32_t kSuperblockOffset = 65536;
inline constexpr uint32_t kSuperblockBytes = 204;
inline constexpr uint32_t kOldLayoutOffset = 8192;
inline constexpr uint32_t kBlockHeadBytes = 24;
inline constexpr uint32_t kItemHeadBytes = 24;
inline constexpr uint32_t kKeyBytes = 16;
inline constexpr uint32_t kChildBytes = 8;
inline constexpr uint32_t kRoundBytes = 4 * 1024 * 1024;
inline constexpr uint32_t kMaxLevel = 5;

// Superblock field offsets.
enum SuperblockField : uint32_t {
  kBlockCount = 0,
  kFreeBlocks = 4,
  kRootBlock = 8,
  kJournalFirst = 12,
  kJournalDevice = 16,
  kJournalSize = 20,
  kJournalTransMax = 24,
  kJournalMagic = 28,
  kJournalMaxBatch = 32,
  kJournalMaxCommitAge = 36,
  kJournalMaxTransAge = 40,
  kBlockSize = 44,
  kOidMaxSize = 46,
  kOidCurrentSize = 48,
  kUmountState = 50,
  kMagic = 52,
  kHashCode = 64,
  kTreeHeight = 68,
  kBitmapCount = 70,
  kVersion = 72,
  kUuid = 84,
  kLabel = 100,
};
inline constexpr uint32_t kJournalParameterBytes = 32;  // offsets 12 to 43
inline constexpr uint32_t kMagicBytes = 10;
inline constexpr uint32_t kLabelBytes = 16;

// The unixCounts slots.
enum UnixCount : size_t {
  kExtraLinks = 0,
  kSymlinks = 1,
  kBlockDevices = 2,
  kCharDevices = 3,
  kSockets = 4,
  kFifos = 5,
};

inline constexpr uint32_t kOldFormatOption = 1u << 8;

inline bool IsBlockSize(uint32_t bytes) {
  return bytes == 512 || bytes == 1024 || bytes == 2048 || bytes == 4096 || bytes == 8192;
}

uint16_t Get16(const uint8_t* record, uint32_t offset);
uint32_t Get32(const uint8_t* record, uint32_t offset);
uint64_t Get64(const uint8_t* record, uint32_t offset);
void Put16(uint8_t* record, uint32_t offset, uint16_t value);
void Put32(uint8_t* record, uint32_t offset, uint32_t value);
void Put64(uint8_t* record, uint32_t offset, uint64_t value);
// Sets (value true) or clears bits [from, to) of an on-disk bitmap block.
void SetBits(uint8_t* bits, uint32_t from, uint32_t to, bool value);

}  // namespace reiserfs

// "Node corrupted": a tree node whose items or children do not make sense.
class CorruptNodeError : public Error {
 public:
  CorruptNodeError() noexcept : Error(kNodeCorrupted) {}
};

class ReiserFSProcessor : public FSProcessor {
 public:
  ReiserFSProcessor();
  ~ReiserFSProcessor() override;

  uint32_t GetType() const override { return kFsReiserFs; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void GetParameters(PartitionParameters& parameters) override;
  void SetParameters(const PartitionParameters& parameters) override;
  void SetVolumeLabel(const FormatParameters& format) override;
  void GetBitmap(Bitmap& used) override;

  // Source block -> target block of the running copy (on the source).
  uint32_t RemapBlock(uint32_t block) const;
  // Whether a source block moves during an overlapping copy (on the source).
  bool BlockIsCopied(uint32_t block) const;
  // The target block of the n-th moving block (on the source).
  uint32_t TargetOfCompact(uint32_t n) const;

  uint32_t BlockBytes() const { return blockSectors * sectorSize; }
  uint32_t BitsPerBitmap() const { return BlockBytes() * 8; }
  uint32_t BitmapCount(uint32_t blocks) const { return (blocks - 1) / BitsPerBitmap() + 1; }
  uint32_t BitmapCount() const { return BitmapCount(blockCount); }
  uint32_t BitmapBlock(uint32_t k) const {
    return k == 0 ? superblockBlock + 1 : k * BitsPerBitmap();
  }
  bool IsBitmapPosition(uint32_t block) const { return block % BitsPerBitmap() == 0; }
  uint32_t JournalFirst() const { return superblockBlock + 2; }
  uint32_t JournalHeaderBlock() const { return JournalFirst() + journalSize; }
  // Used blocks outside the fixed metadata and the bitmaps: what a copy must carry.
  uint32_t NeededBlocks() const { return blockCount - BitmapCount() - freeBlocks; }
  // The n-th block behind the fixed metadata, bitmap positions skipped.
  uint32_t CompactToBlock(uint32_t n) const {
    const uint32_t m = n + metadataEnd;
    return m + (m - 1) / (BitsPerBitmap() - 1);
  }

  void ReadBlocks(uint32_t first, uint32_t count, uint8_t* buffer);
  void WriteBlocks(uint32_t first, uint32_t count, const uint8_t* buffer);

  // Loading.
  void CheckJournal();
  void ReadBitmaps();
  void WalkTree();
  void EnsureTreeWalked();
  uint32_t CompactIndex(uint32_t block) const { return rankIndex->CountSetBits(0, block); }
  uint32_t BlockOfCompact(uint32_t n) const { return rankIndex->FindNthSetBit(0, n, blockCount); }
  enum class NodeMode { kWalk, kRemap };
  // Checks (and in walk mode counts) the node's items; returns whether it holds block numbers.
  bool ProcessNode(uint8_t* node, NodeMode mode);

  uint32_t superblockBlock = 16;
  uint32_t metadataEnd = 0;
  uint32_t rootBlock = 0;
  uint32_t journalSize = 0;
  uint8_t oldFormat = 0;
  Bitmap usedMap;
  std::unique_ptr<BitmapRankIndex> rankIndex;
  Bitmap pointerNodes;
  Bitmap visited;
  uint8_t mapLoaded = 0;
  uint32_t usedEnd = 0;
  std::array<uint32_t, 6> unixCounts{};

  // The overlap zone of a copy on one disk, held by the source.
  struct Zone {
    bool active = false;
    uint32_t sourceStart = 0;  // zs, ze in source block numbers
    uint32_t sourceEnd = 0;
    uint32_t targetStart = 0;  // zs, ze in target block numbers
    uint32_t targetEnd = 0;
    uint32_t compactStart = 0;  // the target's compact zone start and end
    uint32_t compactEnd = 0;
    uint32_t firstUsed = 0;    // r: compact index of the zone's first used block
    uint32_t movers = 0;       // used blocks at target bitmap positions
    uint32_t kept = 0;         // data blocks that stay
    uint32_t holes = 0;        // free blocks in the zone the target can use
    uint32_t firstBitmap = 0;  // the first target bitmap position inside the zone (target)
  };
  Zone zone;
  bool inPlace = false;  // on the target: resize in place

 private:
  void CheckSuperblockFields(const uint8_t* sb);
  void ReadOldLayoutMagic();
  uint32_t WalkRound(uint32_t limit, uint8_t* buffer, uint32_t* list);
  void CheckAllVisited();
  void CountStatData(const uint8_t* item, uint32_t length, bool version1);
  void CheckPointer(uint32_t block, bool child);
  // Layout.
  void TakeSourceLayout(const ReiserFSProcessor& source);
  void PlanOverlap(ReiserFSProcessor& source, const FormatParameters& format, uint32_t needed);
  bool PlanInPlace(const ReiserFSProcessor& source, uint32_t m, uint32_t needed);
  void MeasureZone(ReiserFSProcessor& source, uint32_t targetZero, uint32_t zoneFirst,
                   uint32_t zoneEnd);
  uint32_t SourceBlockAtTarget(uint32_t targetBlock) const;
  bool TargetIsBitmapPosition(uint32_t sourceBlock) const;
  uint32_t NthZoneHole(uint32_t n) const;
  uint32_t ZoneCompactIndex(uint32_t block) const;
  // Copy.
  class BatchCopier;
  using BlockFilter = std::function<bool(uint32_t)>;
  void CopyAscending(ReiserFSProcessor& source, uint32_t firstCompact, const BlockFilter& filter,
                     bool checkDownwards);
  uint32_t CopyUpwardMovers(ReiserFSProcessor& source);
  void ResizeInPlace(ReiserFSProcessor& source);
  void CopyRelocating(ReiserFSProcessor& source);
  void WriteUpdatedSuperblock(ReiserFSProcessor& source);
  void WriteBitmaps(const ReiserFSProcessor& source);
  void WriteZeroBlocks(uint32_t first, uint32_t count);
  void FillSuperblock(uint8_t* sb) const;
  // Format.
  void BuildNewSuperblock(uint8_t* sb) const;
  void BuildRootLeaf(uint8_t* node) const;
};

void RegisterReiserFSProcessor();

}  // namespace resizer
