#pragma once
// The builder of a new archive. Whole disks are imaged here, synchronously on the caller's
// thread, through the disk output stream; partitions go through the partition pipeline. Every
// byte reaches the medium through the stream wrapper, which keeps the archive position. The item
// list is a virtual base so that an appender can share it with the archive it read.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/md5_crypt.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/image_list.h"
#include "imaging/backup/backup_image_builder.h"

namespace resizer {

class BackupImageBuilderImp : public BackupImageBuilder, public virtual ImageList {
 public:
  class StreamWrapper;
  class OutputStream;

  // Takes the output over and asks the medium's first "WPAD"; a failure of that request is left
  // pending in the wrapper (see PendingStreamError). start is the archive position at which the
  // output begins: 0 for a new archive, the old end for an appender.
  explicit BackupImageBuilderImp(std::unique_ptr<o_file> output, uint64_t start = 0);
  ~BackupImageBuilderImp() override;

  bool SetPassword(const char* text, uint32_t length) override;
  ErrorText SetComment(const char* text) override;
  void GetOptions(Parameters& options) const override;
  void SetOptions(const Parameters& options) override;
  bool MarkForIncrement(const PartitionParameters& block,
                        const PartitionPlacement& placement) override;
  ErrorText PrepareIncrement() override;
  ErrorText BackupHardDisk(const DiskParameters& disk, simpledisk* source,
                           const SectorRange* ranges, uint32_t rangeCount, const CancelFlag* cancel,
                           ProgressCallback progress, bool lockSource) override;
  ErrorText BackupPartitionDirect(PartitionParameters& block, const PartitionPlacement& placement,
                                  ProgressCallback progress, bool lockSource) override;
  ErrorText BackupPartition(snapshot_volume* snapshot, PartitionParameters& block,
                            const PartitionPlacement& placement, ProgressCallback progress,
                            bool lockSource) override;
  ErrorText Close() override;
  bool ReportsPadding() const override;
  o_file* GetOutputFile() const override;
  void SetUserFlag(uint8_t flag) override { userFlag_ = flag; }
  uint8_t GetUserFlag() const override { return userFlag_; }

  // Adds the backup set item on the first call; every backup calls it first.
  virtual void AddBackupSet();
  // An earlier chunk map of the same partition to build on; a new archive has none.
  virtual bool TakeChunkMap(const PartitionParameters& block, bool sectorCopy,
                            uint32_t& sectorsPerCluster, uint32_t& clustersPerChunk,
                            uint32_t& chunkCapacity, uint32_t& gridOffset,
                            std::vector<PartitionChunkEntry>& chunkTable,
                            std::vector<uint8_t>& digestTable);

  // The earlier chunk map a partition's stream builds on, when digests are kept and TakeChunkMap
  // hands one over.
  struct ChunkMapSeed {
    uint32_t sectorsPerCluster = 0;
    uint32_t clustersPerChunk = 0;
    uint32_t chunkCapacity = 0;
    uint32_t gridOffset = 0;
    std::vector<PartitionChunkEntry> chunkTable;
    std::vector<uint8_t> digestTable;
  };
  std::optional<ChunkMapSeed> ResolveChunkMapSeed(const PartitionParameters& block,
                                                  bool sectorCopy);

  // Throws the mapped message of an output error the wrapper is still holding.
  void ThrowPendingStreamError();

 protected:
  StreamWrapper& stream() { return *stream_; }
  const Parameters& options() const { return options_; }

 private:
  void ImageHardDisk(const DiskParameters& disk, simpledisk* source, const SectorRange* ranges,
                     uint32_t rangeCount, const CancelFlag* cancel, ProgressCallback progress,
                     bool lockSource);
  void WriteItemBlocks(uint64_t& itemsOffset, uint32_t& itemsLength);
  void WriteTail(uint64_t itemsOffset, uint32_t itemsLength);

  std::unique_ptr<StreamWrapper> stream_;
  Parameters options_;
  std::optional<std::string> comment_;
  bool passwordSet_ = false;
  std::array<uint8_t, Processor::kPasswordRecordSize> passwordCheck_{};
  bool backupSetAdded_ = false;
  uint8_t userFlag_ = 0;
};

}  // namespace resizer
