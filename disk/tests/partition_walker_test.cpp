// The partition walker over sfdisk images and hand-made table sectors: walk order, hidden
// entries and the hidden-partition record, EBR collapse, unreadable tables, write back, clones.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "disk/disk_trees.h"
#include "disk/holder.h"
#include "disk/mbr_services.h"
#include "disk/partition_walker.h"
#include "disk/plain_disk.h"
#include "disk/table_editing.h"
#include "disk/tests/disk_fixture.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace {

using dtest::listed;
using dtest::visited;
using Processor::StoreLe;

// MBR: FAT16 primary, an extended partition with two logicals (EBRs at 20000 and 27952).
const std::string kTwoLogicals =
    "label: dos\n"
    "start=2048, size=4096, type=6\n"
    "start=20000, size=14096, type=5\n"
    "start=22048, size=4096, type=83\n"
    "start=30000, size=4096, type=7\n";

#define REQUIRE_SFDISK() \
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is not installed"

TEST(PartitionWalker, VisitsTablesDepthFirstAndMatchesSfdisk) {
  REQUIRE_SFDISK();
  vtest::TempDir dir;
  const std::string path = dtest::MakeImage(dir, "chain.img", 65536, kTwoLogicals);
  auto disk = dtest::OpenDisk(path);
  dtest::Walk(*disk);
  EXPECT_EQ(dtest::WalkOrder(*disk), (std::vector<visited>{
                                         {true, 0, 1, 0, false},
                                         {false, 2048, 4096, 0x06, true},
                                         {true, 20000, 1, 0x05, true},
                                         {false, 22048, 4096, 0x83, false},
                                         {true, 27952, 1, 0x05, false},
                                         {false, 30000, 4096, 0x07, false},
                                     }));
  EXPECT_EQ(dtest::ModelPartitions(*disk), dtest::SfdiskPartitions(path));
  EXPECT_EQ(disk->get_signature(), Processor::LoadLe<uint32_t>(disk->Peek(0).data() + 440));
  std::vector<uint32_t> starts;
  for (holder* node = disk->partitions.first; node; node = node->next)
    starts.push_back(node->start);
  EXPECT_EQ(starts, (std::vector<uint32_t>{0, 2048, 20000, 22048, 27952, 30000}))
      << "the partition list is ordered by start";
}

TEST(PartitionWalker, AnUnreadableEbrLeavesTheWalkGoing) {
  REQUIRE_SFDISK();
  vtest::TempDir dir;
  const std::string path = dtest::MakeImage(dir, "chain.img", 65536, kTwoLogicals);
  auto disk = dtest::OpenDisk(path);
  disk->FailReads(27952);
  partition_walker walker(disk.get(), 0);
  walk_all(walker);
  EXPECT_EQ(walker.error, 1);
  std::vector<visited> order = dtest::WalkOrder(*disk);
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[3], (visited{false, 22048, 4096, 0x83, false}));
  EXPECT_EQ(order[4], (visited{true, 27952, 1, 0x05, false}));
  holder* unreadable = disk->get_partition_root()->entries[1].child;
  unreadable = static_cast<table_holder*>(unreadable)->entries[1].child;
  EXPECT_EQ(unreadable->state_flags & kHolderReadFailed, uint32_t(kHolderReadFailed));
}

TEST(PartitionWalker, CollapsesALinkOnlyEbr) {
  REQUIRE_SFDISK();
  vtest::TempDir dir;
  const std::string path = dtest::MakeImage(dir, "collapse.img", 65536,
                                            "label: dos\n"
                                            "start=2048, size=40000, type=5\n"
                                            "start=4096, size=2048, type=83\n"
                                            "start=10000, size=2048, type=83\n"
                                            "start=20000, size=2048, type=6\n");
  auto disk = dtest::OpenDisk(path);
  // The second EBR keeps only its link: its partition entry is wiped.
  const uint32_t second_ebr = 10000 - 2048;
  std::vector<uint8_t> sector = disk->Peek(second_ebr);
  std::fill(sector.begin() + 446, sector.begin() + 462, 0);
  disk->Poke(second_ebr, sector);

  dtest::Walk(*disk, kWalkCollapse | kWalkWriteBack);
  std::vector<listed> partitions = dtest::SfdiskPartitions(path);
  ASSERT_EQ(partitions.size(), 3u) << "the extended partition and two logicals";
  EXPECT_EQ(partitions[1], (listed{4096, 2048, 0x83}));
  EXPECT_EQ(partitions[2], (listed{20000, 2048, 0x06}));
  EXPECT_EQ(dtest::ModelPartitions(*disk), partitions);
  for (const visited& node : dtest::WalkOrder(*disk)) EXPECT_NE(node.start, second_ebr);
}

