// Disks: handles, engine and partition locks, BIOS geometry, the MBR services and region lists.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/disk_locks.h"
#include "disk/disk_lookup.h"
#include "disk/disk_trees.h"
#include "disk/engine_hooks.h"
#include "disk/holder.h"
#include "disk/mbr_services.h"
#include "disk/partition_types.h"
#include "disk/partition_walker.h"
#include "disk/plain_disk.h"
#include "disk/table_editing.h"
#include "disk/tests/disk_fixture.h"
#include "disk/vol_handler.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

// A disk without a device that counts the engine's releases.
class CountingDisk : public plain_disk {
 public:
  bool sector_op(int32_t, uint32_t, void*, uint32_t, uint32_t&) override { return false; }
  void on_unlocked() override { ++unlocked; }
  int unlocked = 0;
};

// An attached volume that can be told to refuse its lock.
class ScriptedVolume : public vol_handler {
 public:
  explicit ScriptedVolume(bool lockable) : lockable_(lockable) {}
  uint64_t get_device_id() override { return 7; }
  bool try_lock() override {
    ++attempts;
    return lockable_;
  }
  void on_unlocked() override { ++unlocked; }
  int attempts = 0;
  int unlocked = 0;

 private:
  bool lockable_;
};

table_holder* give_root(plain_disk& disk) {
  auto* root = new table_holder(&disk, 0, 0, nullptr);
  root->mark_table_read();
  disk.set_partition_root(root);
  return root;
}

TEST(Disks, HandlesReuseOnlyTheMostRecent) {
  auto first = std::make_unique<CountingDisk>();
  auto second = std::make_unique<CountingDisk>();
  auto third = std::make_unique<CountingDisk>();
  const int32_t base = first->handle;
  EXPECT_EQ(second->handle, base + 1);
  EXPECT_EQ(third->handle, base + 2);
  third.reset();
  auto again = std::make_unique<CountingDisk>();
  EXPECT_EQ(again->handle, base + 2) << "the most recent handle is given out again";
  second.reset();
  auto next = std::make_unique<CountingDisk>();
  EXPECT_EQ(next->handle, base + 3) << "other handles are never reused";
}

TEST(Disks, ComputerListsAndLookups) {
  da_computer empty;
  empty.register_computer();
  auto* computer = new da_computer;
  computer->register_computer();
  auto* a = new CountingDisk;
  auto* b = new CountingDisk;
  computer->append_disk(a);
  computer->append_disk(b);
  a->set_signature(0x1234);
  b->set_signature(0x1234);
  EXPECT_EQ(da_next_disk(nullptr), a) << "computers without disks are skipped";
  EXPECT_EQ(da_next_disk(a), b);
  EXPECT_EQ(da_next_disk(b), nullptr);
  EXPECT_EQ(da_disk_by_handle(b->handle), b);
  EXPECT_EQ(b->get_index(), 2);
  bool ambiguous = false;
  EXPECT_EQ(disk_by_signature(computer, 0x1234, &ambiguous), a);
  EXPECT_TRUE(ambiguous);
  b->bios_number = 0x80;
  b->bios_number_known = 1;
  a->bios_number_known = 1;
  a->bios_number = 0x81;
  EXPECT_EQ(bios_boot_disk(a), b);
  EXPECT_TRUE(disk_before_by_bios(b, a));
  delete computer;  // deletes its disks
  EXPECT_EQ(da_next_disk(nullptr), nullptr);
}

TEST(DiskLocks, LockOnceTwiceUnlocksOnce) {
  CountingDisk disk;
  EXPECT_TRUE(lock_disk_once(&disk, nullptr, nullptr));
  EXPECT_TRUE(lock_disk_once(&disk, nullptr, nullptr));
  EXPECT_EQ(disk.lock_count, 1u);
  unlock_disk_once(&disk);
  EXPECT_EQ(disk.lock_count, 0u);
  EXPECT_EQ(disk.unlocked, 1);
  unlock_disk_once(&disk);
  EXPECT_EQ(disk.unlocked, 1);
}

class RefusingDisk : public CountingDisk {
 public:
  bool acquire(intptr_t*, uint8_t*) override { return false; }
};

int answer_three(int, intptr_t) { return 3; }
int answer_one(int, intptr_t) { return 1; }

