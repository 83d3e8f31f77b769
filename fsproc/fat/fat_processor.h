#pragma once
// The FAT processors: FAT12/FAT16 (type 8) and FAT32 (type 9) volumes opened, checked and
// loaded into a rank-indexed model, given a new layout, formatted, and copied cluster by cluster
// into a target of another size, cluster size or FAT type.
//
// A copy is driven by the target: its Resize pulls the source's used data as numbered blocks
// through the source interface of FATSourceProcessor (blocks are the smaller of the two cluster
// sizes), places each block in a target cluster, rewrites directories and the FAT for the new
// cluster numbers and writes the system area. One processor serves one call on one thread.
//
// Cluster numbers in the model are cluster indexes (on-disk cluster number minus 2). Per-cluster
// data is indexed by the rank of a cluster among the used clusters, so memory grows with the
// used clusters, not with the volume.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/bitmap_rank_index.h"
#include "fsproc/generic/fs_processor.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/writer_pool.h"

namespace resizer {

class FATProcessor;
class FATRawTable;

// Special entries of a block list (GetBlocks, ReadBlocks) and of GetNextBlock/GetExactBlock.
inline constexpr uint32_t kZeroBlock = 0xFFFFFFFF;  // -1: a zeroed block (padding, end of chain)
inline constexpr uint32_t kFixedRoot = 0xFFFFFFFE;  // -2: the FAT12/16 fixed root
inline constexpr uint32_t kNoBlock = 0xFFFFFFFD;    // -3: none

namespace fat {

// FAT volumes are handled in 512-byte sectors only.
inline constexpr uint32_t kSectorBytes = 512;
// Directories are at most this many sectors: the load refuses longer ones.
inline constexpr uint64_t kMaxDirectorySectors = 0x7FFFFF;

// A cluster size the boot sector may name: a power of two up to 128 sectors.
constexpr bool IsClusterSize(uint32_t sectors) {
  return sectors != 0 && sectors <= 128 && (sectors & (sectors - 1)) == 0;
}

}  // namespace fat

// Answer bits of GetRangeFlags.
enum RangeFlags : uint32_t {
  kRangeUsed = 0x01,
  kRangePending = 0x02,
  kRangeBad = 0x04,
  kRangeExact = 0x08,
  kRangeFree = 0x10,
};

// Irregularities a load tolerates, in FSProcessor::flags.
enum FATFlags : uint32_t {
  kFATIrregular = 1u << 0,
  kFATCopiesDiffer = 1u << 1,
  kFATLongNameRejected = 1u << 2,
  kFATShortTable = 1u << 6,
};

// What GetBlocks raises when its list cannot take one whole run.
class GetBlocksError : public Error {
 public:
  GetBlocksError();
};

// Anything that can feed FAT clusters to a FAT target.
class FATSourceProcessor : public FSProcessor {
 public:
  FATSourceProcessor();
  ~FATSourceProcessor() override;

