#pragma once
// Lists the backup places of the local computer: the first iterator walks the engine's partitions
// once and keeps every safehold found. Engine thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/browser.h"
#include "operations/backup_place.h"

namespace DaProcessor {

class PlaceBrowser : public Processor::Browser {
 public:
  PlaceBrowser() = default;
  ~PlaceBrowser() override;

  // Scans first when not scanned yet; null when there is no place.
  std::unique_ptr<Iterator> CreateIterator(int argument) override;
  virtual void AddPlace(uint32_t partition_handle);
  // Deletes the first place that is the same as item.
  virtual void RemovePlace(const Processor::BrowserItem* item);
  virtual bool HasPlaces();
  // Scans once per browser; true when it lists a place.
  virtual bool EnsureScanned();
  virtual void AddPlaceWithSizes(uint32_t partition_handle, const PlaceSizeRecord& sizes);

  const std::vector<BackupPlace*>& places() const { return places_; }

 private:
  void Scan();

  std::vector<BackupPlace*> places_;  // owned
  bool scanned_ = false;
};

// Walks a copy of a browser's place list; the places stay the browser's.
class _PlaceIterator : public Processor::Browser::Iterator {
 public:
  explicit _PlaceIterator(std::vector<BackupPlace*> places);

  void Prev() override;
  void Next() override;
  bool IsValid() const override;
  BackupPlace* Current() const override;

 private:
  std::vector<BackupPlace*> places_;
  size_t position_ = 0;  // places_.size() when past either end
};

}  // namespace DaProcessor
