#pragma once
// The ext2 (type 4) and ext3 (type 3) processors: volumes of the second extended file system,
// revisions 0 and 1, opened and checked completely (every i-node, block list, directory and link
// count against the on-disk bitmaps), formatted, and copied into a target of another size or
// place. An ext3 volume whose journal holds committed transactions is read through them (the
// journal overlay), as a replay would leave it, without writing to it.
//
// Ext3fsProcessor differs only in GetType; the shared code asks GetType where the two differ.
// One processor serves one call on one thread.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/bitmap_rank_index.h"
#include "fsproc/generic/fs_processor.h"
#include "fsproc/generic/number_array.h"

namespace resizer {

class BlockWriter;

namespace ext2 {

inline constexpr uint32_t kInodeBytes = 128;
inline constexpr uint32_t kSuperblockBytes = 1024;
inline constexpr uint32_t kDescriptorBytes = 32;
inline constexpr uint32_t kMaxPerGroup = 65528;
inline constexpr uint32_t kLinkOffset = 32000;
inline constexpr uint32_t kBatchBytes = 122880;
inline constexpr uint32_t kRootIndex = 1;
inline constexpr uint32_t kBadBlockIndex = 0;

// The processors' own feature coding (the options word of the partition record).
enum Features : uint32_t {
  kSparseSuper = 0x02,
  kFileType = 0x04,
  kLargeFile = 0x08,
  kExtendedAttributes = 0x10,
  kDirPrealloc = 0x20,
  kIndexedDirs = 0x40,
  kMetaBg = 0x80,
};

// flags bits of an ext2/ext3 volume.
enum Flags : uint32_t {
  kUnreferencedBlocksMarked = 0x08,
  kBadSymlink = 0x10,
};

// Superblock field offsets.
enum SuperblockField : uint32_t {
  kInodesCount = 0,
  kBlocksCount = 4,
  kReservedBlocks = 8,
  kFreeBlocksCount = 12,
  kFreeInodesCount = 16,
  kFirstDataBlock = 20,
  kLogBlockSize = 24,
  kLogFragSize = 28,
  kBlocksPerGroup = 32,
  kFragsPerGroup = 36,
  kInodesPerGroup = 40,
  kMountTime = 44,
  kWriteTime = 48,
  kMountCount = 52,
  kMaxMountCount = 54,
  kMagic = 56,
  kState = 58,
  kErrors = 60,
  kLastCheck = 64,
  kCheckInterval = 68,
  kCreatorOs = 72,
  kRevLevel = 76,
  kFirstIno = 84,
  kInodeSize = 88,
  kBlockGroupNr = 90,
  kFeatureCompat = 92,
  kFeatureIncompat = 96,
  kFeatureRoCompat = 100,
  kUuid = 104,
  kVolumeName = 120,
  kJournalUuid = 208,
  kJournalInum = 224,
  kJournalDev = 228,
  kLastOrphan = 232,
  kHashSeed = 236,
  kDefHashVersion = 252,
  kJnlBackupType = 253,
  kFirstMetaBg = 260,
  kMkfsTime = 264,
  kJnlBlocks = 268,
};

inline constexpr uint16_t kMagicValue = 0xEF53;
inline constexpr uint32_t kCompatJournal = 0x4;
inline constexpr uint32_t kIncompatRecover = 0x4;
inline constexpr uint32_t kIncompatJournalDev = 0x8;
inline constexpr uint32_t kIncompatMetaBg = 0x10;

// I-node field offsets.
enum InodeField : uint32_t {
  kMode = 0,
  kSize = 4,
  kAtime = 8,
  kCtime = 12,
  kMtime = 16,
  kDtime = 20,
  kLinks = 26,
  kBlocks = 28,
  kInodeFlags = 32,
  kBlockArray = 40,
  kFileAcl = 104,
  kDirAcl = 108,
  kFaddr = 112,
  kFrag = 116,
  kFsize = 117,
};

inline constexpr uint32_t kDirectBlocks = 12;
inline constexpr uint32_t kBlockPointers = 15;

enum InodeType : uint32_t {
  kTypeFifo = 0x1,
  kTypeCharDevice = 0x2,
  kTypeDirectory = 0x4,
  kTypeBlockDevice = 0x6,
  kTypeRegular = 0x8,
  kTypeSymlink = 0xA,
  kTypeSocket = 0xC,
};

// The unixCounts slots.
enum UnixCount : size_t {
  kExtraLinks = 0,
  kSymlinks = 1,
  kBlockDevices = 2,
  kCharDevices = 3,
  kSockets = 4,
  kFifos = 5,
};

// JBD (big-endian) constants.
inline constexpr uint32_t kJournalMagic = 0xC03B3998;
inline constexpr uint32_t kJournalDescriptor = 1;
inline constexpr uint32_t kJournalCommit = 2;
inline constexpr uint32_t kJournalSuperblockV1 = 3;
inline constexpr uint32_t kJournalSuperblockV2 = 4;
inline constexpr uint32_t kJournalRevoke = 5;
inline constexpr uint32_t kTagEscaped = 1;
inline constexpr uint32_t kTagSameUuid = 2;
inline constexpr uint32_t kTagLast = 8;

// Little-endian fields of raw records.
uint16_t Get16(const uint8_t* record, uint32_t offset);
uint32_t Get32(const uint8_t* record, uint32_t offset);
void Put16(uint8_t* record, uint32_t offset, uint16_t value);
void Put32(uint8_t* record, uint32_t offset, uint32_t value);

inline uint32_t InodeType(const uint8_t* inode) { return Get16(inode, kMode) >> 12; }
inline uint32_t InodeBlock(const uint8_t* inode, uint32_t i) {
  return Get32(inode, kBlockArray + 4 * i);
}

}  // namespace ext2

// The blocks of the journal held in the journal's place: entries sorted by file-system block.
class JournalOverlay {
 public:
  struct Entry {
    uint32_t block;         // home block in the file system
    uint32_t journalBlock;  // file-system block that holds the journal's copy
    bool escaped;
  };
  static constexpr uint32_t kRevoked = 0xFFFFFFFF;

