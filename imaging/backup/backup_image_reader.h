#pragma once
// The reader of an image archive. It opens an archive from its tail, checks the password, lists
// the backup sets, disks and partitions, hands out their parameter blocks, presents each imaged
// partition or disk as a read-only sector device, and restores items onto disks and partitions.
// The operations that can fail return a message pointer: null on success, else the engine's
// message (a cancel is kOperationCanceled by identity). One thread uses a reader at a time;
// the caller owns it, and destroys every stream it handed out before the reader.

#include <cstdint>
#include <memory>

#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/disk_parameters.h"
#include "imaging/archive/placement_record.h"
#include "imaging/backup/backup_image_builder.h"

class ri_file;
class simpledisk;

class BackupImageReader : public PasswordProtected {
 public:
  // UTF-8 bytes. An unprotected archive takes only the empty password. A protected one lists its
  // items once the right password has been given; a wrong one leaves it listing nothing.
  virtual bool CheckPassword(const char* text, uint32_t length) = 0;
  // The stored block of a partition item (or the loaded one, once GetLoadedPartitionParameters
  // has made it) and its placement record. "Invalid format" for an item of another kind.
  virtual resizer::ErrorText GetStoredPartitionParameters(
      uint32_t index, resizer::PartitionParameters& block,
      resizer::PartitionPlacement& placement) = 0;
  // A read-only sector device over a partition item, or null when it cannot be opened.
  virtual std::unique_ptr<simpledisk> OpenPartitionStream(uint32_t index) = 0;
  // The archive comment: 8-bit text, or the bytes FF FE followed by UTF-16LE text and a zero
  // character; null when there is none.
  virtual const char* GetComment() const = 0;
  virtual uint32_t GetItemCount() const = 0;
  // 1 backup set, 2 disk, 3 partition; 0 past the end.
  virtual uint32_t GetItemKind(uint32_t index) const = 0;
  // The comment of a backup set item (the last one carries the archive comment), else null.
  virtual const char* GetBackupSetComment(uint32_t index) const = 0;
  // Seconds since 1970 of a backup set item, else 0.
  virtual uint32_t GetBackupSetTime(uint32_t index) const = 0;
  // "Invalid format" for an item that is not a disk.
  virtual resizer::ErrorText GetDiskParameters(uint32_t index, resizer::DiskParameters& disk) = 0;
  // The item's block with the parameters the processors load from its stream, made once and
  // kept. The caller's cancel-flag field is kept and used by the load.
  virtual resizer::ErrorText GetLoadedPartitionParameters(uint32_t index,
                                                          resizer::PartitionParameters& block) = 0;
  // A read-only sector device over a disk item, or null when it cannot be opened.
  virtual std::unique_ptr<simpledisk> OpenDiskStream(uint32_t index) = 0;
  // Writes every stored sector of a disk item back to the same sector of target. cancel and
  // progress may be null; progress gets (sectors done, stored sectors).
  virtual resizer::ErrorText RestoreDisk(uint32_t index, simpledisk* target,
                                         const resizer::CancelFlag* cancel,
                                         resizer::ProgressCallback progress) = 0;
  // Restores a partition item into the region target names (disk, start sector, sector count,
  // cancel flag): through the processors when format.fsType is not 0, else as a raw copy of the
  // stored clusters. On success target holds the restored partition's block.
  virtual resizer::ErrorText RestorePartition(uint32_t index, resizer::PartitionParameters& target,
                                              resizer::FormatParameters& format) = 0;
  // Proves that every chunk of every item reads and decodes.
  virtual resizer::ErrorText CheckArchive(const resizer::CancelFlag* cancel,
                                          resizer::ProgressCallback progress) = 0;
  // The offset of the item-block area: the end of the archive's data.
  virtual uint64_t GetDataSize() const = 0;
  // Releases the medium.
  virtual void Dismount() = 0;
};

// A reader over input, which it takes over (and destroys with itself, or at once on failure).
// "Read error" for a null file; the mapped pending error of a file that has one; else the
// messages of opening the archive: "Image corrupted", "Unsupported image version", read errors.
resizer::ErrorText OpenBackupImageReader(std::unique_ptr<ri_file> input,
                                         std::unique_ptr<BackupImageReader>& reader);
