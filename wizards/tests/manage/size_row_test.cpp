// The arithmetic of the safehold pages: the room each partition item gives, the size row's ranges
// with the slider's step never 0, the slider and spinner kept in step through the memory of what
// each last showed, and Next at the bounds.

#include <gtest/gtest.h>

#include <cstdint>

#include "diskadmin/da_items.h"
#include "wizards/manage/size_row.h"
#include "wizards/safehold/manage_operations.h"

namespace managetest {
namespace VELMORA_TEST_FILE {
namespace {

using wizards::RoomItem;

constexpr int32_t kFree = FXVDaBrowserItem::KindUnallocated;
constexpr int32_t kPrimary = FXVDaBrowserItem::KindPrimary;
constexpr int32_t kLogical = FXVDaBrowserItem::KindLogical;
constexpr int32_t kDisk = FXVDaBrowserItem::KindDisk;

TEST(RoomSum, EachItemGivesItsShare) {
  struct Case {
    const char* what;
    RoomItem item;
    double room;
  };
  const Case cases[] = {
      {"free region, unchecked", {kFree, 0, false, 1000, 0, 512}, 512000.0},
      {"safehold, unchecked", {kPrimary, 0xBC, false, 2000, 1500, 512}, 1024000.0},
      {"checked, half used", {kPrimary, 0x0C, true, 1000, 500, 512}, 512000.0 - 256000.0 * 1.1},
      {"checked, used x 1.1 equals the size", {kLogical, 0x0C, true, 1100, 100, 512}, 0.0},
      {"checked, used x 1.1 passes the size", {kPrimary, 0x07, true, 1000, 50, 512}, 0.0},
      {"checked, all free", {kPrimary, 0x0C, true, 1000, 1000, 4096}, 4096000.0},
      {"unchecked partition", {kPrimary, 0x0C, false, 1000, 900, 512}, 0.0},
      {"a disk is no partition", {kDisk, 0, true, 1000, 1000, 512}, 0.0},
      // 2^32 - 1 sectors of 4 KiB: the product needs 64 bits.
      {"huge free region", {kFree, 0, false, 0xFFFFFFFFu, 0, 4096}, 4096.0 * 4294967295.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(wizards::roomOf(c.item), c.room) << c.what;
}

TEST(SizeRange, BytesSliderUnitsAndAStepOfAtLeastOne) {
  struct Case {
    uint32_t sectorSize;
    uint32_t minimum;
    uint32_t maximum;
    wizards::SizeRange range;
  };
  const Case cases[] = {
      {512, 1000, 6000, {512000, 3072000, 1000, 6000, 100}},
      // Fewer than 50 units between the bounds: the plain division gives 0.
      {512, 1000, 1049, {512000, 537088, 1000, 1049, 1}},
      {512, 1000, 1000, {512000, 512000, 1000, 1000, 1}},
      // 4 KiB sectors: eight slider units each.
      {4096, 10, 1000, {40960, 4096000, 80, 8000, 158}},
      // An odd byte count is cut toward zero.
      {520, 3, 7, {1560, 3640, 3, 7, 1}},
  };
  for (const Case& c : cases) {
    const wizards::SizeRange got = wizards::sizeRange(c.sectorSize, c.minimum, c.maximum);
    SCOPED_TRACE(std::to_string(c.sectorSize) + " " + std::to_string(c.minimum));
    EXPECT_EQ(got.lowBytes, c.range.lowBytes);
    EXPECT_EQ(got.highBytes, c.range.highBytes);
    EXPECT_EQ(got.sliderLow, c.range.sliderLow);
    EXPECT_EQ(got.sliderHigh, c.range.sliderHigh);
    EXPECT_EQ(got.sliderStep, c.range.sliderStep);
  }
  EXPECT_EQ(wizards::middleSize(512, 1000, 1001), 512 * 2001 / 2);
  EXPECT_EQ(wizards::middleSize(4096, 0xFFFFFFF0u, 0xFFFFFFFFu),
            int64_t(4096) * (int64_t(0xFFFFFFF0u) + 0xFFFFFFFFu) / 2);
}

TEST(SizeRowStep, SliderAndSpinnerFollowEachOther) {
  struct Case {
    const char* what;
    wizards::SizeRowState in;
    wizards::SizeRowMemory memory;
    uint32_t set;
    wizards::SizeRowState out;
  };
  const Case cases[] = {
      {"the slider moved: the spinner shows it",
       {300, 300, 102400, 102400},
       {200, 102400},
       wizards::SpinnerSet,
       {300, 300, 153600, 153600}},
      {"the slider moved to what the spinner holds: nothing to set",
       {200, 200, 102400, 102400},
       {100, 102400},
       0,
       {200, 200, 102400, 102400}},
      {"the spinner was typed: the slider moves toward zero",
       {200, 200, 154000, 154000},
       {200, 102400},
       wizards::SliderSet,
       {300, 300, 154000, 154000}},
      {"a typed value inside the same unit leaves the slider",
       {200, 200, 102500, 102500},
       {200, 102400},
       0,
       {200, 200, 102500, 102500}},
      {"the slider's variable not read yet: wait",
       {300, 301, 102400, 102400},
       {200, 102400},
       0,
       {300, 301, 102400, 102400}},
      {"the spinner's variable not read yet: wait",
       {200, 200, 102400, 999999},
       {200, 102400},
       0,
       {200, 200, 102400, 999999}},
      {"nothing moved", {200, 200, 102400, 102400}, {200, 102400}, 0, {200, 200, 102400, 102400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wizards::SizeRowState state = c.in;
    wizards::SizeRowMemory memory = c.memory;
    EXPECT_EQ(wizards::keepInStep(state, memory), c.set);
    EXPECT_EQ(state.sliderValue, c.out.sliderValue);
    EXPECT_EQ(state.sliderPosition, c.out.sliderPosition);
    EXPECT_EQ(state.size, c.out.size);
    EXPECT_EQ(state.spinnerValue, c.out.spinnerValue);
    // What was set is remembered: the next update does nothing.
    EXPECT_EQ(wizards::keepInStep(state, memory), 0u);
  }
}

TEST(SizeRowStep, NextWaitsForAChangeAtTheBound) {
  using Choices = wizards::SafeholdChoices;
  struct Case {
    int32_t subAction;
    int64_t size;
    bool allowed;
  };
  // Limits 1000 to 3000 sectors of 512 bytes.
  const Case cases[] = {
      {Choices::Grow, 512000, false},   {Choices::Grow, 512512, true},
      {Choices::Grow, 1536000, true},   {Choices::Shrink, 1536000, false},
      {Choices::Shrink, 1535488, true}, {Choices::Shrink, 512000, true},
      {Choices::Create, 512000, true},  {Choices::Create, 1536000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wizards::sizeChangeAllowed(c.subAction, c.size, 512, 1000, 3000), c.allowed)
        << c.subAction << " " << c.size;
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace managetest
