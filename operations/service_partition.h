#pragma once
// The program's hidden service partition (type 0xBC, FAT32, labelled "VELMORA SH"): cut out of the
// disk's free space and of the listed partitions at the disk's end, or deleted with its room handed
// to the listed partitions. Engine thread.

#include <cstdint>

#include "disk/volume_root.h"
#include "operations/size_operation.h"

namespace DaProcessor {

// The partition type byte and the volume label of the service partition.
inline constexpr int kServicePartitionType = 0xBC;
inline constexpr char16_t kServicePartitionLabel[] = u"VELMORA SH";
// The root entry by which the program knows a service partition as its own.
inline constexpr char16_t kServicePartitionMarker[] = u"7E2F0537_E793_4461_B7B6_73A47574E9C1";

// The target is the disk item.
class CreateServicePartition : public SizeOperation {
 public:
  // fat_root opens a FAT volume's root for Verify (the FAT driver's opener).
  explicit CreateServicePartition(VolumeRootFactory fat_root = nullptr);

  bool Prepare() override;
  // The sizes a FAT32 service partition can take at the disk's end, the listed partitions shrunk.
  bool ComputeLimits() override;
  // Whether the created partition's root holds the marker entry.
  bool Verify() override;
  // Where the new partition goes among the partitions: after the last.
  virtual uint32_t InsertPosition();

  int32_t created_handle() const { return created_handle_; }

 private:
  // Tries a create edit at the start as a logical (primary 0) or primary partition and widens
  // the limits by what the engine allows.
  void TryPlacement(intptr_t disk, intptr_t start, int primary);
  // A create edit of the service partition in the disk's last free block, moved to its end; with
  // the label, the label is set and the handle kept. Whether the engine accepts it.
  bool PlaceNewPartition(bool with_label);
  // Selects the disk's last free block; its size, 0 when the disk has none.
  uint32_t SelectLastFreeBlock();

  VolumeRootFactory fat_root_;
  int32_t created_handle_ = 0;
};

// The target is the service partition.
class DeleteServicePartition : public SizeOperation {
 public:
  bool Prepare() override;
  bool ComputeLimits() override { return true; }
};

}  // namespace DaProcessor
