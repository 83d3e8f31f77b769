#pragma once
// The arithmetic of the safehold management pages, apart from their widgets: how much room a
// partition item gives to a new safehold, the size row's ranges from the planning's limits, and
// how the slider (units of 512 bytes) and the byte spinner are kept in step. Pure functions and
// one small record; the pages apply the answers to their controls. GUI thread.

#include <cstdint>

namespace wizards {

// Units of the size slider.
inline constexpr int64_t kSliderUnit = 512;
// The slider moves in about this many steps over its range.
inline constexpr int64_t kSliderSteps = 50;

// What the room sum reads of one partition item.
struct RoomItem {
  int32_t kind = 0;
  uint8_t typeByte = 0;
  bool checked = false;
  uint32_t sizeSectors = 0;
  uint32_t freeSectors = 0;
  uint32_t sectorSize = 0;
};

// Free regions and safeholds give their whole size; a checked partition what is left above its
// used space and a tenth more; anything else nothing.
double roomOf(const RoomItem& item);

struct SizeRange {
  int64_t lowBytes = 0;
  int64_t highBytes = 0;
  int32_t sliderLow = 0;
  int32_t sliderHigh = 0;
  // Never 0: a range narrower than the steps still moves the slider.
  int32_t sliderStep = 1;
};

// The spinner's and the slider's ranges for the planning's limits (sectors).
SizeRange sizeRange(uint32_t sectorSize, uint32_t minimum, uint32_t maximum);
// The middle of the limits, where the size starts.
int64_t middleSize(uint32_t sectorSize, uint32_t minimum, uint32_t maximum);

// What was last kept in step, so that a control that did not move is not followed.
struct SizeRowMemory {
  int32_t lastSlider = 0;
  int64_t lastSpinner = 0;
};

// One update of the size row. In: the wizard's variables and the controls' values. Out: what
// the controls and variables become.
struct SizeRowState {
  int32_t sliderValue = 0;     // the wizard's variable
  int32_t sliderPosition = 0;  // the slider control
  int64_t size = 0;            // the wizard's variable
  int64_t spinnerValue = 0;    // the spinner control
};

// Follows the slider when it moved, else the spinner when it moved. Answers which controls were
// set anew: bit 0 the spinner, bit 1 the slider.
enum : uint32_t { SpinnerSet = 0x1, SliderSet = 0x2 };
uint32_t keepInStep(SizeRowState& state, SizeRowMemory& memory);

// Whether Next may leave the size page: growing at the minimum or shrinking at the maximum
// changes nothing.
bool sizeChangeAllowed(int32_t subAction, int64_t size, uint32_t sectorSize, uint32_t minimum,
                       uint32_t maximum);

}  // namespace wizards