  // The source interface, in this order.
  // Builds the block numbering once; later calls do nothing.
  virtual void InvertFAT() = 0;
  // RangeFlags for count sectors from first, absolute sectors of the source's device.
  virtual uint32_t GetRangeFlags(uint32_t first, uint32_t count) = 0;
  // Writes the block numbers of the next runs (and kZeroBlock/kFixedRoot entries) into list,
  // at most capacity; returns how many, 0 when the phase is exhausted. rootIndex is set to the
  // root's place in the list when the root is handed out in this call.
  virtual uint32_t GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                             uint32_t& rootIndex) = 0;
  virtual void AttachTarget(FATProcessor& target) = 0;
  // target may be null (no overlap protection).
  virtual void StartCoping(FATProcessor* target) = 0;
  virtual uint32_t GetCopyPosition() = 0;
  // Reads count listed blocks (numbers less numberBase) into consecutive block-size slots of
  // buffer; directory blocks are converted, their clusters looked up in blockMap from mapBase on.
  virtual void ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count,
                          uint32_t numberBase, const NumberArray& blockMap, uint32_t mapBase) = 0;
  virtual uint32_t GetFirstBlockIndex(uint32_t block) = 0;
  virtual uint32_t GetBlockCluster(uint32_t index) = 0;
  // The next block of the chain, kZeroBlock at its end.
  virtual uint32_t GetNextBlock(uint32_t block) = 0;
  // The block whose data lies exactly at the absolute sector (marked copied), or kNoBlock.
  virtual uint32_t GetExactBlock(uint32_t sector) = 0;
  virtual void GetDataAreaStarts(std::vector<uint32_t>& starts) = 0;
  // The volume whose label, loader name and boot-code kind the target inherits.
  virtual FATProcessor& GetFATProcessor() = 0;
  virtual uint32_t GetRootBlockCount() = 0;
  virtual uint32_t GetRootBlock() = 0;
  virtual uint32_t GetBlockCount() = 0;

  // Entry i: clusters of 2^i sectors the files and directories would occupy.
  std::array<uint32_t, 8> usedClustersBySize;
  uint32_t sourceBlockCount = 0;
};

// A real FAT volume on a device.
class FATProcessor : public FATSourceProcessor {
 public:
  FATProcessor();
  ~FATProcessor() override;

  // FSProcessor operations.
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CreateSnapshot() override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void UpdateBootData(const FormatParameters& format) override;
  void GetParameters(PartitionParameters& parameters) override;
  void SetParameters(const PartitionParameters& parameters) override;
  void SetVolumeLabel(const FormatParameters& format) override;
  // A FAT second volume merged into this one as a folder named folder (fat_merge.cpp).
  std::unique_ptr<FSProcessor> Merge(std::unique_ptr<FSProcessor>&& self,
                                     std::unique_ptr<FSProcessor>&& second,
                                     const char16_t* folder) override;
  void GetBitmap(Bitmap& used) override;
  void GetRegionBounds(NumberArray& bounds) override;

