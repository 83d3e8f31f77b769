#pragma once
// The NTFS processor (type 6): checks an NTFS volume and loads which clusters are in use, how
// many clusters its files would need at other cluster sizes and where the metadata lies; builds
// the same model of a live volume through a snapshot; computes the layout of a new volume and
// formats it; rewrites the boot data and the label. It never interprets file contents. One
// processor serves one call on one thread.
//
// Cluster numbers are 32-bit: volumes of 2^32 sectors or more are refused.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/fs_processor.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/ntfs/ntfs_stored_runlist.h"

namespace resizer {

class AttributeEnumerator;
class BlockWriter;
class FileRecord;
struct NTFSCopyState;
struct PlacedAttribute;
struct Run;

// Bits of FSProcessor::flags for NTFS.
enum NTFSFlags : uint32_t {
  kNTFSLostClusters = 0x08,       // the volume bitmap marked clusters nothing references
  kNTFSUnrebuildableUnit = 0x20,  // a compression unit a copy to larger clusters cannot rebuild
};

// The boot region's template, assembled from fsproc/ntfs/boot/ at build time.
inline constexpr uint32_t kNTFSBootTemplateBytes = 3362;
extern const uint8_t kNTFSBootTemplate[kNTFSBootTemplateBytes];

class NTFSProcessor : public FSProcessor {
 public:
  // A record or runlist does not fit where it must; the caller copies the volume in full.
  class FullCopyingRequired : public Error {
   public:
    FullCopyingRequired() noexcept : Error(kResizeImpossible) {}
  };
  // A record slot holds no valid record.
  class NoFileRecordMagic : public Error {
   public:
    NoFileRecordMagic() noexcept : Error(kFileRecordCorrupted) {}
  };

  NTFSProcessor();
  ~NTFSProcessor() override;