  // The journal's copy of block, or null.
  const Entry* Lookup(uint32_t block) const;
  // The first entry at or after block, or null.
  const Entry* FirstAtOrAfter(uint32_t block) const;
  uint32_t BlockAt(uint32_t i) const;
  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  void Clear();

  // The transaction being read; journalBlock kRevoked for a revoke.
  void AddPending(uint32_t block, uint32_t journalBlock, bool escaped);
  // Keeps the last pending entry of every block and merges them into the table.
  void Commit();

 private:
  struct Pending {
    Entry entry;
    uint32_t order;
  };
  std::vector<Entry> entries_;
  std::vector<Pending> pending_;
};

// Sorted i-node indexes.
class InodeList {
 public:
  void Add(uint32_t index) { items_.push_back(index); }
  void Sort();
  bool Contains(uint32_t index) const;
  uint32_t At(uint32_t i) const;
  uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }

 private:
  std::vector<uint32_t> items_;
};

struct Ext2CopyState;
struct Ext2CopyBuffer;

class Ext2fsProcessor : public FSProcessor {
 public:
  Ext2fsProcessor();
  ~Ext2fsProcessor() override;

  uint32_t GetType() const override { return kFsExt2; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void UpdateBootData(const FormatParameters& format) override;
  void GetParameters(PartitionParameters& parameters) override;
  void SetParameters(const PartitionParameters& parameters) override;
  void SetVolumeLabel(const FormatParameters& format) override;
  void GetBitmap(Bitmap& used) override;

  // Layout.
  bool IsExt3() const { return GetType() == kFsExt3; }
  uint32_t BlockBytes() const { return blockSectors * sectorSize; }
  bool GroupHasSuperblock(uint32_t group) const;
  uint32_t SuperblockCopies(uint32_t groups) const;
  uint32_t GroupHeadBlocks(uint32_t group) const;
  uint32_t MetadataBlocks() const;
  void TakeSuperblockCounts();
  uint32_t GroupStart(uint32_t group) const { return firstDataBlock + group * blocksPerGroup; }
  uint32_t GroupEnd(uint32_t group) const;
  uint32_t GroupOfBlock(uint32_t block) const { return (block - firstDataBlock) / blocksPerGroup; }
  uint32_t DescriptorsPerBlock() const { return BlockBytes() / ext2::kDescriptorBytes; }

  // Group descriptor fields.
  uint32_t BlockBitmapBlock(uint32_t group) const;
  uint32_t InodeBitmapBlock(uint32_t group) const;
  uint32_t InodeTableBlock(uint32_t group) const;
  uint8_t* Descriptor(uint32_t group) { return &groupDescriptors[size_t{group} * 32]; }
  // The block of the whole i-node table with index k.
  uint32_t InodeTableBlockAt(uint32_t k) const;

  // Superblock fields.
  uint32_t Super32(uint32_t offset) const { return ext2::Get32(superblock.data(), offset); }
  uint16_t Super16(uint32_t offset) const { return ext2::Get16(superblock.data(), offset); }
  void SetSuper32(uint32_t offset, uint32_t v) { ext2::Put32(superblock.data(), offset, v); }
  void SetSuper16(uint32_t offset, uint16_t v) { ext2::Put16(superblock.data(), offset, v); }

  // Reads.
  void ReadBlocks(uint32_t first, uint32_t count, uint8_t* buffer);
  void WriteBlocks(uint32_t first, uint32_t count, const uint8_t* buffer);
  void ReadBlocksThroughJournal(uint32_t first, uint32_t count, uint8_t* buffer);
  void ReadBlockList(const uint32_t* blocks, uint32_t count, uint8_t* buffer);
  // The 128 bytes of i-node index through the overlay.
  void ReadInode(uint32_t index, uint8_t* inode);

  // Loading.
  void ReadGroupDescriptors();
  void BuildMetadataBitmap();
  void ScanJournal();
  // Steps of ScanJournal once the log is read into the overlay.
  void TakeLoggedSuperblock(uint8_t* block);
  bool DescriptorsLogged();
  void CheckInode(uint32_t index, const uint8_t* inode, bool fast);

  // Layout calculation and format.
  bool DoCalculateParameters(const FormatParameters& format, uint32_t bytesPerInode);
  // The steps of CalculateParameters, in their order.
  static Ext2fsProcessor* Ext2Source(FSProcessor* source);
  uint32_t ChooseFeatures(const FormatParameters& format, Ext2fsProcessor* s);
  uint32_t ChooseBlockBytes(const FormatParameters& format, Ext2fsProcessor* s, uint32_t toggles);
  uint32_t TakeOverContents(const FormatParameters& format, Ext2fsProcessor* s,
                            uint32_t& bytesPerInode);
  void AlignWithOverlappingSource(const FormatParameters& format, const Ext2fsProcessor& s);
  void LayOutGroups(uint32_t blockBytes, bool makeJournal, uint32_t usedInodeCount);
  void ShrinkToMinimum(const FormatParameters& format, uint32_t bytesPerInode);
  void GrowNewJournal();
  void FinishParameters(const FormatParameters& format, Ext2fsProcessor* s, uint32_t usedInodeCount,
                        uint32_t blockBytes);
  uint32_t JournalFileBlocks(uint32_t n) const;
  void InitSuperblock();
  void BuildGroupBlockBitmap(uint32_t group, uint8_t* buffer) const;
  void MakeJournalInode(uint8_t* inode);
  void WriteMetadata();

  // The block's index in the whole i-node table, or kNoTableIndex.
  static constexpr uint32_t kNoTableIndex = 0xFFFFFFFF;
  uint32_t TableIndexOfBlock(uint32_t block) const;
  // A block of a group's data area: behind its i-node table, below the block count.
  bool IsDataAreaBlock(uint32_t block) const;
  bool IsUnreservedTableBlock(uint32_t block) const {
    const uint32_t k = TableIndexOfBlock(block);
    return k != kNoTableIndex && k >= reservedInodeTableBlocks;
  }

  // Copy (on the source).
  void CopyTo(Ext2fsProcessor& target);
  // The steps of CopyTo, in their order.
  void KeepBootBlock(Ext2fsProcessor& target);
  void ChooseJournalCopy(Ext2fsProcessor& target);
  void SetPositionOffsets(Ext2fsProcessor& target);
  void StartTargetSuperblock(Ext2fsProcessor& target);
  void KeepOnlyContentBlocks();
  void MarkUsedInodeTableBlocks();
  void BuildMoveIterators(Ext2fsProcessor& target);
  void NumberInternalInodes();
  void FindFoldLimit();
  void PlaceNewJournal(Ext2fsProcessor& target);
  uint32_t CountBlocksRewrittenInPlace() const;
  void CountSectorsToCopy(Ext2fsProcessor& target, uint32_t staying);
  void WriteJournalBlocksHome(Ext2fsProcessor& target, Ext2CopyBuffer& buffer);
  void MoveDataOffTargetTables(Ext2fsProcessor& target, Ext2CopyBuffer& buffer);
  void CopyInodeTables(Ext2fsProcessor& target, Ext2CopyBuffer& buffer);
  void MoveBlocksOutsideTarget(Ext2fsProcessor& target, Ext2CopyBuffer& buffer);
  void RewriteStayingBlocks(Ext2fsProcessor& target, Ext2CopyBuffer& buffer, uint32_t staying);
  void WriteReservedInodes(Ext2fsProcessor& target);
  void WriteTargetGroups(Ext2fsProcessor& target);
  void WriteTargetBlockBitmap(Ext2fsProcessor& target, uint32_t group, uint8_t* bits);
  void WriteTargetInodeBitmap(Ext2fsProcessor& target, uint32_t group, uint8_t* bits);
  void ZeroEmptyTargetTableBlocks(Ext2fsProcessor& target, uint32_t group,
                                  const uint8_t* inodeBits, const uint8_t* zeros);
  void ResetKeptJournal(Ext2fsProcessor& target);
  uint32_t RemapBlock(uint32_t block) const;
  uint32_t InodeSrc2Int(uint32_t index) const;
  uint32_t InodeInt2Src(uint32_t internal) const;
  uint32_t RemapInode(uint32_t index) const;
  bool DestInodeIsUsed(uint32_t index) const;
  bool DestDataBlockIsUsed(uint32_t block) const;
  void RemapBlockList(uint32_t* blocks, uint32_t count, uint8_t* buffer);
  // Copies the listed source i-nodes into the writer's current part; returns how many it took.
  uint32_t CopyInodes(BlockWriter& writer, const uint32_t* list, uint32_t count,
                      uint8_t* readBuffer, uint32_t& outputBlocks);
  enum class VerifyMode { kBadBlocks, kJournal };
  void VerifyInodeBlocks(uint32_t index, uint32_t expected, VerifyMode mode);

  uint32_t positionOffset = 0;
  std::array<uint8_t, ext2::kSuperblockBytes> superblock{};
  // The region's first 1024 bytes as the metadata writer leaves them: zeros for a new volume,
  // the source's boot block for a copy.
  std::array<uint8_t, ext2::kSuperblockBytes> bootBlock{};
  std::vector<uint8_t> groupDescriptors;
  uint32_t reservedInodes = 10;
  uint32_t reservedInodeTableBlocks = 1;
  uint32_t blocksPerGroup = 0;
  uint32_t inodesPerBlock = 0;
  uint32_t inodesPerGroup = 0;
  uint32_t inodeTableBlocks = 0;
  uint32_t firstDataBlock = 0;
  uint32_t groupCount = 0;
  uint32_t descriptorBlocks = 0;
  uint32_t inodeCount = 0;
  std::array<uint32_t, 6> unixCounts{};
  uint32_t freeInodes = 0;
  uint32_t addressesPerBlock = 0;
  std::vector<uint8_t> reservedInodeCache;
  NumberArray linkCounts;
  Bitmap usedInodes;
  std::unique_ptr<BitmapRankIndex> usedInodeIndex;
  uint32_t usedDataBlocks = 0;
  uint32_t neededInodeTableBlocks = 0;
  uint32_t minimumBlocks = 0;
  Bitmap BlockBitmap;
  Bitmap BlockBitmap2;
  Bitmap eaBlocks;
  std::unique_ptr<Ext2CopyState> copy;
  uint32_t features = 0;
  uint8_t largeFileSeen = 0;
  uint8_t clearFileTypes = 0;
  uint8_t clearIndexFlags = 0;
  uint32_t journalInode = 0xFFFFFFFF;
  uint32_t journalBlocks = 0;
  uint32_t journalAllocated = 0;
  std::vector<uint32_t> journalBlockList;
  uint32_t newJournalBlocks = 0;
  std::array<uint8_t, 4> nextJournalSequence{};
  JournalOverlay journalOverlay;
  InodeList orphansToDelete;
  Bitmap orphanBlocks;
  bool minimalSize = false;
  uint32_t highestUsedBlock = 0;
  bool resetJournal = false;

 private:
  void ScanInodeTables(bool fast);
  void CheckExtendedAttributeBlocks();
  void CheckLinkCounts();
  void ComputeMinimumBlocks();
  void CheckBlockBitmaps();
  void ReadOrphanChain();
  void ReadQuickJournalInode();
};

class Ext3fsProcessor : public Ext2fsProcessor {
 public:
  uint32_t GetType() const override { return kFsExt3; }
};

void RegisterExt2fsProcessor();
void RegisterExt3fsProcessor();

}  // namespace resizer