  // The source interface over this volume.
  void InvertFAT() override;
  uint32_t GetRangeFlags(uint32_t first, uint32_t count) override;
  uint32_t GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                     uint32_t& rootIndex) override;
  void AttachTarget(FATProcessor& target) override;
  void StartCoping(FATProcessor* target) override;
  uint32_t GetCopyPosition() override;
  void ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count, uint32_t numberBase,
                  const NumberArray& blockMap, uint32_t mapBase) override;
  uint32_t GetFirstBlockIndex(uint32_t block) override;
  uint32_t GetBlockCluster(uint32_t index) override;
  uint32_t GetNextBlock(uint32_t block) override;
  uint32_t GetExactBlock(uint32_t sector) override;
  void GetDataAreaStarts(std::vector<uint32_t>& starts) override;
  FATProcessor& GetFATProcessor() override { return *this; }
  uint32_t GetRootBlockCount() override;
  uint32_t GetRootBlock() override;
  uint32_t GetBlockCount() override;

  // What FATProcessor adds, in this order.
  virtual bool IsClusterSizeTooSmall(uint32_t sectorsPerCluster, uint32_t clusters) const;
  virtual void SetRootDirectorySize(const FormatParameters& format, FATSourceProcessor* source);
  virtual uint32_t GetRequiredClusters() const;
  virtual uint32_t GetDataStart() const;
  virtual void WriteBackupBootSector(const uint8_t* sector0);
  virtual void PrepareBootArea();
  virtual void AlignDataArea(FATSourceProcessor* source) = 0;
  // Sets blockCount for blockSectors (0: no layout); true when the count was capped.
  virtual bool ComputeClusterCount(const FormatParameters& format, FATSourceProcessor* source) = 0;
  virtual uint32_t GetFATSectors(uint32_t clusters) const = 0;
  virtual void ScanRootDirectory() = 0;
  // First cluster number of a 32-byte directory entry, as stored (not an index).
  virtual uint32_t GetEntryCluster(const uint8_t* entry) const = 0;
  virtual void ReadFAT(uint32_t copy) = 0;
  // Fills count blocks of sectorsPerBlock sectors with the converted fixed root.
  virtual void ReadRootBlocks(uint8_t* buffer, uint32_t count, uint32_t sectorsPerBlock,
                              const NumberArray& blockMap, uint32_t mapBase) = 0;
  // Writes count blocks of the fixed root, starting at root block firstRootBlock.
  virtual void WriteRootBlocks(const uint8_t* buffer, uint32_t firstRootBlock, uint32_t count,
                               uint32_t sectorsPerBlock) = 0;
  virtual void WriteVolumeLabel() = 0;
  virtual void WriteSystemArea() = 0;
  virtual void WriteBootCode(uint8_t* sector, uint32_t kind) const = 0;
  virtual uint32_t DetectBootCode(const uint8_t* sector) const = 0;

  // Named operations used across the processor.
  void StoreFileSize(uint32_t cluster, uint64_t bytes, bool directory);
  uint32_t GetClusterShift() const;
  // Rewrites a directory for the target of a copy, or in place for a label change when
  // blockMap is null (clusters kept). Returns the entries written; the rest of out is zeroed.
  uint32_t ConvertDirectory(const uint8_t* entries, uint32_t count, uint8_t* out, uint32_t outCount,
                            const NumberArray* blockMap, uint32_t mapBase, bool isRoot);
  // The DOS date and time of the first label entry this processor makes; fixed once taken.
  uint32_t DosTimestamp();
  bool IsFAT12() const {
    return GetType() == kFsFat16 && blockCount <= 4085 &&
           !(blockCount == 4085 && wideEntriesAtBoundary);
  }
  bool HasRootChain() const { return rootCluster != kNoRootCluster; }
  // Rank of a used cluster; select: the cluster of the rank-th used cluster.
  uint32_t RankOf(uint32_t cluster) const;
  uint32_t ClusterOfRank(uint32_t rank) const;
  void RebuildRankIndex();
  // Absolute first sector of a cluster index.
  uint32_t ClusterSector(uint32_t cluster) const {
    return startSector + dataStart + cluster * blockSectors;
  }

  static constexpr uint32_t kNoRootCluster = 0xFFFFFFFE;  // -2: FAT12/16, no root chain
  static constexpr uint32_t kNoCluster = 0xFFFFFFFD;      // -3

  // ---- Volume model (open, check, load) ----
  uint32_t dataStart = 0;
  uint32_t reservedSectors = 0;
  uint32_t sectorsPerFAT = 0;
  uint8_t fatCount = 0;
  uint8_t activeFAT = 0;
  bool compareFATCopies = true;
  uint32_t rootCluster = kNoRootCluster;
  uint32_t rootSectors = 0;
  uint32_t rootEntries = 0;
  uint32_t bootCodeKind = 0;
  std::array<uint8_t, 11> loaderName;  // "LOADMGR SYS"
  uint32_t peerType = 0;
  uint32_t hiddenSectors = 0;
  Bitmap usedClusters;
  std::unique_ptr<BitmapRankIndex> rankIndex;
  // Per used cluster: rank of the next cluster + 3; 2 end of chain; 1 bad; 0 nothing usable.
  NumberArray internalFAT;
  std::unique_ptr<FATRawTable> rawFAT;  // while loading only
  Bitmap directoryClusters;             // by rank, full load only
  Bitmap visited;                       // by rank
  // Per rank: used sectors - 1 (NumberArray, spc > 1) or the directory bit (Bitmap, spc 1).
  NumberArray clusterUsage;
  Bitmap clusterUsageBits;
  std::map<uint32_t, uint32_t> directoryQueue;  // cluster -> parent, in disk order
  Bitmap chainHeads;                            // by rank, quick load
  std::vector<uint32_t> excludedFiles;          // ranks of first clusters
  uint32_t bootSectDosSector = 0;
  uint32_t bootSectDatSector = 0;
  uint32_t cmdconsCluster = kNoCluster;
  std::vector<uint8_t> bootArea;  // reservedSectors x 512
  uint32_t dosTimestamp = 0;
  // The target cluster that the root's entries become in a merge: ".." entries that name the
  // root point there (0 outside a merge).
  uint32_t folderCluster = 0;
  uint32_t loadMode = 1;  // 0 quick, 1 full, 2 snapshot
  bool excludeSwapFiles = false;
  // (the loader's own helpers may add members here)
  // Values of loadMode.
  static constexpr uint32_t kQuickLoad = 0;
  static constexpr uint32_t kFullLoad = 1;
  static constexpr uint32_t kSnapshotLoad = 2;
  // The directory walk and its accounting (fat_directory_walk.cpp, fat_usage.cpp).
  void WalkDirectoryTree();
  void ParseDirectory(const uint8_t* entries, uint32_t count, uint32_t cluster, uint32_t parent);
  void QueueDirectory(uint32_t cluster, uint32_t parent);
  void RecordClusterUsage(uint32_t cluster, uint32_t sectors, bool directory);
  // Moves rank to the next cluster of its chain; false at the end or at an unusable link.
  bool NextRank(uint32_t& rank) const;

  // The FAT reader (fat_table_reader.cpp, fat_superblock.cpp).
  // A later FAT copy disagrees with the first; the load catches it (flags bit 1).
  class DifferentFATCopies : public Error {
   public:
    DifferentFATCopies();
  };
  // Takes the FAT entry of on-disk cluster number cluster, widened to the FAT32 range: the first
  // copy (no rank index) into usedClusters and rawFAT, a later copy compared against them.
  void AddFATEntry(uint32_t cluster, uint32_t value);
  uint32_t fatEntryIndex = 0;  // running rank of AddFATEntry, reset by ReadFAT
  // After a later copy: DifferentFATCopies unless it held every used cluster of the first.
  void CheckAllEntriesCompared() const;
  // A FAT12/16 volume of exactly 4,085 clusters read with 16-bit entries (see ReadSuperblock).
  bool wideEntriesAtBoundary = false;

  // ---- Target layout and system area ----
  bool writeLabel = false;  // the label goes into the boot sector and the root
  // (layout and format helpers may add members here)
  // Whole sectors to or from a buffer of any alignment (bootArea, rootBuffer), staged through
  // an aligned buffer as device transfers need.
  void WriteFromBytes(uint32_t sector, uint32_t count, const uint8_t* bytes);
  void ReadIntoBytes(uint32_t sector, uint32_t count, uint8_t* bytes);
  // The fewest clusters a layout may have: the used data (at least 1) with a source, else 1;
  // FAT32 never below 65,536.
  uint32_t MinimumClusters(FATSourceProcessor* source) const;
  // clusters, or one less where the count would be FAT12 here and FAT16 elsewhere.
  uint32_t AvoidAmbiguousCount(uint32_t clusters, uint32_t minimum) const;
  // The shift in sectors, at most limit, that puts the most target clusters exactly on source
  // data that can stay where it is; 0 for a source on another device or none.
  uint32_t FindDataAlignment(FATSourceProcessor* source, uint32_t limit);
  // The 11 bytes of a boot sector's label field: the label, or "NO NAME    " for a blank one.
  void CopyBootSectorLabel(uint8_t* field) const;

  // ---- Block copy: source side ----
  uint32_t blocksPerCluster = 1;
  uint32_t clustersPerBlock = 1;
  Bitmap copiedBlocks;
  Bitmap pendingSafe;
  uint32_t copyState = 0;  // 0 not started, 1 started, 2 running
  uint32_t copyPosition = 0;
  bool inverted = false;
  // The numbering InvertFAT builds. A run is what one target cluster receives; with
  // clustersPerBlock > 1, up to that many clusters of one chain, cut from its head.
  Bitmap runStarts;                           // by rank, clustersPerBlock > 1
  std::unique_ptr<BitmapRankIndex> runIndex;  // over runStarts: run number <-> first rank
  NumberArray runOfCluster;                   // by rank; a directory's clusters: its first run
  // Directories are handed out and converted whole. Per directory cluster, by its rank among
  // directoryClusters: the rank of its directory's first cluster and its place in the chain;
  // at a first cluster, the blocks the directory's used entries need.
  std::unique_ptr<BitmapRankIndex> directoryIndex;
  NumberArray directoryHead;
  NumberArray directoryPlace;
  NumberArray directoryBlocks;
  // Blocks GetExactBlock gave out: they stay handed out when StartCoping begins the next pass,
  // so both passes see the same sequence. pendingSafe is likewise computed once per copy.
  Bitmap exactBlocks;
  bool pendingSafeReady = false;
  uint32_t CopyBlockSectors() const { return blockSectors / blocksPerCluster; }
  uint32_t UsedClusterCount() const { return internalFAT.Count(); }
  // A cluster with a usable link (a chain member), not bad nor unreachable.
  bool IsChainRank(uint32_t rank) const { return internalFAT.Get(rank) >= 2; }
  bool IsDirectoryRank(uint32_t rank) const { return directoryClusters.Test(rank); }
  uint32_t DirectoryOrdinal(uint32_t rank) const;
  uint32_t DirectoryHeadOf(uint32_t rank) const;
  bool IsRootRank(uint32_t rank) const;
  // Blocks of a file cluster that hold data (all of them unless it is a file's last cluster).
  uint32_t DataBlocksOfCluster(uint32_t rank) const;
  // List entries a unit of blocks takes: padded with kZeroBlock to whole target clusters.
  uint32_t WholeTargetClusterEntries(uint32_t blocks) const;

  // ---- Block copy: target side ----
  NumberArray blockMap;  // per block-map index of the source: target cluster + 3; 0 unassigned
  NumberArray rootMap;   // FAT32 target: the root directory's clusters
  uint32_t clustersToPlace = 0;
  // Where a unit of a batch goes, in block-map values: the fixed root's first and further
  // units, or kClusterUnitBase + target cluster.
  static constexpr uint32_t kFirstRootUnit = 1;
  static constexpr uint32_t kNextRootUnit = 2;
  static constexpr uint32_t kClusterUnitBase = 3;
  Bitmap exactTargets;         // target clusters whose source data already lies in them
  uint32_t nextRootBlock = 0;  // the fixed-root block the next root unit fills
  // Between two devices the cluster runs of a batch go to these writers side by side; null
  // writes them one after another on the calling thread.
  WriterPool* writerPool = nullptr;
  void MapBlocks(FATSourceProcessor& source, bool exactClusters, bool overlapProtectionOff);
  void BuildTargetFAT(FATSourceProcessor& source);
  uint32_t MapSector(uint32_t sector, FATSourceProcessor& source);
  // False when the sector is no boot sector inside the target's data area.
  bool UpdateBootSectorCopy(uint32_t sector, FATSourceProcessor& source);
  // Writes count units of sectorsPerBlock sectors (a target cluster each), held in order in
  // buffer, where targets (one block-map value per unit) send them; through writerPool when
  // there is one. Every unit is written before it returns.
  void WriteTargetBlocks(const uint8_t* buffer, const uint32_t* targets, uint32_t count,
                         uint32_t sectorsPerBlock);
  // The target's boot program of a kind in place of a source boot sector's, keeping its loader
  // name.
  void ReplaceBootProgram(uint8_t* sector, uint32_t kind) const;
  // Resize steps: the source's reserved sectors kept, the target clusters the source's data
  // leaves in place or makes unusable, and the dual-boot sectors carried to the target.
  void KeepSourceReservedSectors(FATSourceProcessor& source);
  void ClassifyTargetClusters(FATSourceProcessor& source, bool& exact, bool& protectionOff);
  void CarryTrackedSectors(FATSourceProcessor& source);
  // Writes FAT copy copy from internalFAT.
  void WriteFAT(uint32_t copy);
};