  uint32_t GetType() const override { return kFsNtfs; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CreateSnapshot() override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void UpdateBootData(const FormatParameters& format) override;
  void GetParameters(PartitionParameters& parameters) override;
  void SetParameters(const PartitionParameters& parameters) override;
  void SetVolumeLabel(const FormatParameters& format) override;
  void GetBitmap(Bitmap& used) override;

  // Reads record 0 and sets up the MFT runlist, record count, mirror, boot region and label.
  void LoadMFT();
  // Decodes the runlist of the unnamed attribute of type in record into runlist and checks that
  // it covers bits bits; error otherwise.
  void LoadBitmapRunlist(StoredRunlist& runlist, uint32_t record, uint32_t type, uint32_t bits,
                         ErrorText error);
  // Writes a saved record's bytes through the MFT runlist, and into the mirror when it holds
  // the record and withMirror is set.
  void WriteRecordBytes(uint32_t number, const uint8_t* bytes, bool withMirror = true);
  // Reads the attribute into bitmap (bits bits, storage in multiples of 4096 bits).
  void LoadAttributeBitmap(Bitmap& bitmap, uint32_t bits, bool residentAllowed,
                           const uint8_t* attribute, ErrorText error);

  // Layout and format helpers.
  uint32_t FileFirstBlock(uint32_t record) const;
  uint32_t GetFileNameStream(uint32_t record, uint8_t* destination) const;
  void WriteSystemRecord(FileRecord& record) const;
  void AddNonResidentAttribute(FileRecord& record, uint32_t type, const char* name,
                               uint32_t firstCluster, uint64_t dataSize) const;
  uint64_t NTFSTime() const;

  // Record and index block sizes: the boot-sector byte decoded to sectors, and back.
  static uint32_t DecodeClustersPerRecord(int8_t value, uint32_t sectorsPerCluster);
  static int8_t EncodeClustersPerRecord(uint32_t sectors, uint32_t sectorsPerCluster);

  // The copy with resize, run by the source processor into target.
  void CopyInto(NTFSProcessor& target);
  // The target cluster of a used source unit (a piece of one target cluster).
  uint32_t RemapBlock(uint32_t unit) const;
  // A free target cluster for new metadata; FullCopyingRequired when none is left.
  uint32_t AllocateCluster();
  // Rewrites one record's attributes for the target; whether anything changed. Without a
  // counter an extent that has to go throws FullCopyingRequired; with one it is removed and
  // counted.
  bool UpdateRecord(FileRecord& record, uint32_t* removed = nullptr);
  // Copy placement helpers: used units before unit, whether a unit is used, all used units, the
  // target cluster of a packing index, of a unit that stays, and of the index-th cluster of the
  // rebuilt system data.
  uint32_t UsedUnitsBefore(uint32_t unit) const;
  bool UnitUsed(uint32_t unit) const;
  uint32_t UsedUnits() const;
  uint32_t PackedCluster(uint32_t index) const;
  uint32_t UnitInPlace(uint32_t unit) const;
  uint32_t FreshCluster(uint32_t index) const;
  uint32_t NthUsedUnit(uint32_t n) const;
  // Reassembles a file whose attributes no longer fit its records over a base record and new
  // extension records with a new attribute list.
  void RebuildRecordSet(uint32_t base);
  // On the target of a copy to another cluster size: renumbers the blocks of an index whose
  // clusters-per-block byte changed, and the starting VCNs of a non-resident attribute list.
  void RenumberIndexBlocks(const uint8_t* root, AttributeEnumerator& file,
                           uint32_t oldSectorsPerCluster);
  void RescaleAttributeList(FileRecord& base, uint32_t f, uint32_t g);
  // Expands one LZNT1 compression unit of unitBytes (8 to 64 KiB) in place; a unit that ends
  // early is zero-filled, damaged data is "Invalid format".
  static void DecompressUnit(uint8_t* buffer, uint32_t unitBytes);
  // Writes label into the $VOLUME_NAME of record 3; "Unable to set volume label" when it cannot.
  void WriteVolumeLabel(const std::array<uint8_t, kLabelBytes>& newLabel);

  uint32_t ClusterBytes() const { return blockSectors * 512; }
  uint32_t MftClusters() const;

  uint32_t mftStart = 0;
  uint32_t mirrorStart = 0;
  uint32_t recordSize = 2;  // sectors
  uint32_t recordCount = 0;
  uint32_t mirrorCount = 0;
  uint32_t freeRecords = 0;
  uint32_t hiddenSectors = 0;
  StoredRunlist mftRunlist;
  Bitmap clusterBitmap;
  Bitmap snapshotBitmap;
  NumberArray recordStates;
  uint32_t extraLinks = 0;
  std::array<uint32_t, 8> requiredClusters{};
  Bitmap mftBitmap;
  Bitmap recordsToUpdate;
  uint32_t bootClusters = 0;
  uint32_t firstRunRecords = 0;
  uint8_t keepStart = 0;
  uint32_t logClusters = 0;
  mutable uint64_t formatTime = 0;
  uint8_t middleBackup = 0;
  std::array<uint32_t, 7> indexStatistics{};
  std::vector<std::pair<uint32_t, uint32_t>> deferredIndexChecks;  // (VCN, sector)
  uint8_t storedParametersGiven = 0;
  std::unique_ptr<NTFSCopyState> copy;

  // An in-place copy's plan: the used units in source order, each with the sector it is read
  // from and written to, split at the first that moves down. Those before it that move are
  // copied from the highest down, those from it on from the lowest up; one of them that would
  // move up could be overwritten before it is read, an internal error raised before any write.
  struct UnitMove {
    uint32_t unit;
    uint64_t from;
    uint64_t to;
  };
  struct OverlapPlan {
    std::vector<uint32_t> up;
    std::vector<uint32_t> down;
    uint32_t staying = 0;
  };
  static OverlapPlan SplitMoves(uint32_t count, const std::function<UnitMove(uint32_t)>& moveOf);

 private:
  void LoadMirror();
  void LoadBootRegion();
  void LoadLabel();
  void SubtractRebuiltAttributes(bool quick);
  void TakeStoredParameters(const PartitionParameters& stored);
  void ExcludePagingFiles();
  void ClearDataClusters(uint32_t record);
  void WriteBootRegion();
  void WriteSystemRecords();
  void WriteUpcaseAndAttrDef();
  void WriteLogAndBitmap();
  void WriteRootIndex();
  void CalculateFromSource(const FormatParameters& format, NTFSProcessor& source);
  void CalculateNewVolume(const FormatParameters& format);
  void CalculateCommon(const FormatParameters& format, bool copy);
  // Steps of the copy with resize.
  bool TryKeptWindow();
  void CheckContiguous(uint32_t firstCluster, uint32_t records);
  void FixDataWindow();
  Bitmap SkipSet(bool allButRebuilt);
  void PrepareRecords(const Bitmap& skip);
  void CountProgressTotal();
  void CopyData();
  uint32_t BatchUnits() const;
  static constexpr uint32_t kNoPiece = 0xFFFFFFFF;
  void ReadPieces(const uint32_t* pieces, uint32_t count, uint32_t pieceSectors, uint8_t* buffer);
  uint32_t UpdateBatchRecords(const uint32_t* units, uint32_t count, uint8_t* buffer,
                              uint32_t pieceSectors);
  static bool Overlaps(const FSProcessor& a, const FSProcessor& b);
  struct VcnRun {
    uint64_t vcn;
    int64_t lcn;
    uint64_t length;
  };
  std::vector<VcnRun> AttributeRuns(const std::vector<const uint8_t*>& extents, Bitmap& taken);
  void AppendAttributeSlots(const std::vector<const uint8_t*>& extents, Bitmap& taken,
                            std::vector<uint32_t>* vcnGroups);
  void AppendCompressedSlots(const std::vector<VcnRun>& runs, uint32_t unit,
                             std::vector<uint32_t>* vcnGroups);
  // An extent's image and the record that holds it.
  struct Extent {
    std::vector<uint8_t> image;
    uint32_t record;
  };
  void AppendExtentSlots(const std::vector<Extent>& extents, Bitmap& taken);
  void BuildOwnerTable();
  void PlaceGroups();
  uint32_t RemapLargerBlock(uint32_t cluster) const;
  void CheckContiguousGroups(uint32_t firstCluster, uint32_t records);
  void CopyGroups();
  uint32_t TargetClusterOf(uint32_t cluster) const;
  uint32_t SmallestLag() const;
  uint32_t ReadGroups(uint32_t first, uint32_t count, uint8_t* buffer, bool newBootCode);
  uint32_t GroupBatch(uint32_t first, uint32_t capacity) const;
  void ExpandUnits(uint32_t group, uint8_t* data);
  int64_t StayingOffset(uint32_t group, uint32_t* dataClusters) const;
  bool ShiftForExactClusters();
  void PlaceFreshWindow(std::vector<uint32_t>& exactOf);
  uint32_t ExactCluster(uint32_t group);
  void ZeroExactHoles();
  bool NeedsNewBootCode();
  void RewriteBootCode(uint8_t* data, uint32_t number);
  void CopyBatch(BlockWriter& writer, const uint32_t* units, uint32_t count,
                 uint32_t& recordsHandled);
  void CopyApart();
  void CopyOverlapping();
  void BuildTargetMftRunlist();
  void WriteTargetBootSectors();
  void UpdateRemainingRecords();
  void WriteDeferred();
  void WriteTargetMirror();
  void WriteRebuiltSystemData();
  bool TargetClusterUsed(uint64_t cluster) const;
  void TranslateTrackedSectors();
  void RescaleIndexRoot(FileRecord& record, uint8_t* root);
  bool RegroupRuns(FileRecord& record, uint32_t offset, int64_t limit);
  // The steps of UpdateRecord, one per kind of attribute.
  void RebuildRuns(FileRecord& record, uint32_t offset, int64_t limit);
  void MarkWholeVolumeBad(FileRecord& record, uint32_t offset, int64_t limit);
  bool RemapRuns(FileRecord& record, uint32_t offset, int64_t limit);
  void ResizeRebuiltName(FileRecord& record, uint8_t* a);
  void RescaleResidentList(uint8_t* a);
  uint32_t TargetOfGroup(const std::vector<Run>& runs, uint64_t lowest, uint64_t group,
                         uint64_t unit) const;
  void FixRecords();
  std::vector<std::vector<uint8_t>> SplitRunlist(const std::vector<uint8_t>& image, uint32_t space,
                                                 uint32_t firstSpace);
  std::vector<PlacedAttribute> CollectAttributes(const std::vector<uint32_t>& records,
                                                 const std::vector<uint8_t>& list, uint32_t base);
  static std::vector<uint8_t> ResidentListAttribute(uint32_t listBytes);
  bool PlaceAttributes(std::vector<PlacedAttribute>& pieces, std::vector<uint32_t>& slots,
                       uint32_t space, size_t listSize, uint32_t base);
  uint32_t FreeExtensionRecord(const std::vector<uint32_t>& taken);
  void CheckMftExtensionsMapped(const std::vector<PlacedAttribute>& pieces,
                                const std::vector<uint32_t>& slots);
  std::vector<uint8_t> MakeAttrlistPatch(uint32_t listBytes);
  void WriteRecordSet(FileRecord& baseRecord, const std::vector<uint32_t>& slots,
                      const std::vector<PlacedAttribute>& pieces,
                      const std::vector<uint8_t>& listAttribute,
                      const std::vector<uint32_t>& oldSet);
  void FillList(FileRecord& baseRecord, uint32_t offset, const std::vector<uint8_t>& entries);
  void FreeOldListClusters(FileRecord& baseRecord);
  uint16_t StoredSequence(uint32_t number);
};

// Puts the NTFS creator into slot 6 of the processor factory.
void RegisterNTFSProcessor();

}  // namespace resizer