TEST(DiskLocks, EnsureLockAnswerThreeStopsTheQuestions) {
  DiskLockAnswerHook saved = get_hook_disk_lock_answer();
  RefusingDisk disk;
  set_hook_disk_lock_answer(answer_one);
  EXPECT_FALSE(ensure_lock(&disk, 0));
  EXPECT_TRUE(ensure_lock(&disk, 2)) << "mode bit 2 goes on without the disk";
  set_hook_disk_lock_answer(answer_three);
  EXPECT_TRUE(ensure_lock(&disk, 0));
  set_hook_disk_lock_answer(answer_one);
  EXPECT_TRUE(ensure_lock(&disk, 0)) << "answer 3 is kept for the program's life";
  reset_no_more_questions();
  set_hook_disk_lock_answer(saved);
}

TEST(DiskLocks, AFailedPartitionLockUndoesOnlyTheLocksBeforeIt) {
  CountingDisk disk;
  disk.last_sector = 9999;
  give_root(disk);
  ScriptedVolume* volumes[3] = {new ScriptedVolume(true), new ScriptedVolume(false),
                                new ScriptedVolume(true)};
  for (int i = 0; i < 3; ++i) {
    holder* partition = create_partition(100 + 1000 * i, 100 + 1000 * i, 500, true, &disk, 0x83,
                                         nullptr, false, -1);
    ASSERT_NE(partition, nullptr);
    bind_volume_ref(partition, volumes[i]);
  }
  EXPECT_EQ(lock_partitions(&disk, kLockAccess, nullptr, false, 0), 0);
  EXPECT_EQ(volumes[0]->attempts, 1);
  EXPECT_EQ(volumes[0]->unlocked, 1) << "the first partition's lock is given back";
  EXPECT_EQ(volumes[0]->lock_mode, 0u);
  EXPECT_EQ(volumes[1]->unlocked, 0);
  EXPECT_EQ(volumes[2]->attempts, 0) << "the walk stops at the failed partition";
  EXPECT_EQ(disk.engine_locked, 0u) << "nothing stays locked, so the disk is let go";
}

TEST(DiskLocks, VolumesWithoutDeviceAreHeldAtOnce) {
  CountingDisk disk;
  disk.last_sector = 9999;
  give_root(disk);
  for (int i = 0; i < 2; ++i) {
    holder* partition = create_partition(100 + 1000 * i, 100 + 1000 * i, 500, true, &disk, 0x83,
                                         nullptr, false, -1);
    bind_volume_ref(partition, new vol_handler);
  }
  EXPECT_EQ(lock_partitions(&disk, kLockAccess, nullptr, false, 0), 1);
  for (const table_entry& entry : disk.get_partition_root()->entries) {
    if (entry.child) {
      EXPECT_EQ(entry.child->volume->lock_mode, uint32_t(kLockAccess));
    }
  }
  unlock_partitions(&disk, kLockAccess, 0, nullptr);
}

std::vector<region> regions_of(stddisk& disk, bool free_gaps) {
  uint32_t count = 0;
  auto list = region_list(disk, free_gaps, count);
  return std::vector<region>(list.get(), list.get() + count);
}

TEST(RegionLists, FreeGapsAndTableSectors) {
  CountingDisk gaps;
  gaps.last_sector = 4999;
  give_root(gaps);
  create_partition(63, 63, 938, true, &gaps, 0x06, nullptr, false, -1);
  create_partition(2000, 2000, 1000, true, &gaps, 0x83, nullptr, false, -1);
  dtest::Walk(gaps);
  EXPECT_EQ(regions_of(gaps, true), (std::vector<region>{{0, 63}, {1001, 999}, {3000, 2000}}));
  EXPECT_EQ(region_total(gaps, true), 63u + 999 + 2000);

  CountingDisk tables;
  tables.last_sector = 4999;
  table_holder* root = give_root(tables);
  auto* first = new table_holder(&tables, 2000, 0, root);
  root->entries[0].type = 0x05;
  root->entries[0].child = first;
  auto* second = new table_holder(&tables, 40, 1, first);
  first->entries[1].type = 0x05;
  first->entries[1].child = second;
  EXPECT_EQ(regions_of(tables, false), (std::vector<region>{{0, 63}, {2000, 1}}));

  stddisk no_trees;
  uint32_t count = 5;
  EXPECT_EQ(region_list(no_trees, true, count), nullptr);
  EXPECT_EQ(count, 0u);
}