// Type 8: FAT12 and FAT16 (chosen by cluster count), fixed root directory.
class FAT16Processor : public FATProcessor {
 public:
  FAT16Processor();
  ~FAT16Processor() override;
  uint32_t GetType() const override { return kFsFat16; }
  void ReadSuperblock() override;
  void GetParameters(PartitionParameters& parameters) override;
  void SetParameters(const PartitionParameters& parameters) override;
  void SetRootDirectorySize(const FormatParameters& format, FATSourceProcessor* source) override;
  uint32_t GetRequiredClusters() const override;
  uint32_t GetDataStart() const override;
  void PrepareBootArea() override;
  void AlignDataArea(FATSourceProcessor* source) override;
  bool ComputeClusterCount(const FormatParameters& format, FATSourceProcessor* source) override;
  uint32_t GetFATSectors(uint32_t clusters) const override;
  void ScanRootDirectory() override;
  uint32_t GetEntryCluster(const uint8_t* entry) const override;
  void ReadFAT(uint32_t copy) override;
  void ReadRootBlocks(uint8_t* buffer, uint32_t count, uint32_t sectorsPerBlock,
                      const NumberArray& blockMap, uint32_t mapBase) override;
  void WriteRootBlocks(const uint8_t* buffer, uint32_t firstRootBlock, uint32_t count,
                       uint32_t sectorsPerBlock) override;
  void WriteVolumeLabel() override;
  void WriteSystemArea() override;
  void WriteBootCode(uint8_t* sector, uint32_t kind) const override;
  uint32_t DetectBootCode(const uint8_t* sector) const override;

