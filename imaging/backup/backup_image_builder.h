#pragma once
// The writer of a new image archive. The backup job creates one over an output file object, sets
// its options, password and comment, hands it whole disks and partitions one by one and closes
// it, which writes the item blocks and the tail. The operations that can fail return a message
// pointer: null on success, else the engine's message (a cancel is kOperationCanceled by
// identity). One thread uses a builder; the caller owns and destroys it.

#include <cstdint>
#include <memory>

#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/archive/disk_parameters.h"
#include "imaging/archive/placement_record.h"

class o_file;
class simpledisk;
class snapshot_volume;

// The common base of the archive writer and reader interfaces. C++ cannot give one virtual
// operation two names, so each interface declares its password operation first after this
// base: SetPassword in the builder, CheckPassword in the reader.
class PasswordProtected {
 public:
  virtual ~PasswordProtected();

 protected:
  PasswordProtected() = default;
  PasswordProtected(const PasswordProtected&) = delete;
  PasswordProtected& operator=(const PasswordProtected&) = delete;
};

class BackupImageBuilder : public PasswordProtected {
 public:
  // The archive options, copied in and out as they are.
  struct Parameters {
    int32_t compressionMethod = resizer::kDefaultCompressionMethod;  // chunk_codec.h
    uint32_t chunkSize = 0x40000;  // bytes of one chunk before coding
    uint8_t digests = 1;           // MD5 digests of partition chunks
    uint8_t bitmapOption = 1;      // extended load mode of the partition bitmap query
  };

  // Sectors start to start + count - 1 of a disk.
  struct SectorRange {
    uint32_t start;
    uint32_t count;
  };

  // UTF-8 bytes; a length of 0 removes the protection. False when the password was not taken.
  virtual bool SetPassword(const char* text, uint32_t length) = 0;
  // A zero-terminated 8-bit text; null or empty clears it.
  virtual resizer::ErrorText SetComment(const char* text) = 0;
  virtual void GetOptions(Parameters& options) const = 0;
  virtual void SetOptions(const Parameters& options) = 0;
  // Incremental backups belong to the appender; a new archive has nothing to match.
  virtual bool MarkForIncrement(const resizer::PartitionParameters& block,
                                const resizer::PartitionPlacement& placement) = 0;
  virtual resizer::ErrorText PrepareIncrement() = 0;
  // Images the ranges of a whole disk as one disk item. cancel may be null; progress gets
  // (sectors done, sectors total) and may be null; lockSource asks for the medium's source lock
  // (the disk holds the archive being written).
  virtual resizer::ErrorText BackupHardDisk(const resizer::DiskParameters& disk, simpledisk* source,
                                            const SectorRange* ranges, uint32_t rangeCount,
                                            const resizer::CancelFlag* cancel,
                                            resizer::ProgressCallback progress,
                                            bool lockSource) = 0;
  virtual resizer::ErrorText BackupPartitionDirect(resizer::PartitionParameters& block,
                                                   const resizer::PartitionPlacement& placement,
                                                   resizer::ProgressCallback progress,
                                                   bool lockSource) = 0;
  virtual resizer::ErrorText BackupPartition(snapshot_volume* snapshot,
                                             resizer::PartitionParameters& block,
                                             const resizer::PartitionPlacement& placement,
                                             resizer::ProgressCallback progress,
                                             bool lockSource) = 0;
  // Writes the item blocks, the tail and the trailer, then flushes. Called once.
  virtual resizer::ErrorText Close() = 0;
  // Whether the medium answered the first "WPAD" request.
  virtual bool ReportsPadding() const = 0;
  // The output file, still owned by the builder.
  virtual o_file* GetOutputFile() const = 0;
  // A byte kept for the caller.
  virtual void SetUserFlag(uint8_t flag) = 0;
  virtual uint8_t GetUserFlag() const = 0;
};

// A builder writing a new archive into output (it only writes, so a volume writer serves as
// well as a plain file), which it takes over (and destroys with itself, or at once on failure).
// Fails with "Write error" for a null file, with the file's pending error, or with an error the
// medium gives to the first "WPAD" request.
resizer::ErrorText CreateBackupImageBuilder(std::unique_ptr<o_file> output,
                                            std::unique_ptr<BackupImageBuilder>& builder);
