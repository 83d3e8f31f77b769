#pragma once
// The items of an archive in the order they were added or read: backup sets, disks and
// partitions. The builder adds to it, the reader fills it from the item blocks, and the appender
// shares one list between both (hence a virtual base of each). The list owns its items, and each
// partition item owns what an appender attaches to it. Used by one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/archive_format.h"
#include "imaging/archive/disk_parameters.h"
#include "imaging/archive/placement_record.h"

namespace resizer {

// What an appender hangs on a partition item to use it as the base of an incremental backup.
class ImageItemAdditions {
 public:
  virtual ~ImageItemAdditions();
};

struct BackupSetItem;
struct DiskItem;
struct PartitionItem;

struct ImageItem {
  explicit ImageItem(ArchiveItemKind itemKind) : kind(itemKind) {}
  virtual ~ImageItem();
  ImageItem(const ImageItem&) = delete;
  ImageItem& operator=(const ImageItem&) = delete;

  // Null when the item is of another kind.
  BackupSetItem* AsBackupSet();
  DiskItem* AsDisk();
  PartitionItem* AsPartition();

  ImageItem* Next() const { return next_.get(); }

  const ArchiveItemKind kind;

 private:
  friend class ImageList;
  std::unique_ptr<ImageItem> next_;
};

struct BackupSetItem : ImageItem {
  BackupSetItem() : ImageItem(ArchiveItemKind::kBackupSet) {}
  uint32_t creationTime = 0;  // seconds since 1970
  std::optional<std::string> comment;
};

struct DiskItem : ImageItem {
  DiskItem() : ImageItem(ArchiveItemKind::kDisk) {}
  DiskParameters parameters{};
  uint64_t mapOffset = 0;
  uint32_t mapLength = 0;
};

struct PartitionItem : ImageItem {
  PartitionItem() : ImageItem(ArchiveItemKind::kPartition) {}
  PartitionParameters parameters{};
  PartitionPlacement placement{};
  uint64_t mapOffset = 0;
  uint32_t mapLength = 0;
  uint64_t digestOffset = 0;
  uint32_t digestLength = 0;
  std::unique_ptr<ImageItemAdditions> additions;
};

class ImageList {
 public:
  ImageList() = default;
  virtual ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  // The text is copied when length is not 0. Returns the new item, owned by the list.
  BackupSetItem* AddBackupSet(uint32_t creationTime, const char* text, size_t length);
  DiskItem* AddDisk(const DiskParameters& parameters, uint64_t mapOffset, uint32_t mapLength);
  PartitionItem* AddPartition(const PartitionParameters& parameters,
                              const PartitionPlacement& placement, uint64_t mapOffset,
                              uint32_t mapLength, uint64_t digestOffset, uint32_t digestLength);

  // Walks from the head; null past the end.
  ImageItem* ItemAt(uint32_t index) const;
  ImageItem* FirstItem() const { return head_.get(); }
  uint32_t ItemCount() const { return count_; }

 private:
  template <class Item>
  Item* Append(std::unique_ptr<Item> item);

  std::unique_ptr<ImageItem> head_;
  ImageItem* tail_ = nullptr;
  uint32_t count_ = 0;
};

}  // namespace resizer
