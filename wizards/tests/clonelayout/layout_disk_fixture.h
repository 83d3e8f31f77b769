#pragma once
// The clone layout over the real engine: a computer of file-backed disks made by sfdisk, their
// file systems made by mkfs.fat, mke2fs and mkswap before the engine reads them, the
// disk-administration application on the headless screen and a mover wizard whose records the
// layout fills. Only image files of the test's own are opened. GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wizards/clone/clone_layout.h"
#include "wizards/tests/adddisk/add_disk_fixture.h"
#include "wizards/tests/mover/mover_fixture.h"

class holder;
class stddisk;

namespace layouttest {

// A partition of a disk as the engine's model has it.
struct Placed {
  uint32_t start;
  uint32_t size;
  uint8_t type;
  bool operator==(const Placed&) const = default;
};

// The add-disk fixture's computer and application, with a mover wizard of its own that the layout
// fills.
class LayoutDiskTest : public adddisktest::AddDiskTest {
 protected:
  void TearDown() override;

  // The application and the wizard, once the disks are in place.
  void startApplication();
  FXVMoverWizard& wizard() { return *wizard_; }
  FXVCloneLayout& layout() { return *layout_; }
  // The disk's partitions in the model, in disk order.
  static std::vector<Placed> partitionsOf(stddisk* disk);
  // The engine handles of the disk's partitions, in list order.
  static std::vector<int32_t> handlesOf(stddisk* disk);
  // The layout as runLayout makes it, on this thread: mark 258, the computation, and the mark's
  // group taken out when it fails.
  bool computeBehindMark(bool scaled, FXVCloneLayoutStatus& status);

 private:
  std::unique_ptr<movertest::PlainMover> wizard_;
  std::unique_ptr<FXVCloneLayout> layout_;
};

// The source disk of the layouts: a FAT16, a swap partition after a gap, a safehold (type 0xBC)
// and an ext2, each formatted by its Debian tool, with free space after them (16 heads of 63
// sectors).
namespace source {
inline constexpr uint32_t kSourceSectors = 131072;
inline constexpr uint32_t kCylinder = 1008;
inline constexpr uint32_t kFatStart = 63;
inline constexpr uint32_t kFatSize = 32193;
inline constexpr uint32_t kSwapStart = 48384;
inline constexpr uint32_t kSwapSize = 16128;
inline constexpr uint32_t kSafeholdStart = 64512;
inline constexpr uint32_t kSafeholdSize = 8064;
inline constexpr uint32_t kExtStart = 72576;
inline constexpr uint32_t kExtSize = 32256;
// The partitions in disk order, as the engine shows them.
const std::vector<Placed>& sourcePlaces();
}  // namespace source

// The source disk made before each test; start adds a blank target and the application.
class SourceDiskTest : public LayoutDiskTest {
 protected:
  void SetUp() override;
  void start(uint32_t targetSectors);

  stddisk* source = nullptr;
  stddisk* target = nullptr;
};

// Runs a tool; fails the test when it does not end with 0.
void runTool(const std::vector<std::string>& arguments);
using adddisktest::haveTools;

}  // namespace layouttest
