#include "imaging/archive/image_list.h"

namespace resizer {

ImageItemAdditions::~ImageItemAdditions() = default;

ImageItem::~ImageItem() = default;

BackupSetItem* ImageItem::AsBackupSet() {
  return kind == ArchiveItemKind::kBackupSet ? static_cast<BackupSetItem*>(this) : nullptr;
}

DiskItem* ImageItem::AsDisk() {
  return kind == ArchiveItemKind::kDisk ? static_cast<DiskItem*>(this) : nullptr;
}

PartitionItem* ImageItem::AsPartition() {
  return kind == ArchiveItemKind::kPartition ? static_cast<PartitionItem*>(this) : nullptr;
}

ImageList::~ImageList() {
  // Unlinked one by one: destroying the head would otherwise recurse once per item.
  while (head_) head_ = std::move(head_->next_);
}

template <class Item>
Item* ImageList::Append(std::unique_ptr<Item> item) {
  Item* added = item.get();
  if (tail_)
    tail_->next_ = std::move(item);
  else
    head_ = std::move(item);
  tail_ = added;
  ++count_;
  return added;
}

BackupSetItem* ImageList::AddBackupSet(uint32_t creationTime, const char* text, size_t length) {
  auto item = std::make_unique<BackupSetItem>();
  item->creationTime = creationTime;
  if (length != 0) item->comment.emplace(text, length);
  return Append(std::move(item));
}

DiskItem* ImageList::AddDisk(const DiskParameters& parameters, uint64_t mapOffset,
                             uint32_t mapLength) {
  auto item = std::make_unique<DiskItem>();
  item->parameters = parameters;
  item->mapOffset = mapOffset;
  item->mapLength = mapLength;
  return Append(std::move(item));
}

PartitionItem* ImageList::AddPartition(const PartitionParameters& parameters,
                                       const PartitionPlacement& placement, uint64_t mapOffset,
                                       uint32_t mapLength, uint64_t digestOffset,
                                       uint32_t digestLength) {
  auto item = std::make_unique<PartitionItem>();
  item->parameters = parameters;
  item->placement = placement;
  item->mapOffset = mapOffset;
  item->mapLength = mapLength;
  item->digestOffset = digestOffset;
  item->digestLength = digestLength;
  return Append(std::move(item));
}

ImageItem* ImageList::ItemAt(uint32_t index) const {
  ImageItem* item = head_.get();
  while (item && index-- > 0) item = item->Next();
  return item;
}

}  // namespace resizer
