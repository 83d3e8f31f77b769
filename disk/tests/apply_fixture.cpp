#include "disk/tests/apply_fixture.h"

#include <sstream>
#include <thread>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/disk_trees.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "fsproc/generic/processor_groups.h"
#include "testing/checker.h"

namespace dtest {

void ApplyTest::SetUp() {
  if (!HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
  RegisterFSProcessors();
  da_init(kInitNoLocalComputer);
  computer_ = new plain_computer;
  computer_->register_computer();
}

stddisk* ApplyTest::Disk(const std::string& script, uint32_t sectors) {
  stddisk* disk = AddDisk(script, sectors);
  if (disk) make_saved_copy(*disk);
  da_refresh();
  return disk;
}

std::string ApplyTest::Image(int i) const { return dir_ / ("disk" + std::to_string(i) + ".img"); }

void ApplyTest::Select(stddisk* disk, int i) {
  da_command(42, disk->handle);
  da_command(41, i + 1);
}

void ApplyTest::CommitOnWorker() {
  std::thread worker([] { da_commit_journal(); });
  worker.join();
}

std::vector<std::string> ApplyTest::Dump(int i) const {
  vtest::CheckerResult result = vtest::RunChecker({"sfdisk", "-d", Image(i)});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::vector<std::string> lines;
  std::istringstream text(result.out);
  for (std::string line; std::getline(text, line);) {
    size_t at = line.find(" : ");
    if (at == std::string::npos) continue;
    // The device name's last character is the partition's number.
    lines.push_back(line.substr(at - 1, 1) + line.substr(at));
  }
  return lines;
}

}  // namespace dtest
