#include "wizards/manage/size_row.h"

#include "diskadmin/da_items.h"
#include "wizards/safehold/manage_operations.h"

namespace wizards {
namespace {

// Room a file system keeps above its used space while it is resized.
constexpr double kUsedReserve = 1.1;
constexpr uint8_t kSafeholdTypeByte = 0xBC;

bool isPartitionItem(int32_t kind) {
  return kind >= FXVDaBrowserItem::KindHolder && kind <= FXVDaBrowserItem::KindVolume;
}

}  // namespace

double roomOf(const RoomItem& item) {
  if (!isPartitionItem(item.kind)) return 0;
  const auto total = int64_t(uint64_t(item.sizeSectors) * item.sectorSize);
  if (item.kind == FXVDaBrowserItem::KindUnallocated || item.typeByte == kSafeholdTypeByte)
    return double(total);
  if (!item.checked) return 0;
  const int64_t used = total - int64_t(uint64_t(item.freeSectors) * item.sectorSize);
  const double reserve = double(used) * kUsedReserve;
  return double(total) > reserve ? double(total) - reserve : 0;
}

SizeRange sizeRange(uint32_t sectorSize, uint32_t minimum, uint32_t maximum) {
  SizeRange range;
  range.lowBytes = int64_t(uint64_t(sectorSize) * minimum);
  range.highBytes = int64_t(uint64_t(sectorSize) * maximum);
  range.sliderLow = int32_t(range.lowBytes / kSliderUnit);
  range.sliderHigh = int32_t(range.highBytes / kSliderUnit);
  const int64_t step = (int64_t(range.sliderHigh) - range.sliderLow) / kSliderSteps;
  range.sliderStep = step < 1 ? 1 : int32_t(step);
  return range;
}

int64_t middleSize(uint32_t sectorSize, uint32_t minimum, uint32_t maximum) {
  return int64_t(sectorSize) * (int64_t(minimum) + int64_t(maximum)) / 2;
}

uint32_t keepInStep(SizeRowState& state, SizeRowMemory& memory) {
  uint32_t set = 0;
  if (state.sliderValue == state.sliderPosition && state.sliderValue != memory.lastSlider) {
    memory.lastSlider = state.sliderValue;
    const int64_t bytes = int64_t(state.sliderValue) * kSliderUnit;
    if (state.size != bytes) {
      state.size = bytes;
      state.spinnerValue = bytes;
      // The spinner now shows what the slider asked for: not a move of its own.
      memory.lastSpinner = bytes;
      set |= SpinnerSet;
    }
  }
  if (state.spinnerValue == state.size && state.spinnerValue != memory.lastSpinner) {
    memory.lastSpinner = state.spinnerValue;
    const auto units = int32_t(state.size / kSliderUnit);
    if (units != state.sliderValue) {
      state.sliderValue = units;
      state.sliderPosition = units;
      memory.lastSlider = units;
      set |= SliderSet;
    }
  }
  return set;
}

bool sizeChangeAllowed(int32_t subAction, int64_t size, uint32_t sectorSize, uint32_t minimum,
                       uint32_t maximum) {
  if (subAction == SafeholdChoices::Grow) return size != int64_t(uint64_t(sectorSize) * minimum);
  if (subAction == SafeholdChoices::Shrink) return size != int64_t(uint64_t(sectorSize) * maximum);
  return true;
}

}  // namespace wizards
