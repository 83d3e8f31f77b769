#pragma once
// Where a backup's disks and partitions go: the image builder behind an adapter in the image
// engine, or the backup job's lock object, which only answers the three questions. The engine
// calls a sink in a fixed order within one backup (prepare every partition, end the preparation,
// the options, the disks and partitions, finish) and stops at the first message. Messages are
// the processors' (a code byte, then the text; null = success; 34 = cancelled by the user).

#include <array>
#include <cstdint>

#include "disk/disk_trees.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"

class file_object;

constexpr uint32_t kPartitionInfoBytes = 560;
using partition_info = std::array<uint8_t, kPartitionInfoBytes>;

// Offsets in the partition info.
enum partition_info_offset : uint32_t {
  kInfoSectorCopy = 0,
  kInfoPrimary = 1,
  kInfoActive = 2,
  kInfoHideState = 4,
  kInfoType = 8,
  kInfoLetters = 9,       // 9 bytes, one per letter set
  kInfoExtraValues = 20,  // 3 words
  kInfoVolumeGuid = 32,   // 4 words
  kInfoVolumeName = 48,   // UTF-16, at most 255 units
};
constexpr uint32_t kInfoNameUnits = 255;

// What the engine tells of a disk it images.
struct backup_disk_parameters {
  uint32_t index = 0;  // 1-based on its computer
  uint8_t volume_disk = 0;
  uint32_t last_sector = 0;
  uint8_t sectors_per_track = 0;
  uint8_t highest_head = 0;
  uint32_t cylinders = 0;
  uint32_t sector_size = 0;
  uint8_t bios_known = 0;
  uint8_t bios_number = 0;
  std::array<char, 64> model{};      // at most 63 characters, zero-terminated
  uint32_t computer_word = 0;        // the computer's word of command 108
  std::array<char16_t, 256> name{};  // at most 255 units, zero-terminated
};

class backup_sink {
 public:
  virtual ~backup_sink() = default;

  virtual void prepare_partition(fs_record& record, const partition_info& info) = 0;
  virtual const uint8_t* end_preparation() = 0;
  // Three words: compression code, chunk size, a third option word.
  virtual void SetOptions(const uint32_t* words) = 0;
  virtual const uint8_t* BackupHardDisk(const backup_disk_parameters& parameters, stddisk* disk,
                                        const region* sectors, uint32_t count,
                                        const cancel_byte* cancel, ProgressHook progress,
                                        bool holds_target) = 0;
  virtual const uint8_t* BackupPartitionDirect(fs_record& record, const partition_info& info,
                                               ProgressHook progress, bool holds_target) = 0;
  virtual const uint8_t* BackupPartition(snapshot_volume* view, fs_record& record,
                                         const partition_info& info, ProgressHook progress,
                                         bool holds_target) = 0;
  virtual const uint8_t* Finish() = 0;
  virtual bool wants_locked_volumes() = 0;
  // Whether the partition that holds the archive is left out.
  virtual bool skip_target() = 0;
  // The file object of the archive being written, or null.
  virtual file_object* target_object() = 0;
};