TEST(BiosInfo, BoundsTheLastSector) {
  CountingDisk disk;
  disk.sectors_per_track = 10;
  disk.highest_head = 9;
  disk.cylinders = 9;
  disk.bios_info.reset(new uint8_t[kBiosInfoBytes]());
  Processor::StoreLe<uint64_t>(disk.bios_info.get() + 19, 1000);
  EXPECT_TRUE(apply_bios_info(disk));
  EXPECT_EQ(disk.last_sector, 999u);
  EXPECT_EQ(disk.bios_limit, 999u);
  EXPECT_EQ(disk.geometry_valid, 1);

  Processor::StoreLe<uint64_t>(disk.bios_info.get() + 19, (uint64_t(1) << 32) + 5);
  EXPECT_TRUE(apply_bios_info(disk));
  EXPECT_EQ(disk.last_sector, 0xFFFFFFFFu);
  EXPECT_EQ(disk.cylinders, 0xFFFFFFFFu / 10 / 10);

  disk.bios_info.reset();
  EXPECT_TRUE(apply_bios_info(disk));
  EXPECT_EQ(disk.geometry_valid, 0);
  disk.sectors_per_track = 0;
  EXPECT_FALSE(apply_bios_info(disk));
}

std::vector<uint8_t> seeded_sector(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(512);
  for (uint8_t& byte : bytes) byte = uint8_t(random());
  bytes[510] = 0x55;
  bytes[511] = 0xAA;
  return bytes;
}

TEST(MbrServices, WriteBootCodeKeepsTheRecordAndTheTable) {
  auto disk = vtest::FileDisk::InMemory(16);
  const std::vector<uint8_t> before = seeded_sector(1);
  const std::vector<uint8_t> code = seeded_sector(2);
  disk->Poke(0, before);

  ASSERT_TRUE(write_boot_code(code.data(), *disk, true, false));
  std::vector<uint8_t> after = disk->Peek(0);
  EXPECT_TRUE(std::equal(code.begin(), code.begin() + 426, after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 426, before.begin() + 440, after.begin() + 426));
  EXPECT_TRUE(std::equal(code.begin() + 440, code.begin() + 446, after.begin() + 440));
  EXPECT_TRUE(std::equal(before.begin() + 446, before.end(), after.begin() + 446));

  disk->Poke(0, before);
  ASSERT_TRUE(write_boot_code(code.data(), *disk, false, true));
  after = disk->Peek(0);
  EXPECT_TRUE(std::equal(code.begin(), code.begin() + 440, after.begin()));
  EXPECT_FALSE(std::equal(code.begin() + 440, code.begin() + 444, after.begin() + 440))
      << "a new signature";
  EXPECT_TRUE(std::equal(code.begin() + 444, code.begin() + 446, after.begin() + 444));
  EXPECT_TRUE(std::equal(before.begin() + 446, before.end(), after.begin() + 446));

  disk->FailReads(0);
  EXPECT_FALSE(write_boot_code(code.data(), *disk, true, false));
}

TEST(MbrServices, ChecksumIsZlibAdler32OfSectorZero) {
  if (!vtest::HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  vtest::TempDir dir;
  const std::string path = dir / "mbr.img";
  std::vector<uint8_t> image = seeded_sector(3);
  image.resize(16 * 512);
  vtest::WriteFileBytes(path, std::string(image.begin(), image.end()));
  auto disk = vtest::FileDisk::OpenImage(path);
  ASSERT_TRUE(disk);
  vtest::CheckerResult python = vtest::RunChecker(
      {"python3", "-c", "import sys, zlib; print(zlib.adler32(open(sys.argv[1], 'rb').read(512)))",
       path});
  ASSERT_EQ(python.exit_code, 0) << python.err;
  EXPECT_EQ(mbr_checksum(*disk), std::stoul(python.out));
  disk->FailReads(0);
  EXPECT_EQ(mbr_checksum(*disk), 0u);
}

TEST(MbrServices, SignatureClashAndTableFlush) {
  da_computer computer;
  auto* first = vtest::FileDisk::InMemory(16).release();
  auto* second = vtest::FileDisk::InMemory(16).release();
  computer.append_disk(first);
  computer.append_disk(second);
  std::vector<uint8_t> sector(512, 0);
  Processor::StoreLe<uint32_t>(sector.data() + 440, 0xCAFEF00D);
  first->Poke(0, sector);
  second->Poke(0, sector);
  EXPECT_FALSE(read_disk_signature(*first)) << "the second disk's signature is not read yet";
  EXPECT_TRUE(read_disk_signature(*second));
  EXPECT_EQ(second->get_signature(), 0xCAFEF00Du);

  second->table_written = 1;
  flush_table_change(*second);
  EXPECT_EQ(second->table_written, 0);
  EXPECT_EQ(second->reread_requests(), 1u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
