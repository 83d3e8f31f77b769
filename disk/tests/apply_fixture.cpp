#include "disk/tests/apply_fixture.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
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
  da_init(InitFlags());
  computer_ = new plain_computer;
  computer_->register_computer();
}

int ApplyTest::InitFlags() const {
  // These tests are about the operations, and a speed test would cost half a second of each.
  return kInitNoLocalComputer | kInitScanWithoutLocks | kInitNoSpeedTests;
}

stddisk* ApplyTest::Disk(const std::string& script, uint32_t sectors,
                         const std::function<void(const std::string&)>& prepare) {
  const std::string path = MakeImage(dir_, NextImageName(), sectors, script);
  if (prepare) prepare(path);
  return Attach(path);
}

stddisk* ApplyTest::CopyDisk(const std::string& image) {
  const std::string path = dir_ / NextImageName();
  const vtest::CheckerResult copied = vtest::RunChecker({"cp", "--sparse=always", image, path});
  EXPECT_EQ(copied.exit_code, 0) << copied.err;
  if (copied.exit_code != 0) return nullptr;
  return Attach(path);
}

std::string ApplyTest::NextImageName() const {
  return "disk" + std::to_string(computer_->disk_count()) + ".img";
}

stddisk* ApplyTest::Attach(const std::string& path) {
  std::unique_ptr<vtest::FileDisk> opened = OpenDisk(path);
  EXPECT_TRUE(opened);
  if (!opened) return nullptr;
  stddisk* disk = opened.release();
  computer_->append_disk(disk);
  refresh_computer(computer_);
  make_saved_copy(*disk);
  da_refresh();
  return disk;
}

std::string ApplyTest::Image(int i) const { return dir_ / ("disk" + std::to_string(i) + ".img"); }

void ApplyTest::JournalFat16Primary(stddisk* disk, uint32_t start, uint32_t size) {
  da_command(da_cmd::kJournalOff, 0);
  da_command(da_cmd::kStepMark, 0);
  da_command(da_cmd::kSelectDisk, disk->handle);
  da_command(da_cmd::kBeginCreate, 0);
  da_command(da_cmd::kTargetDisk, disk->handle);
  da_command(da_cmd::kRequestedStart, start);
  da_command(da_cmd::kRequestedSize, size);
  da_command(da_cmd::kWantPrimary, 1);
  da_command(da_cmd::kFsType, 8);
  da_command(da_cmd::kFinishPending, 0);
  da_command(da_cmd::kJournalOff, 1);
}

void ApplyTest::Select(stddisk* disk, int i) {
  da_command(42, disk->handle);
  da_command(41, i + 1);
}

void ApplyTest::CommitOnWorker() {
  std::thread worker([] { da_commit_journal(); });
  worker.join();
}

std::string ApplyTest::Region(int i, uint32_t start, uint32_t size) {
  std::ifstream in(Image(i), std::ios::binary);
  in.seekg(std::streamoff(start) * 512);
  std::string bytes(size_t(size) * 512, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  std::string path = dir_ / ("region" + std::to_string(start) + ".img");
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return path;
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
