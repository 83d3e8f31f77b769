#pragma once
// The engine over a writable test computer of sfdisk-made image disks with the processors
// registered, for the tests that commit operations onto the images and read them back with the
// real tools.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/tests/engine_fixture.h"

namespace dtest {

class ApplyTest : public EngineTest {
 protected:
  void SetUp() override;

  // AddDisk, then a refresh, so that the disk belongs to the state a commit starts from.
  stddisk* Disk(const std::string& script, uint32_t sectors = 8192);
  // The image of the i-th disk AddDisk made.
  std::string Image(int i) const;
  // Selects the disk and its partition of the 0-based number, as a replay finds them again.
  static void Select(stddisk* disk, int i);
  // da_commit_journal on a worker thread, as the commit runs it.
  static void CommitOnWorker();
  // The partition lines of sfdisk -d, from the first blank after the device name on.
  std::vector<std::string> Dump(int i) const;
};

}  // namespace dtest
