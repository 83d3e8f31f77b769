#pragma once
// The disk views over the real engine: three file-backed disks made once per test program with
// sfdisk (an MBR disk of a FAT16 primary made by mkfs.fat, an extended partition and two logical
// ones; a blank disk without a table; a disk of two primaries with free regions between and after
// them), copied for each test so that a test may commit onto its own copies, and attached to a
// computer of the engine that the disk-administration application and the views' browser read.
// Only image files of the test's own are opened: nothing reaches the machine's disks. GUI thread,
// except the engine's replay of a commit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diskadmin/tests/views_fixture.h"

class stddisk;

namespace datest {

// A block of a disk's line as the engine is expected to show it: its item kind and sectors.
struct RealBlock {
  int32_t kind;
  uint32_t start;
  uint32_t size;
};

// One of the three disks: its size, its sfdisk script (empty: no table at all) and its blocks in
// disk order.
struct RealDisk {
  uint32_t sectors;
  std::string table;
  std::vector<RealBlock> blocks;
};

// The MBR disk, the blank disk and the disk with free regions, in the computer's order.
const std::vector<RealDisk>& realDisks();
// The label mkfs.fat gives the MBR disk's primary.
inline constexpr char16_t kRealLabel[] = u"VELMORA";

class RealDisksTest : public ViewsScreenTest {
 protected:
  RealDisksTest();
  ~RealDisksTest() override;
  // The engine and its disks come before the application: the engine asks its questions holding
  // the disk, so no thread may take the disk while it holds the GUI.
  void SetUp() override;
  void TearDown() override;

  stddisk* disk(size_t index) const { return disks[index]; }
  // The test's copy of the disk's image.
  std::string image(size_t index) const;
  // Makes the test's computer the engine's current one. The engine falls back to the local
  // computer after a replay, which these tests do not have: the test's computer stands for it.
  void selectComputer();

 private:
  class Engine;
  std::unique_ptr<Engine> engine;
  std::vector<stddisk*> disks;
  bool applicationUp = false;
  uint8_t resizeRulesBefore = 0;
};

}  // namespace datest