// A hand-made MBR: entries as (type, start, count), and a record area when asked.
std::vector<uint8_t> mbr_sector(std::vector<std::array<uint32_t, 3>> entries) {
  std::vector<uint8_t> sector(512, 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* entry = sector.data() + 446 + 16 * i;
    entry[4] = uint8_t(entries[i][0]);
    StoreLe<uint32_t>(entry + 8, entries[i][1]);
    StoreLe<uint32_t>(entry + 12, entries[i][2]);
  }
  sector[510] = 0x55;
  sector[511] = 0xAA;
  return sector;
}

void seal_current_record(std::vector<uint8_t>& sector) {
  StoreLe<uint16_t>(sector.data() + 438, 14);
  sector[437] = 0;
  uint8_t sum = std::accumulate(sector.begin() + 426, sector.begin() + 440, uint8_t(0));
  sector[437] = uint8_t(-sum);
}

uint8_t record_sum(const std::vector<uint8_t>& sector) {
  return std::accumulate(sector.begin() + 426, sector.begin() + 440, uint8_t(0));
}

std::unique_ptr<vtest::FileDisk> disk_with_mbr(const std::vector<uint8_t>& sector) {
  auto disk = vtest::FileDisk::InMemory(8192);
  disk->Poke(0, sector);
  disk->has_table = 1;
  dtest::Walk(*disk);
  return disk;
}

TEST(HiddenEntries, TypesAndHideStatesAsRead) {
  struct {
    const char* name;
    uint8_t on_disk;
    uint8_t real;  // in a 14-byte record; 0 = no record
    bool sealed;
    uint8_t model_type;
    uint32_t hide_state;
  } const cases[] = {
      {"hidden FAT16 by its type bit", 0x16, 0, false, 0x06, 1},
      {"0xBB with the real type in the record", 0xBB, 0x07, true, 0x07, 1},
      {"an empty entry with the real type in the record", 0x00, 0x83, true, 0x83, 2},
      {"an empty entry without a record", 0x00, 0x83, false, 0x00, 0},
      {"0xBB without a record", 0xBB, 0x07, false, 0xBB, 0},
      {"the hide bit on a type that is not hideable", 0x93, 0, false, 0x93, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> sector = mbr_sector({{c.on_disk, 100, 900}});
    sector[430] = c.real;
    if (c.sealed) seal_current_record(sector);
    auto disk = disk_with_mbr(sector);
    const table_entry& entry = disk->get_partition_root()->entries[0];
    EXPECT_EQ(entry.type, c.model_type);
    EXPECT_EQ(entry.hide_state, c.hide_state);
    EXPECT_EQ(entry.child != nullptr, c.model_type != 0);
  }
}

TEST(HiddenEntries, WriteBackHidesThemAgain) {
  std::vector<uint8_t> sector = mbr_sector({{0x16, 100, 900}, {0xBB, 1000, 900}});
  sector[431] = 0x83;
  seal_current_record(sector);
  auto disk = disk_with_mbr(sector);
  ASSERT_TRUE(disk->has_mbr_record());
  disk->get_partition_root()->set_dirty(true);
  dtest::Walk(*disk, kWalkWriteBack);
  std::vector<uint8_t> written = disk->Peek(0);
  EXPECT_EQ(written[446 + 4], 0x16);
  EXPECT_EQ(written[462 + 4], 0xBB);
  EXPECT_EQ(written[431], 0x83);
  EXPECT_EQ(written[430], 0x00) << "the type-bit entry keeps no real type";
  EXPECT_EQ(record_sum(written), 0);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(written.data() + 438), 14);
  EXPECT_EQ(written[446], 0x80) << "the first FAT entry becomes active";
  EXPECT_EQ(disk->table_written, 1);
}

