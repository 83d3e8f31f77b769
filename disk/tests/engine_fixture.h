#pragma once
// The engine started without a local computer (da_init with 0x200) over one registered test
// computer of image-file disks partitioned by sfdisk; shut down after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_computer.h"
#include "disk/stddisk.h"
#include "testing/temp_dir.h"

namespace dtest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A disk partitioned by the sfdisk script, added to the test computer and refreshed.
  stddisk* AddDisk(const std::string& script, uint32_t sectors = 8192);
  // The partitions of the disk in list order.
  static std::vector<holder*> Partitions(stddisk* disk);
  // The screens' copy of a partition into the same place on the target disk, its source selected
  // by the disk it sits on.
  static void CopyToSamePlace(holder* source, stddisk* target);
  // The journal as (code, value) pairs, oldest first.
  static std::vector<std::pair<int, intptr_t>> Journal();

  vtest::TempDir dir_;
  da_computer* computer_ = nullptr;
};

}  // namespace dtest
