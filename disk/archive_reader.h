#pragma once
// An image archive as the disk engine reads it when it shows the archive as a computer (command
// 56): its items, the parameters of its disk and partition items, a sector stream over a disk
// item, and the restores and the check that the archive performs itself. The image engine rests
// above the disk engine and serves this interface through an adapter over its reader
// (imaging/backup/reader_archive.h). The computer owns the reader and deletes it when it is
// released. Messages are the processors' (a code byte, then the text; null = success; 34 =
// cancelled by the user). Engine thread only.

#include <array>
#include <cstdint>
#include <memory>

#include "disk/backup_sink.h"
#include "disk/fs_parameters.h"
#include "disk/simpledisk.h"

// Item kinds; the engine skips any other value.
enum archive_item_kind : uint32_t {
  kArchiveBackupSet = 1,
  kArchiveDisk = 2,
  kArchivePartition = 3,
};

// What a disk item tells of the disk it was made from: what the backup told of it (index is the
// disk's number on its computer), its bus keys and the sectors the item holds.
struct archive_disk_record : backup_disk_parameters {
  std::array<uint32_t, 4> bus{};  // channel, controller, unit, bus kind
  // Non-zero for a disk imaged from a device of its own.
  uint32_t stored_sectors = 0;
};

class archive_reader {
 public:
  virtual ~archive_reader() = default;

  virtual uint32_t GetItemCount() = 0;
  virtual uint32_t GetItemKind(uint32_t index) = 0;
  // Fills the partition's parameters (placement on its disk, file-system type and statistics;
  // no disk) and its 560-byte item record (the layout of the backup's partition info).
  virtual resizer::ErrorText GetPartitionItem(uint32_t index, resizer::PartitionParameters& block,
                                              partition_info& record) = 0;
  virtual resizer::ErrorText GetDiskItem(uint32_t index, archive_disk_record& disk) = 0;
  // The item's parameters with what the processors load from the imaged file system; the
  // block's cancel flag is used by the load.
  virtual resizer::ErrorText LoadPartitionItem(uint32_t index,
                                               resizer::PartitionParameters& block) = 0;
  // A read-only sector device over a disk item whose geometry words describe the imaged disk;
  // null when it cannot be opened.
  virtual std::unique_ptr<simpledisk> OpenDiskStream(uint32_t index) = 0;
  // Writes the stored sectors of a disk item back onto target.
  virtual resizer::ErrorText RestoreDisk(uint32_t index, simpledisk* target,
                                         const resizer::CancelFlag* cancel,
                                         resizer::ProgressCallback progress) = 0;
  // Restores a partition item into the region target names (disk, start, size, cancel flag);
  // on success target holds the restored partition's parameters.
  virtual resizer::ErrorText RestorePartition(uint32_t index, resizer::PartitionParameters& target,
                                              resizer::FormatParameters& format) = 0;
  // Reads and checks every chunk of every item.
  virtual resizer::ErrorText VerifyArchive(const resizer::CancelFlag* cancel,
                                           resizer::ProgressCallback progress) = 0;
  // The archive's size in bytes, the weight of its verification.
  virtual uint64_t GetArchiveSize() = 0;
  // The description text (bytes; UTF-16LE after FF FE) and the time (seconds since 1970) of a
  // backup-set item; null and 0 for other items.
  virtual const char* GetBackupSetText(uint32_t index) = 0;
  virtual uint32_t GetBackupSetTime(uint32_t index) = 0;
};