TEST(HiddenEntries, TheRecordsThreeReadForms) {
  // The 14-byte form with a valid value.
  std::vector<uint8_t> current = mbr_sector({{0x06, 100, 900}});
  StoreLe<uint32_t>(current.data() + 426, 5000);
  current[434] = 0x81;
  current[435] = 7;
  seal_current_record(current);
  auto disk = disk_with_mbr(current);
  EXPECT_TRUE(disk->has_mbr_record());
  EXPECT_EQ(disk->get_mbr_record()->value, 5000u);
  EXPECT_EQ(disk->get_mbr_record()->flags[0], 0x81);
  EXPECT_EQ(disk->get_mbr_record()->flags[1], 7);

  // The 16-byte form: types at 424, flag at 428, value at 429.
  std::vector<uint8_t> sixteen = mbr_sector({{0xBB, 100, 900}});
  sixteen[424] = 0x0B;
  sixteen[428] = 0x80;
  StoreLe<uint32_t>(sixteen.data() + 429, 6000);
  StoreLe<uint16_t>(sixteen.data() + 438, 16);
  uint8_t sum = std::accumulate(sixteen.begin() + 424, sixteen.begin() + 440, uint8_t(0));
  sixteen[433] = uint8_t(-sum);
  disk = disk_with_mbr(sixteen);
  EXPECT_TRUE(disk->has_mbr_record());
  EXPECT_EQ(disk->get_mbr_record()->value, 6000u);
  EXPECT_EQ(disk->get_partition_root()->entries[0].type, 0x0B);
  EXPECT_EQ(disk->get_partition_root()->entries[0].hide_state, 1u);

  // The oldest form: a CHS address (cylinder 1, head 2, sector 3 on 16 heads x 63).
  std::vector<uint8_t> oldest = mbr_sector({{0x06, 100, 900}});
  StoreLe<uint16_t>(oldest.data() + 428, 0x5678);
  oldest[430] = 0x80;
  oldest[431] = 2;
  oldest[432] = 3;
  oldest[433] = 1;
  disk = disk_with_mbr(oldest);
  EXPECT_TRUE(disk->has_mbr_record());
  EXPECT_EQ(disk->get_mbr_record()->value, (1u * 16 + 2) * 63 + 3 - 1);

  // A 14-byte record that does not sum to 0 is no record: its real types are ignored.
  std::vector<uint8_t> broken = mbr_sector({{0xBB, 100, 900}});
  broken[430] = 0x07;
  seal_current_record(broken);
  broken[437] ^= 1;
  disk = disk_with_mbr(broken);
  EXPECT_FALSE(disk->has_mbr_record());
  EXPECT_EQ(disk->get_partition_root()->entries[0].type, 0xBB);
}

TEST(PartitionWalker, ClonedTreeIsEqualUntilEdited) {
  REQUIRE_SFDISK();
  vtest::TempDir dir;
  const std::string path = dtest::MakeImage(dir, "clone.img", 65536, kTwoLogicals);
  auto disk = dtest::OpenDisk(path);
  dtest::Walk(*disk);
  make_saved_copy(*disk);
  ASSERT_NE(disk->saved_root, nullptr);
  EXPECT_NE(disk->saved_root, disk->current_root);
  EXPECT_TRUE(trees_equal(*disk));
  EXPECT_EQ(dtest::WalkOrder(*disk).size(), 6u);
  holder* logical =
      static_cast<table_holder*>(disk->current_root->entries[1].child)->entries[0].child;
  logical->size -= 1;
  EXPECT_FALSE(trees_equal(*disk));
}