  std::vector<uint8_t> rootBuffer;  // rootSectors x 512
};

// Type 9: FAT32, root directory in a cluster chain.
class FAT32Processor : public FATProcessor {
 public:
  FAT32Processor();
  ~FAT32Processor() override;
  uint32_t GetType() const override { return kFsFat32; }
  void ReadSuperblock() override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  bool IsClusterSizeTooSmall(uint32_t sectorsPerCluster, uint32_t clusters) const override;
  void WriteBackupBootSector(const uint8_t* sector0) override;
  void PrepareBootArea() override;
  void AlignDataArea(FATSourceProcessor* source) override;
  bool ComputeClusterCount(const FormatParameters& format, FATSourceProcessor* source) override;
  uint32_t GetFATSectors(uint32_t clusters) const override;
  void ScanRootDirectory() override;
  uint32_t GetEntryCluster(const uint8_t* entry) const override;
  void ReadFAT(uint32_t copy) override;
  void ReadRootBlocks(uint8_t* buffer, uint32_t count, uint32_t sectorsPerBlock,
                      const NumberArray& blockMap, uint32_t mapBase) override;
  void WriteRootBlocks(const uint8_t* buffer, uint32_t firstRootBlock, uint32_t count,
                       uint32_t sectorsPerBlock) override;
  void WriteVolumeLabel() override;
  void WriteSystemArea() override;
  void WriteBootCode(uint8_t* sector, uint32_t kind) const override;
  uint32_t DetectBootCode(const uint8_t* sector) const override;
};

// Base of the merge-time sources (fat_merge.h); their volume operations are not available.
class FATSourceProcessorEx : public FATSourceProcessor {
 public:
  FATSourceProcessorEx();
  ~FATSourceProcessorEx() override;

  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void UpdateBootData(const FormatParameters& format) override;
  void GetBitmap(Bitmap& used) override;
};

// Fills factory slots 8 and 9.
void RegisterFATProcessors();

}  // namespace resizer
