#include "operations/backup_place.h"

#include <cstring>

#include "disk/identifier_text.h"
#include "disk/volume_root.h"
#include "fsdrivers/volume_openers.h"
#include "operations/callback.h"
#include "operations/engine_seam.h"
#include "operations/place_browser.h"
#include "operations/service_partition.h"
#include "operations/volume_label.h"

namespace DaProcessor {
namespace {

// Command 104 with this value keeps a partition out of the backup.
constexpr int kMarkExcluded = 3;

// Selects the partition; false when it is gone, for the engine then stays on whatever was
// selected before and would answer for that.
bool SelectExistingPartition(uint32_t partition_handle) {
  Engine().Command(da_cmd::kSelectPartitionByHandle, intptr_t(partition_handle));
  return uint32_t(Engine().Query(da_qry::kPartitionHandle)) == partition_handle;
}

// Bytes of the partition: a sector count query times the sector size, in 64 bits; 0 when the
// partition is gone.
uint64_t PartitionBytes(const BackupPlace& place, int sector_count_query) {
  return WithSavedSelection([&place, sector_count_query]() -> uint64_t {
    if (!SelectExistingPartition(place.partition())) return 0;
    return uint64_t(uint32_t(Engine().Query(sector_count_query))) *
           uint64_t(uint32_t(Engine().Query(da_qry::kSectorSize)));
  });
}

bool NamesEqual(const Processor::BrowserItem& a, const Processor::BrowserItem& b) {
  Processor::String first, second;
  // GetText is not const in the item interface; reading a name changes nothing.
  auto& left = const_cast<Processor::BrowserItem&>(a);
  auto& right = const_cast<Processor::BrowserItem&>(b);
  return left.GetText(first) && right.GetText(second) && first == second;
}

}  // namespace

_PlaceDir* OpenPlaceDir(uint32_t partition_handle) {
  std::unique_ptr<rio_dir> root =
      OpenVolumeRoot(fsdrivers::OpenFatVolume, int32_t(partition_handle));
  if (!root) return nullptr;
  return new _PlaceDir(std::move(root));
}

BackupPlace::BackupPlace(int32_t kind, uint32_t partition_handle)
    : kind_(kind), partition_(partition_handle) {}

BackupPlace::BackupPlace(const BackupPlace& other)
    : Processor::BrowserItem(other),
      kind_(other.kind_),
      device_(other.device_),
      name_(other.name_),
      partition_(other.partition_),
      directory_(other.directory_),
      sizes_(other.sizes_ ? std::make_unique<PlaceSizeRecord>(*other.sizes_) : nullptr) {
  if (directory_) directory_->AddRef();
}

BackupPlace::~BackupPlace() {
  if (directory_) directory_->Release();
}

int BackupPlace::Compare(const Processor::BrowserItem* other_item) const {
  const auto* other = dynamic_cast<const BackupPlace*>(other_item);
  if (!other || !NamesEqual(*this, *other) || kind_ != other->kind_) return 0;
  switch (kind_) {
    case kPlaceOnPartition:
      return partition_ == other->partition_ ? 1 : 0;
    case kPlaceOnDevice:
      return device_ && other->device_ &&
                     std::memcmp(device_, other->device_, kPlaceDeviceRecordBytes) == 0
                 ? 1
                 : 0;
    case kPlaceByName:
    case kPlaceByOtherName:
      return 1;
    default:
      return 0;
  }
}

BackupPlace* BackupPlace::Clone() const { return new BackupPlace(*this); }

bool BackupPlace::GetText(Processor::String& text) {
  text = name_;
  return true;
}

rio_dir* BackupPlace::Directory() {
  if (!directory_) directory_ = OpenPlaceDir(partition_);
  return directory_ ? directory_->root() : nullptr;
}

void BackupPlace::set_sizes(const PlaceSizeRecord& sizes) {
  sizes_ = std::make_unique<PlaceSizeRecord>(sizes);
}

bool SelectPlacePartition(const BackupPlace& place) {
  Engine().Command(da_cmd::kSelectPartitionByHandle, intptr_t(place.partition()));
  return true;
}

void ExcludePlaceFromBackup(const BackupPlace& place) {
  SelectPlacePartition(place);
  Engine().Command(da_cmd::kSetBackupLevel, kMarkExcluded);
}

uint64_t PlaceSize(const BackupPlace& place) {
  if (place.sizes()) return place.sizes()->size;
  return PartitionBytes(place, 93);
}

uint64_t PlaceFreeSpace(const BackupPlace& place) {
  if (place.sizes()) return place.sizes()->free_space;
  return PartitionBytes(place, 206);
}

bool PlaceIdentifierText(const BackupPlace& place, Processor::String& text) {
  if (place.kind() != kPlaceOnPartition) return false;
  auto* identifier = WithSavedSelection([&place]() -> const identifier_unit* {
    if (!SelectExistingPartition(place.partition())) return nullptr;
    return reinterpret_cast<const identifier_unit*>(Engine().Query(da_qry::kSelectionText));
  });
  if (!identifier) return false;
  for (const identifier_unit* unit = identifier; *unit; ++unit) text.append(UChar32(*unit));
  Engine().FreeIdentifierText(identifier);
  return true;
}

bool IsSafeholdPartition(uint32_t partition_handle) {
  return WithSavedSelection([partition_handle] {
    if (partition_handle != 0 && !SelectExistingPartition(partition_handle)) return false;
    if (Engine().Query(da_qry::kPartitionType) != kServicePartitionType) return false;
    Processor::String label;
    GetVolumeLabel(label);
    return label == Processor::String(kServicePartitionLabel);
  });
}

bool AnyBackupPlace() {
  PlaceBrowser browser;
  return browser.HasPlaces();
}

std::unique_ptr<BackupPlace> FirstBackupPlace() {
  PlaceBrowser browser;
  std::unique_ptr<Processor::Browser::Iterator> places = browser.CreateIterator(0);
  if (!places || !places->IsValid()) return nullptr;
  return std::unique_ptr<BackupPlace>(static_cast<BackupPlace*>(places->Current())->Clone());
}

}  // namespace DaProcessor
