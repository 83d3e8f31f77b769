#pragma once
// Backup places: safehold partitions (type 0xBC, labelled "VELMORA SH", FAT) in which archives
// and the list of what to back up are kept. A place names its partition by engine handle and
// opens its file system through the FAT driver on first use; copies share that open directory.
// Engine thread.

#include <cstdint>
#include <memory>

#include "core/browser_item.h"
#include "core/ref_object.h"
#include "core/string.h"
#include "files/dir_object.h"

namespace DaProcessor {

// Place kinds: the program makes only places on a partition; the others are known to Compare.
inline constexpr int32_t kPlaceOnPartition = 0;
inline constexpr int32_t kPlaceOnDevice = 1;
inline constexpr int32_t kPlaceByName = 2;
inline constexpr int32_t kPlaceByOtherName = 3;
// Bytes of the device record a place of kind 1 points to.
inline constexpr int kPlaceDeviceRecordBytes = 204;

// Sizes handed in with a place; the first word is not read here.
struct PlaceSizeRecord {
  uint64_t reserved = 0;
  uint64_t size = 0;
  uint64_t free_space = 0;
};

// The open root directory of a place's file system, shared by every copy of the place.
class _PlaceDir : public Processor::RefObject {
 public:
  explicit _PlaceDir(std::unique_ptr<rio_dir> root) : root_(std::move(root)) {}
  void Destroy() override { delete this; }
  rio_dir* root() const { return root_.get(); }

 private:
  std::unique_ptr<rio_dir> root_;
};

// A new directory object (count 1) over the partition's FAT file system, or null.
_PlaceDir* OpenPlaceDir(uint32_t partition_handle);

class BackupPlace : public Processor::BrowserItem {
 public:
  BackupPlace(int32_t kind, uint32_t partition_handle);
  BackupPlace(const BackupPlace& other);
  BackupPlace& operator=(const BackupPlace&) = delete;

  int Compare(const Processor::BrowserItem* other) const override;
  BackupPlace* Clone() const override;
  bool GetText(Processor::String& text) override;
  ~BackupPlace() override;

  // The root of the place's file system, opened on first use; null when it cannot be opened.
  // Belongs to the place (and its copies).
  rio_dir* Directory();

  int32_t kind() const { return kind_; }
  uint32_t partition() const { return partition_; }
  const PlaceSizeRecord* sizes() const { return sizes_.get(); }
  void set_sizes(const PlaceSizeRecord& sizes);
  void set_name(const Processor::String& name) { name_ = name; }
  // Not owned; must outlive the place.
  void set_device(const uint8_t* device) { device_ = device; }

 private:
  int32_t kind_;
  const uint8_t* device_ = nullptr;
  Processor::String name_;
  uint32_t partition_;
  _PlaceDir* directory_ = nullptr;
  std::unique_ptr<PlaceSizeRecord> sizes_;
};

// Engine command 51 with the place's partition; true.
bool SelectPlacePartition(const BackupPlace& place);
// Selects the place's partition and marks it to be kept out of the backup; the caller saves and
// restores the engine's selection around it.
void ExcludePlaceFromBackup(const BackupPlace& place);
// Bytes, from the size record when the place has one, else from the engine.
uint64_t PlaceSize(const BackupPlace& place);
uint64_t PlaceFreeSpace(const BackupPlace& place);
// Appends the engine's identifier text of the place's partition; false for other kinds or
// without a text.
bool PlaceIdentifierText(const BackupPlace& place, Processor::String& text);
// Type 0xBC and the label exactly "VELMORA SH"; partition 0 asks about the current partition.
bool IsSafeholdPartition(uint32_t partition_handle = 0);
// Whether a fresh scan finds a place.
bool AnyBackupPlace();
// A copy of the first place a fresh scan finds, or null.
std::unique_ptr<BackupPlace> FirstBackupPlace();

}  // namespace DaProcessor
