// The parameter controls on a create edit of the real engine, over an image disk with one FAT16
// partition and free space behind it.

#include <gtest/gtest.h>

#include "disk/da_engine.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "operations/da_label.h"
#include "operations/da_operation.h"
#include "operations/da_value_control.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kCylinder = 63 * 16;

class ControlsDiskTest : public dtest::ApplyTest {
 protected:
  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    disk_ = Disk("label: dos\nstart=63, size=20097, type=6\n", 65536);
    ASSERT_NE(disk_, nullptr);
    da_command(42, disk_->handle);
    da_command(12, 0);
    da_command(118, 1);
    da_command(74, disk_->handle);
    da_command(76, 20160);
    da_command(93, 10 * kCylinder);
    da_command(91, 1);
    da_command(82, 8);
  }

  stddisk* disk_ = nullptr;
  Operation owner_;
};

// The edit's room: 45 cylinders from 20,160; the size 10 cylinders.
constexpr uint32_t kLowest = 20160;
constexpr uint32_t kRoom = 45 * kCylinder;
constexpr uint32_t kFlags = DaValueControl::kStepByCylinder | DaValueControl::kValueInBytes;

TEST_F(ControlsDiskTest, TheSizeIsSetInBytesAndSteppedByCylinders) {
  DaValueControl size(&owner_, 93, 217, kFlags);
  ASSERT_TRUE(size.IsChanged(0));
  EXPECT_EQ(size.GetValue(), 10.0 * kCylinder * 512);
  EXPECT_EQ(size.Step(), int32_t(kCylinder));
  size.StepDown();
  size.IsChanged(0);
  EXPECT_EQ(size.value(), 9 * kCylinder);
  size.StepUp();
  size.StepUp();
  size.IsChanged(0);
  EXPECT_EQ(size.value(), 10 * kCylinder);

  size.SetValue(20.0 * kCylinder * 512 + 100);
  size.IsChanged(0);
  EXPECT_EQ(size.value(), 20 * kCylinder);
  EXPECT_EQ(da_query(223), 1);
}

TEST_F(ControlsDiskTest, OnlyTheSizeReachesTheKindsLimits) {
  DaValueControl size(&owner_, 93, 217, kFlags);
  DaValueControl start(&owner_, 76, 216, kFlags);
  const uint32_t least = uint32_t(da_query(247));
  const uint32_t most = uint32_t(da_query(246));
  ASSERT_LT(least, most);
  for (uint32_t sectors : {least, most}) {
    da_command(93, sectors);
    size.IsChanged(0);
    start.IsChanged(0);
    EXPECT_EQ(size.AtLowest(), sectors == least);
    EXPECT_EQ(size.AtHighest(), sectors == most);
    EXPECT_FALSE(start.AtLowest());
    EXPECT_FALSE(start.AtHighest());
  }
}

TEST_F(ControlsDiskTest, SpacesBeyondTheRoomStopAtItsEnds) {
  DaSpaceBefore before(&owner_, kFlags);
  DaSpaceAfter after(&owner_, kFlags);
  before.SetValue(1e12);
  EXPECT_EQ(uint32_t(da_query(161)), kLowest + kRoom - 1);
  after.SetValue(1e12);
  EXPECT_EQ(uint32_t(da_query(161)), kLowest);
  before.IsChanged(0);
  after.IsChanged(0);
  EXPECT_EQ(before.GetValue(), 0);
  EXPECT_EQ(after.GetValue(), (kRoom - 10.0 * kCylinder) * 512);
  EXPECT_TRUE(before.AtLowest());
  EXPECT_FALSE(before.AtHighest());

  after.SetValue(0);
  before.IsChanged(0);
  after.IsChanged(0);
  EXPECT_EQ(uint32_t(da_query(216)), kLowest + kRoom - 10 * kCylinder);
  EXPECT_EQ(after.GetValue(), 0);
  EXPECT_TRUE(before.AtHighest());
}

TEST_F(ControlsDiskTest, TheLabelsLengthIsInCharactersOfTheKind) {
  DaLabel label(&owner_);
  label.IsChanged(0);
  EXPECT_EQ(label.MaxLength(), 11);
  label.SetText(u"PARAMETERS");
  EXPECT_TRUE(label.IsChanged(0));
  Processor::String text;
  label.GetText(text);
  EXPECT_EQ(text, u"PARAMETERS");
  // A longer label is the engine's to cut, to what the kind allows.
  label.SetText(u"CUTBYTHEENGINE");
  EXPECT_TRUE(label.IsChanged(0));
  label.GetText(text);
  EXPECT_EQ(text, u"CUTBYTHEENG");
  da_command(82, 6);
  ASSERT_EQ(da_query(82), 6);
  label.IsChanged(0);
  EXPECT_EQ(label.MaxLength(), 32) << "NTFS keeps two bytes a character";
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
