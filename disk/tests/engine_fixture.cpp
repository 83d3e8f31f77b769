#include "disk/tests/engine_fixture.h"

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/holder.h"
#include "disk/tests/disk_fixture.h"

namespace dtest {

void EngineTest::SetUp() {
  if (!HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
  // A speed test would cost half a second of every test that scans.
  da_init(kInitNoLocalComputer | kInitNoSpeedTests);
  computer_ = new da_computer;
  computer_->register_computer();
}

void EngineTest::TearDown() {
  if (da_is_initialized()) da_shutdown();
}

stddisk* EngineTest::AddDisk(const std::string& script, uint32_t sectors) {
  const std::string name = "disk" + std::to_string(computer_->disk_count()) + ".img";
  auto disk = OpenDisk(MakeImage(dir_, name, sectors, script));
  EXPECT_TRUE(disk);
  if (!disk) return nullptr;
  stddisk* raw = disk.release();
  computer_->append_disk(raw);
  refresh_computer(computer_);
  return raw;
}

std::vector<holder*> EngineTest::Partitions(stddisk* disk) {
  std::vector<holder*> nodes;
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition()) nodes.push_back(node);
  return nodes;
}

void EngineTest::CopyToSamePlace(holder* source, stddisk* target) {
  da_command(36, source->disk->computer->handle);
  da_command(42, source->disk->handle);
  da_command(51, source->get_handle());
  da_command(10, 0);
  da_command(74, target->handle);
  da_command(91, 1);
  da_command(76, source->start);
  da_command(93, source->size);
  da_command(15, 0);
}

std::vector<std::pair<int, intptr_t>> EngineTest::Journal() {
  std::vector<std::pair<int, intptr_t>> nodes;
  for (journal_node* node = da_engine.journal_first; node; node = node->next)
    nodes.emplace_back(node->code, node->value);
  return nodes;
}

}  // namespace dtest