TEST(PartitionWalker, AGptDiskIsShownButNotWritten) {
  if (!vtest::HaveTool("sgdisk")) GTEST_SKIP() << "sgdisk is not installed";
  vtest::TempDir dir;
  const std::string path = dtest::MakeImage(dir, "gpt.img", 32768);
  vtest::CheckerResult made = vtest::RunChecker({"sgdisk", "-o", "-n", "1:2048:+8M", path});
  ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  auto disk = dtest::OpenDisk(path);
  dtest::Walk(*disk);
  EXPECT_FALSE(disk->is_writable());
  ASSERT_NE(disk->current_root, nullptr);
  EXPECT_EQ(disk->current_root->entries[0].type, 0xEE);
  const std::vector<uint8_t> before = disk->Peek(0);
  disk->current_root->set_dirty(true);
  partition_walker walker(disk.get(), kWalkWriteBack);
  walk_all(walker);
  EXPECT_EQ(walker.error, 1);
  EXPECT_EQ(disk->Peek(0), before);
  std::vector<uint8_t> code(512, 0x90);
  EXPECT_FALSE(write_boot_code(code.data(), *disk, true, false));
  EXPECT_EQ(disk->Peek(0), before);
  vtest::CheckerResult verified = vtest::RunChecker({"sgdisk", "-v", path});
  EXPECT_EQ(verified.exit_code, 0) << verified.out;
}

}  // namespace

namespace {

TEST(PartitionWalker, ALinkBackToAListedTableIsNotReadAgain) {
  // The EBR at 1000 links to itself: the walk must end.
  std::vector<uint8_t> mbr = mbr_sector({{0x05, 1000, 5000}});
  std::vector<uint8_t> ebr = mbr_sector({{0x83, 63, 500}, {0x05, 0, 600}});
  auto disk = vtest::FileDisk::InMemory(8192);
  disk->Poke(0, mbr);
  disk->Poke(1000, ebr);
  dtest::Walk(*disk);
  auto* first = static_cast<table_holder*>(disk->current_root->entries[0].child);
  auto* again = static_cast<table_holder*>(first->entries[1].child);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->is_table_read());
  EXPECT_EQ(again->state_flags & kHolderOverlaps, uint32_t(kHolderOverlaps));
  std::vector<visited> order = dtest::WalkOrder(*disk);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[2], (visited{false, 1063, 500, 0x83, false}));
  EXPECT_EQ(order[3].start, 1000u);
}

TEST(WriteBack, FailuresAndLargeSectors) {
  std::vector<uint8_t> mbr = mbr_sector({{0x83, 100, 900}});
  {
    auto disk = disk_with_mbr(mbr);
    disk->FailReads(0);
    disk->current_root->set_dirty(true);
    partition_walker walker(disk.get(), kWalkWriteBack);
    walk_all(walker);
    EXPECT_EQ(walker.error, 1);
    EXPECT_TRUE(disk->current_root->is_dirty()) << "an unread MBR stays dirty";
    EXPECT_EQ(disk->table_written, 0);
    EXPECT_EQ(disk->Peek(0), mbr);
  }
  {
    auto disk = disk_with_mbr(mbr);
    disk->FailWrites(0);
    disk->current_root->set_dirty(true);
    partition_walker walker(disk.get(), kWalkWriteBack);
    walk_all(walker);
    EXPECT_EQ(walker.error, 1);
    EXPECT_FALSE(disk->current_root->is_dirty()) << "a failed write still marks the table clean";
    EXPECT_EQ(disk->current_root->state_flags & kHolderWriteFailed, uint32_t(kHolderWriteFailed));
    EXPECT_EQ(disk->table_written, 1);
  }
  {
    // 4096-byte sectors: an EBR is one zeroed sector with the table in its first 512 bytes.
    auto disk = vtest::FileDisk::InMemory(4096, 4096);
    std::vector<uint8_t> large(4096, 0xEE);
    std::copy(mbr.begin(), mbr.end(), large.begin());
    disk->Poke(0, large);
    disk->has_table = 1;
    dtest::Walk(*disk);
    ASSERT_NE(create_partition(2000, 10, 500, false, disk.get(), 0x06, nullptr, true, -1), nullptr);
    dtest::Walk(*disk, kWalkWriteBack | kWalkCollapse);
    std::vector<uint8_t> ebr = disk->Peek(1990);
    EXPECT_EQ(ebr[510], 0x55);
    EXPECT_EQ(ebr[511], 0xAA);
    EXPECT_EQ(ebr[446 + 4], 0x06);
    EXPECT_EQ(std::count(ebr.begin() + 512, ebr.end(), 0), 4096 - 512);
    std::vector<uint8_t> sector0 = disk->Peek(0);
    EXPECT_EQ(std::count(sector0.begin() + 512, sector0.end(), 0xEE), 4096 - 512)
        << "the MBR is rewritten in place past its first 512 bytes";
  }
}

}  // namespace
