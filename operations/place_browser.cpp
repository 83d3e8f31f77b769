#include "operations/place_browser.h"

#include <algorithm>

#include "operations/callback.h"
#include "operations/engine_seam.h"

namespace DaProcessor {

PlaceBrowser::~PlaceBrowser() {
  for (BackupPlace* place : places_) delete place;
}

std::unique_ptr<Processor::Browser::Iterator> PlaceBrowser::CreateIterator(int /*argument*/) {
  if (!scanned_) EnsureScanned();
  if (places_.empty()) return nullptr;
  return std::make_unique<_PlaceIterator>(places_);
}

void PlaceBrowser::AddPlace(uint32_t partition_handle) {
  places_.push_back(new BackupPlace(kPlaceOnPartition, partition_handle));
}

void PlaceBrowser::RemovePlace(const Processor::BrowserItem* item) {
  auto found = std::find_if(places_.begin(), places_.end(),
                            [item](const BackupPlace* place) { return place->Compare(item) == 1; });
  if (found == places_.end()) return;
  delete *found;
  places_.erase(found);
}

bool PlaceBrowser::HasPlaces() {
  std::unique_ptr<Iterator> iterator = CreateIterator(0);
  return iterator && iterator->IsValid();
}

bool PlaceBrowser::EnsureScanned() {
  if (!scanned_) {
    scanned_ = true;
    Scan();
  }
  return !places_.empty();
}

void PlaceBrowser::AddPlaceWithSizes(uint32_t partition_handle, const PlaceSizeRecord& sizes) {
  AddPlace(partition_handle);
  places_.back()->set_sizes(sizes);
}

void PlaceBrowser::Scan() {
  PushEngineSelection2();
  Engine().Command(da_cmd::kSelectLocalComputer, 0);
  Engine().Command(da_cmd::kListComputerFilter, Engine().Query(da_qry::kCurrentComputer));
  Engine().Command(da_cmd::kListDiskFilter, 0);
  Engine().Command(da_cmd::kSelectPartitionByNumber, 0);
  for (;;) {
    Engine().Command(da_cmd::kNextViewNode, 0);
    if (Engine().Query(da_qry::kCurrentPartition) == 0) break;
    if (Engine().Query(da_qry::kIsPartition) != 0 && IsSafeholdPartition(0))
      AddPlace(uint32_t(Engine().Query(da_qry::kPartitionHandle)));
  }
  PopEngineSelection2();
}

_PlaceIterator::_PlaceIterator(std::vector<BackupPlace*> places) : places_(std::move(places)) {}

void _PlaceIterator::Prev() { position_ = position_ == 0 ? places_.size() : position_ - 1; }

void _PlaceIterator::Next() {
  if (position_ < places_.size()) ++position_;
}

bool _PlaceIterator::IsValid() const { return position_ < places_.size(); }

BackupPlace* _PlaceIterator::Current() const { return IsValid() ? places_[position_] : nullptr; }

}  // namespace DaProcessor
