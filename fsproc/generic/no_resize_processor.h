#pragma once
// The base of the processors that copy a file system block by block without resizing it (JFS
// and XFS): the target takes the source's layout, and the copy moves exactly the blocks that the
// file system's allocation maps mark as used. Formatting is refused. One processor serves one
// call on one thread.

#include <array>
#include <cstdint>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/fs_processor.h"

namespace resizer {

class NoResizeFSProcessor : public FSProcessor {
 public:
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void GetParameters(PartitionParameters& parameters) override;
  void SetParameters(const PartitionParameters& parameters) override;
  // Builds the map if it is not loaded, then hands it over by exchanging contents.
  void GetBitmap(Bitmap& used) override;

  Bitmap blockMap;  // used blocks
  uint8_t mapLoaded = 0;
  std::array<uint32_t, 6> unixCounts{};  // only handed back

 protected:
  // Fills blockMap from the volume's allocation maps.
  virtual void BuildBlockMap() = 0;
  // Takes the free blocks and the counts of a fully loaded record instead of scanning.
  void TakeStoredStatistics(const PartitionParameters& stored);
  // Zeroes the counts that a full load does not take and marks the map as loaded.
  void LoadBlockMap();

 private:
  void CopyBackwards(FSProcessor& source, const Bitmap& used, uint32_t end, uint8_t* data,
                     uint32_t* list, uint32_t capacity);
  void CopyForwards(FSProcessor& source, const Bitmap& used, uint32_t end, uint8_t* data,
                    uint32_t* list, uint32_t capacity);
};

}  // namespace resizer
