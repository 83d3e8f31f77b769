// The pending operation's record and its editing commands, and the placement of its slot on
// 255-head, 63-sector disks. The file-system calculations are a stand-in whose sizes the tests
// choose; nothing is written, the journal stays off (the screens' preview).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "core/byte_order.h"
#include "disk/chs.h"
#include "disk/da_engine.h"
#include "disk/disk_geometry.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/holder.h"
#include "disk/partition_attributes.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/tests/engine_fixture.h"
#include "fsproc/generic/processor_groups.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::EngineTest;
using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;

constexpr uint32_t kTrack = 63;
constexpr uint32_t kCylinder = 255 * 63;
constexpr char kFailure[] = "\006Invalid partition size";

// The sizes the stand-in calculations give: the smallest file system, how much of its place a
// full one leaves unused, its block size, and whether they fail.
struct calculation {
  uint32_t min = kCylinder;
  uint32_t shortfall = 0;
  uint32_t block = 8;
  bool fail = false;
} sizes;

ErrorText calculate(PartitionParameters& target, uint32_t fs_type, const FormatParameters& format) {
  if (sizes.fail) return kFailure;
  target.fsType = fs_type;
  target.blockSectors = sizes.block;
  uint32_t place = target.regionSectors;
  target.fsSectors = format.minimalSize        ? sizes.min
                     : place > sizes.shortfall ? place - sizes.shortfall
                                               : 1;
  return nullptr;
}

ErrorText calculate_format(PartitionParameters& target, FormatParameters& format) {
  return calculate(target, format.fsType, format);
}

ErrorText calculate_copy(PartitionParameters& target, PartitionParameters& source,
                         FormatParameters& format) {
  return calculate(target, format.fsType ? format.fsType : source.fsType, format);
}

std::string Cylinders(uint32_t first, uint32_t count, const char* type = "6") {
  return "start=" + std::to_string(first * kCylinder) +
         ", size=" + std::to_string(count * kCylinder) + ", type=" + type + "\n";
}

// Two partitions: cylinders 1 and 2, and 4 and 5.
const std::string kTwoPartitions = "label: dos\n" + Cylinders(1, 2) + Cylinders(4, 2);

class PendingTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    saved_api_ = partition_api();
    InstallStandInCalculations();
    sizes = calculation{};
    da_command(36, computer_->handle);
  }

  void TearDown() override {
    if (!IsSkipped()) {
      da_command(15, 0);
      reset_pending_state();
      install_partition_api(saved_api_);
    }
    EngineTest::TearDown();
  }

  // The stand-in calculations over whatever partition interface is installed.
  static void InstallStandInCalculations() {
    fs_services fake = partition_api();
    fake.calculate_format = calculate_format;
    fake.calculate_copy = calculate_copy;
    install_partition_api(fake);
  }

  // The processors' parameter blocks, so that queries can read the computed file system, with the
  // stand-in calculations.
  static void UseProcessorBlocks() {
    RegisterFSProcessors();
    InstallStandInCalculations();
  }

  // A disk of the given cylinders (plus extra sectors) with the 255x63 geometry, partitioned by
  // the sfdisk script, on which both kinds of partition may be made.
  stddisk* AddBigDisk(const std::string& script, uint32_t cylinders, uint32_t extra = 0) {
    return AddDiskWithGeometry(script, cylinders * kCylinder + extra, 63, 254);
  }

  // The same of any size and geometry.
  stddisk* AddDiskWithGeometry(const std::string& script, uint32_t sectors, uint8_t track,
                               uint8_t highest_head) {
    stddisk* disk = AddDisk(script, sectors);
    if (!disk) return nullptr;
    set_geometry(*disk, track, highest_head);
    refresh_computer(computer_);
    AllowBothKinds(disk);
    return disk;
  }

  static void AllowBothKinds(stddisk* disk) {
    disk->set_align_check(true);
    disk->set_option_byte3(1);
  }

  // Begins a new partition on the disk.
  static void Create(stddisk* disk) {
    da_command(42, disk->handle);
    da_command(12, 0);
  }

  static intptr_t Query(int id) { return da_query(id); }

  fs_services saved_api_{};
};

// The record and its editing commands, case by case; each case works on a disk of its own.
TEST_F(PendingTest, EditCases) {
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"the editing commands store what the queries read back",
       [this] {
         stddisk* disk = AddBigDisk("label: dos\n" + Cylinders(1, 2), 8);
         ASSERT_TRUE(disk);
         Create(disk);
         struct Edit {
           int code;
           intptr_t value;
           int query;
           intptr_t expected;
         };
         const Edit edits[] = {
             {92, 1, 169, 16},   // one sector of 16 entries
             {92, 17, 169, 32},  // entries round up to whole sectors
             {92, 0, 169, 0},
             {89, 2, 167, 2},  // mask and value bit set
             {89, 1, 167, 1},  // mask set, value clear
             {89, 0, 167, 0},  // unset, whatever the value bit holds
             {88, 2, 166, 2},
             {90, 1, 168, 1},
             {78, 0x140, 162, 0x40},  // low byte only
             {81, 2, 163, 2},
             {82, 9, 164, 9},
             {83, 0x12345, 165, 0x12345},
             {76, 5000, 161, 5000},
             {93, 7000, 170, 7000},
             {79, 5, 79, 1},  // the format flag of the unplaced pending partition
             {87, 3, 87, 1},
         };
         for (const Edit& e : edits) {
           SCOPED_TRACE(testing::Message() << "command " << e.code << " with " << e.value);
           da_command(e.code, e.value);
           EXPECT_EQ(Query(e.query), e.expected);
         }
         // The other mask bits survive the tri-states' changes.
         EXPECT_EQ(Query(166), 2);
         EXPECT_EQ(Query(168), 1);
       }},
      {"the kinds follow the source and the dropped file system",
       [this] {
         stddisk* disk = AddBigDisk(kTwoPartitions, 8);
         ASSERT_TRUE(disk);
         holder* first = Partitions(disk)[0];
         holder* second = Partitions(disk)[1];
         fs_record record;
         record.set_word(kBlockFsType, 8);

         // Command 8 twice on one partition keeps one operation; on another, the first is ended.
         da_command(51, first->get_handle());
         da_command(8, 0);
         EXPECT_EQ(Query(160), 73);  // no file-system record: the file system is made anew
         virt_fs* edited = da_pending.pending_fs;
         da_command(8, 0);
         EXPECT_EQ(da_pending.pending_fs, edited);
         EXPECT_EQ(da_pending.pending_holder, first);
         da_command(51, second->get_handle());
         da_command(8, 0);
         EXPECT_EQ(da_pending.pending_holder, second);
         da_command(15, 0);

         // With a record: 8 stays 8 until 73 turns it into 73.
         node_fs(first)->record = &record;
         da_command(51, first->get_handle());
         da_command(8, 0);
         EXPECT_EQ(Query(160), 8);
         EXPECT_EQ(Query(73), 0);
         da_command(73, 8);
         EXPECT_EQ(Query(160), 73);
         EXPECT_EQ(Query(73), 1);
         da_command(15, 0);

         // Copy: 10 with a record, 12 once its file system is dropped; 11 without a record.
         da_command(51, first->get_handle());
         da_command(10, 0);
         EXPECT_EQ(Query(160), 10);
         EXPECT_EQ(da_pending.source_holder, first);
         EXPECT_EQ(da_engine.current_partition, nullptr);
         da_command(73, 8);
         EXPECT_EQ(Query(160), 12);
         da_command(15, 0);
         da_command(51, second->get_handle());
         da_command(10, 0);
         EXPECT_EQ(Query(160), 11);
         da_command(15, 0);
         node_fs(first)->record = nullptr;

         // A begin without a partition to work on.
         da_command(51, 0);
         da_command(10, 0);
         EXPECT_EQ(da_engine.last_error, kDaNoPartition);
         EXPECT_FALSE(has_pending_operation());
       }},
      {"copying attributes without a source, replacement and its undoing",
       [this] {
         stddisk* disk = AddBigDisk(kTwoPartitions, 10);
         ASSERT_TRUE(disk);
         holder* second = Partitions(disk)[1];
         Create(disk);

         // 72 without a copy source: nothing to copy, yet the letter becomes the source's choice.
         da_pending.drive_letter = 'E';
         da_pending.letter_given = 0;
         da_command(72, 1);
         EXPECT_EQ(Query(72), 0);
         EXPECT_EQ(da_pending.drive_letter, 0);
         EXPECT_EQ(da_pending.letter_given, 1);

         // 75 takes the partition's place and hides it for the preview; 75 with 0 restores it all.
         da_command(76, 7 * kCylinder);
         da_command(93, 2 * kCylinder);
         da_command(91, 0);
         da_command(54, 'K');
         const pending_record before = da_pending;
         da_command(75, second->get_handle());
         EXPECT_EQ(da_engine.last_error, 0);
         EXPECT_EQ(Query(161), 4 * kCylinder);
         EXPECT_EQ(Query(170), 2 * kCylinder);
         EXPECT_EQ(da_pending.want_primary, 1);
         EXPECT_EQ(da_pending.replaced_partition, second);
         EXPECT_EQ(second->hidden_mark, 2u);
         da_command(75, 0);
         EXPECT_EQ(second->hidden_mark, 0u);
         EXPECT_EQ(da_pending.target_disk, before.target_disk);
         EXPECT_EQ(da_pending.requested_start, before.requested_start);
         EXPECT_EQ(da_pending.requested_size, before.requested_size);
         EXPECT_EQ(da_pending.want_primary, before.want_primary);
         EXPECT_EQ(da_pending.make_active, before.make_active);
         EXPECT_EQ(da_pending.table_slot, before.table_slot);
         EXPECT_EQ(da_pending.drive_letter, 'K');
         EXPECT_EQ(da_pending.letter_given, before.letter_given);
         EXPECT_EQ(da_pending.saved_valid, 0);

         // The extended types are refused as the pending partition's type.
         da_command(65, 0x0F);
         EXPECT_EQ(da_engine.last_error, kDaForbiddenType);
       }},
      {"result queries need an operation and a computation",
       [this] {
         stddisk* disk = AddBigDisk("label: dos\n" + Cylinders(1, 2), 8);
         ASSERT_TRUE(disk);
         for (int id : {160, 207, 216, 246, 223}) {
           EXPECT_EQ(Query(id), 0);
           EXPECT_EQ(da_engine.last_error, kDaNoPendingOperation) << id;
         }
         // The stored fields answer in any state: what the last operation left.
         EXPECT_EQ(Query(161), da_pending.requested_start);
         EXPECT_EQ(da_engine.last_error, 0);

         da_command(42, 0);
         da_command(12, 0);  // no target disk: nothing is computed
         EXPECT_EQ(da_engine.last_error, kDaDiskMissing);
         for (int id : {207, 216, 246}) {
           EXPECT_EQ(Query(id), 0);
           EXPECT_EQ(da_engine.last_error, kDaNotComputed) << id;
         }
         EXPECT_EQ(Query(160), 12);
         EXPECT_EQ(Query(164), 8);  // FAT16 by default
       }},
      {"partition queries answer for the pending partition",
       [this] {
         stddisk* disk = AddBigDisk(kTwoPartitions, 8);
         ASSERT_TRUE(disk);
         holder* first = Partitions(disk)[0];
         holder* second = Partitions(disk)[1];

         // A new partition, not placed yet: no partition is current, the ids answer for it.
         UseProcessorBlocks();
         Create(disk);
         da_command(91, 1);
         da_command(65, 0x0B);
         EXPECT_EQ(Query(74), disk->handle);
         EXPECT_EQ(Query(91), 1);
         EXPECT_EQ(Query(234), 1);
         EXPECT_EQ(Query(222), 1);
         EXPECT_EQ(Query(65), 0x0B);
         // The file-system ids answer from the parameters computed for it.
         const PartitionParameters& target = da_pending.target_parameters;
         EXPECT_EQ(Query(76), target.startSector);
         EXPECT_EQ(Query(93), target.regionSectors);
         EXPECT_EQ(Query(214), target.fsSectors);
         EXPECT_EQ(Query(82), 8);
         EXPECT_EQ(da_engine.last_error, 0);
         da_command(77, 1);
         EXPECT_EQ(Query(77), 1);
         EXPECT_EQ(Query(73), 1);  // a new file system
         da_command(15, 0);

         // A copy: the source answers 10, the pending partition's own answers stay its own.
         da_command(51, first->get_handle());
         da_command(10, 0);
         da_command(51, first->get_handle());
         EXPECT_EQ(Query(10), 1);
         EXPECT_EQ(Query(222), 0);
         da_command(51, second->get_handle());
         EXPECT_EQ(Query(10), 0);
         EXPECT_EQ(Query(84), 0);
         da_command(15, 0);

         // An edit in place: the edited partition is the pending one.
         da_command(51, second->get_handle());
         da_command(8, 0);
         EXPECT_EQ(Query(222), 1);
         EXPECT_EQ(Query(91), 1);
         da_command(51, first->get_handle());
         EXPECT_EQ(Query(222), 0);
       }},
      {"labels are kept in the file system's form",
       [this] {
         stddisk* disk = AddBigDisk("label: dos\n" + Cylinders(1, 2), 8);
         ASSERT_TRUE(disk);
         const std::u16string text = u"Sicherung Maerz 2026";
         struct Label {
           uint32_t fs_type;
           std::vector<uint8_t> expected_start;
           size_t end;  // the label's bytes; zeros after them
         };
         const Label labels[] = {
             {8, {'S', 'i', 'c', 'h', 'e', 'r', 'u', 'n', 'g', ' ', 'M'}, 11},  // FAT: 11 bytes
             {4, {'S', 'i', 'c', 'h'}, 16},                                     // ext2: 16 bytes
             {6, {'S', 0, 'i', 0, 'c', 0}, 40},                                 // NTFS: UTF-16
         };
         for (const Label& c : labels) {
           SCOPED_TRACE(c.fs_type);
           da_command(15, 0);
           Create(disk);
           da_command(82, c.fs_type);
           auto* label = new char16_t[text.size() + 1]();
           std::copy(text.begin(), text.end(), label);
           da_command(52, reinterpret_cast<intptr_t>(label));
           const auto& stored = da_pending.format_options.label;
           EXPECT_EQ(da_pending.format_options.labelGiven, 1);
           EXPECT_TRUE(
               std::equal(c.expected_start.begin(), c.expected_start.end(), stored.begin()));
           EXPECT_NE(stored[c.end - (c.fs_type == 6 ? 2 : 1)], 0);
           EXPECT_TRUE(
               std::all_of(stored.begin() + c.end, stored.end(), [](uint8_t b) { return b == 0; }));
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    da_command(15, 0);
    da_command(51, 0);
    c.run();
  }
}

// Before a replay the modes are set and the item-list switches go off; the selection, the last
// error, the user word and the pending operation go too unless the selection is kept.
TEST_F(PendingTest, AResetForReplayClearsTheSelectionUnlessKept) {
  stddisk* disk = AddBigDisk("label: dos\n" + Cylinders(1, 2), 8);
  ASSERT_TRUE(disk);
  holder* partition = Partitions(disk)[0];
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    da_command(51, partition->get_handle());
    da_command(67, 5);
    da_command(8, 0);
    ASSERT_TRUE(has_pending_operation());
    da_engine.frozen = da_engine.list_mode = true;
    da_engine.item_variant_a = da_engine.item_variant_b = true;
    da_engine.last_error = kDaSizeLimits;

    reset_for_replay(true, 2, keep);
    EXPECT_EQ(da_engine.replay_mode, 2);
    EXPECT_TRUE(da_engine.committing);
    EXPECT_FALSE(da_engine.frozen || da_engine.list_mode || da_engine.item_variant_a ||
                 da_engine.item_variant_b);
    EXPECT_EQ(da_engine.last_error, keep ? kDaSizeLimits : kDaNoError);
    EXPECT_EQ(da_engine.current_partition, keep ? partition : nullptr);
    EXPECT_EQ(da_engine.current_disk, keep ? disk->handle : 0);
    EXPECT_EQ(user_word(), keep ? 5 : 0);
    EXPECT_EQ(has_pending_operation(), keep);
    EXPECT_EQ(da_pending.pending_holder, keep ? partition : nullptr);
    reset_for_replay(false, 0, false);
    da_command(36, computer_->handle);
  }
}

// --- Placement ---

struct placed_slot {
  uint32_t region_start, region_size, start, size, min, max;
};

placed_slot Results() {
  return {uint32_t(da_query(207)), uint32_t(da_query(210)), uint32_t(da_query(216)),
          uint32_t(da_query(217)), uint32_t(da_query(247)), uint32_t(da_query(246))};
}

bool EndsOnCylinder(uint32_t start, uint32_t size) { return (start + size) % kCylinder == 0; }

// The first partition of a disk fills cylinder 0 after its table track.
const std::string kFirstCylinder = "start=63, size=16002, type=6\n";

TEST_F(PendingTest, PlacementCases) {
  struct Case {
    const char* name;
    std::string script;
    uint32_t cylinders;
    bool primary;
    uint32_t start, size;  // requested
    calculation sizes;
    placed_slot expected;
  };
  // Free: cylinders 1 to 3 and 5 to 7.
  const std::string equal_gaps =
      "label: dos\n" + kFirstCylinder + Cylinders(4, 1) + Cylinders(8, 1);
  // Free: cylinders 1 to 3.
  const std::string one_gap = "label: dos\n" + kFirstCylinder + Cylinders(4, 5);
  const calculation fat16_gains_cluster{kCylinder, 100, 64, false};
  const Case cases[] = {
      {"of two equal largest regions the first is taken",
       equal_gaps,
       9,
       true,
       0,
       0,
       {},
       {kCylinder, 3 * kCylinder, kCylinder, 3 * kCylinder, kCylinder, 3 * kCylinder}},
      {"a start in the first cylinder takes the track-aligned region start and its minimum",
       "label: dos\n" + Cylinders(5, 1),
       6,
       true,
       200,
       kCylinder,
       {},
       // The region begins after the table sector: move 5 takes it to the second track.
       {kTrack, 5 * kCylinder - kTrack, kTrack, 2 * kCylinder - kTrack, 2 * kCylinder - kTrack,
        5 * kCylinder - kTrack}},
      {"a region starting the second track moves to the third",
       "label: dos\nstart=2, size=61, type=6\n" + Cylinders(3, 1),
       4,
       true,
       0,
       0,
       {},
       {2 * kTrack, 3 * kCylinder - 2 * kTrack, 2 * kTrack, 3 * kCylinder - 2 * kTrack,
        2 * kCylinder - 2 * kTrack, 3 * kCylinder - 2 * kTrack}},
      {"a size beyond the region moves the start back to end at the region's end",
       one_gap,
       9,
       true,
       2 * kCylinder,
       5 * kCylinder,
       {},
       {kCylinder, 3 * kCylinder, kCylinder, 3 * kCylinder, kCylinder, 3 * kCylinder}},
      {"a logical partition's limits include its table track",
       equal_gaps,
       9,
       false,
       0,
       0,
       {},
       {kCylinder, 3 * kCylinder, kCylinder, 3 * kCylinder, 2 * kCylinder, 3 * kCylinder}},
      {"a FAT16 maximum that would gain a cluster is rounded down",
       equal_gaps,
       9,
       true,
       0,
       0,
       fat16_gains_cluster,
       {kCylinder, 3 * kCylinder, kCylinder, 2 * kCylinder, kCylinder, 2 * kCylinder}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    da_command(15, 0);
    stddisk* disk = AddBigDisk(c.script, c.cylinders);
    ASSERT_TRUE(disk);
    sizes = c.sizes;
    Create(disk);
    da_command(91, c.primary);
    da_command(76, c.start);
    da_command(93, c.size);
    ASSERT_EQ(da_engine.last_error, 0);
    placed_slot got = Results();
    EXPECT_EQ(got.region_start, c.expected.region_start);
    EXPECT_EQ(got.region_size, c.expected.region_size);
    EXPECT_EQ(got.start, c.expected.start);
    EXPECT_EQ(got.size, c.expected.size);
    EXPECT_EQ(got.min, c.expected.min);
    EXPECT_EQ(got.max, c.expected.max);
    EXPECT_TRUE(EndsOnCylinder(got.start, got.size));
    EXPECT_EQ(Query(223), 1);
    EXPECT_EQ(Query(232), 0);  // both kinds possible
  }
}

// Whatever is asked for, a slot stays inside its region and the disk and ends on a cylinder end.
TEST_F(PendingTest, NoSlotPassesItsRegionOrTheDiskEnd) {
  // Free: cylinders 1 to 3, and 6 to the last whole cylinder of a disk that ends mid-cylinder.
  stddisk* disk = AddBigDisk("label: dos\n" + kFirstCylinder + Cylinders(4, 2), 9, kCylinder / 2);
  ASSERT_TRUE(disk);
  const uint32_t starts[] = {0,
                             1,
                             kCylinder + 5,
                             3 * kCylinder - 1,
                             6 * kCylinder,
                             8 * kCylinder + 100,
                             disk->last_sector};
  const uint32_t requested_sizes[] = {0, 1, kCylinder, 3 * kCylinder + 7, 50 * kCylinder};
  int placed = 0;
  for (bool primary : {true, false})
    for (uint32_t start : starts)
      for (uint32_t size : requested_sizes) {
        SCOPED_TRACE(testing::Message() << primary << " " << start << " " << size);
        da_command(15, 0);
        Create(disk);
        da_command(91, primary);
        da_command(76, start);
        da_command(93, size);
        if (da_engine.last_error != 0) continue;
        ++placed;
        placed_slot got = Results();
        EXPECT_LE(uint64_t(got.start) + got.size, uint64_t(got.region_start) + got.region_size);
        EXPECT_LE(got.start + got.size - 1, disk->last_sector);
        EXPECT_GE(got.start, got.region_start);
        EXPECT_TRUE(EndsOnCylinder(got.start, got.size));
      }
  EXPECT_GE(placed, 40);
}

// A slot is measured against the file system's own minimum wherever it starts, not against that
// minimum rounded up from the region's start; one that cannot hold it is refused. Sizes in
// cylinders (C) and tracks (T) of each geometry.
TEST_F(PendingTest, SlotHoldingTheMinimumIsAcceptedWhereverItStarts) {
  struct Geometry {
    uint8_t sectors, highest_head;
  };
  struct Case {
    const char* name;
    bool edit_first_partition;  // a move of the partition at cylinder 1, else a create
    bool primary;
    uint32_t disk_halves;           // the disk's size in half cylinders
    uint32_t start_cylinder;        // requested start
    uint32_t size_cylinders;        // requested size; 0 leaves it as it is
    int min_cylinders, min_tracks;  // the file system's minimum, C and T
    int error;
    uint32_t slot_cylinders, slot_tracks;  // the slot starts at C and T and ends with that cylinder
  };
  const Geometry geometries[] = {{63, 254}, {63, 15}, {17, 3}};
  const Case cases[] = {
      {"a create at a later cylinder", false, true, 8, 2, 1, 1, 0, 0, 2, 0},
      {"a move with its size left as it was", true, true, 8, 3, 0, 1, 0, 0, 3, 0},
      {"a move to a later cylinder, size given", true, true, 8, 2, 1, 1, 0, 0, 2, 0},
      {"a logical create holds its table track too", false, false, 8, 2, 1, 1, -1, 0, 2, 0},
      {"a region holding exactly the minimum", false, true, 3, 0, 0, 1, -1, 0, 0, 1},
      {"a region a track short of the minimum", false, true, 3, 0, 0, 1, 0, kDaSizeLimits, 0, 0},
  };
  for (const Geometry& g : geometries) {
    const uint32_t track = g.sectors;
    const uint32_t cylinder = track * (g.highest_head + 1u);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << int(g.highest_head) + 1 << " heads");
      da_command(15, 0);
      const std::string script = c.edit_first_partition
                                     ? "label: dos\nstart=" + std::to_string(cylinder) +
                                           ", size=" + std::to_string(cylinder) + ", type=83\n"
                                     : "label: dos\n";
      stddisk* disk =
          AddDiskWithGeometry(script, c.disk_halves * cylinder / 2, g.sectors, g.highest_head);
      ASSERT_TRUE(disk);
      sizes.min = uint32_t(c.min_cylinders * int(cylinder) + c.min_tracks * int(track));
      if (c.edit_first_partition) {
        da_command(51, Partitions(disk)[0]->get_handle());
      } else {
        Create(disk);
        da_command(91, c.primary);
      }
      if (c.size_cylinders) da_command(93, c.size_cylinders * cylinder);
      da_command(76, c.start_cylinder * cylinder);
      EXPECT_EQ(da_engine.last_error, c.error);
      if (c.error || da_engine.last_error) continue;
      placed_slot got = Results();
      EXPECT_EQ(got.start, c.slot_cylinders * cylinder + c.slot_tracks * track);
      EXPECT_EQ(got.start + got.size, (c.slot_cylinders + 1) * cylinder);
      EXPECT_GE(uint64_t(got.size) - (c.primary ? 0 : track), sizes.min);
    }
  }
}

TEST_F(PendingTest, PlacementFailures) {
  // Free: cylinder 0 after its table sector, where only a primary partition fits.
  stddisk* disk = AddBigDisk("label: dos\n" + Cylinders(1, 3) + Cylinders(4, 1), 5);
  ASSERT_TRUE(disk);
  Create(disk);
  EXPECT_EQ(da_engine.last_error, kDaKindNotPossible);  // a logical partition by default
  EXPECT_EQ(Query(207), 0);
  EXPECT_EQ(da_engine.last_error, kDaNotComputed);

  // A file system larger than its region: the slot is not let past the region's end.
  sizes.min = 2 * kCylinder;
  da_command(91, 1);
  EXPECT_EQ(da_engine.last_error, kDaSizeLimits);
  EXPECT_EQ(Query(216), 0);
  EXPECT_EQ(da_engine.last_error, kDaNotComputed);
  EXPECT_EQ(Query(207), kTrack);  // the region was chosen
  EXPECT_EQ(Query(232), 1);       // one kind only

  // Limits that cannot be computed.
  sizes = calculation{};
  sizes.fail = true;
  da_command(93, 0);
  EXPECT_EQ(da_engine.last_error, kDaSizeLimits);

  // No free region at the requested place; a file system that fits its region.
  sizes = calculation{};
  sizes.min = kCylinder / 2;
  da_command(76, 2 * kCylinder);
  EXPECT_EQ(da_engine.last_error, kDaNoFreeRegion);
  da_command(76, 0);
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(Query(216), kTrack);
  EXPECT_EQ(Query(217), kCylinder - kTrack);
}

// The refresh alone decides which kinds a free region takes: on an empty disk, and beside
// primaries whose table has empty entries, a logical partition as well as a primary one.
TEST_F(PendingTest, TheRefreshLetsAnEmptyDiskTakeALogicalPartition) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"empty", "label: dos\n"},
      {"two primaries", kTwoPartitions},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    da_command(15, 0);
    stddisk* disk = AddDisk(c.script, 20 * kCylinder);
    ASSERT_TRUE(disk);
    set_geometry(*disk, 63, 254);
    refresh_computer(computer_);
    EXPECT_TRUE(disk->get_align_check());
    EXPECT_EQ(disk->get_option_byte3(), 1);
    Create(disk);
    EXPECT_EQ(da_engine.last_error, 0) << "a logical partition by default";
    EXPECT_EQ(Query(232), 0) << "either kind";
    da_command(91, 1);
    EXPECT_EQ(da_engine.last_error, 0) << "a primary partition";
  }
}

// A fixed place keeps its start and size; the file system must fill it to within a cylinder.
TEST_F(PendingTest, FixedPlaceAcceptsLessThanACylinderOfSlack) {
  stddisk* disk = AddBigDisk("label: dos\n" + kFirstCylinder + Cylinders(1, 3), 5);
  ASSERT_TRUE(disk);
  holder* place = Partitions(disk)[1];
  struct Case {
    uint32_t shortfall;
    bool keep_size;
    int error;
  };
  const Case cases[] = {{16064, false, 0}, {16065, false, kDaSizeLimits}, {16065, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shortfall << " " << c.keep_size);
    da_command(15, 0);
    Create(disk);
    sizes.shortfall = c.shortfall;
    da_pending.volume_extent = place;
    da_command(77, c.keep_size);
    EXPECT_EQ(da_engine.last_error, c.error);
    EXPECT_EQ(da_pending.result_start, place->start);
    EXPECT_EQ(da_pending.result_size, place->size);
  }
}

// With the real processors: a new FAT16 partition on an empty 255x63 disk fills whole cylinders
// and its file system fits its place.
TEST_F(PendingTest, RealProcessorsPlaceANewFat16Partition) {
  RegisterFSProcessors();
  saved_api_ = partition_api();
  stddisk* disk = AddBigDisk("label: dos\n", 20);
  ASSERT_TRUE(disk);
  Create(disk);
  da_command(91, 1);
  da_command(93, 10 * kCylinder);
  ASSERT_EQ(da_engine.last_error, 0);
  placed_slot got = Results();
  EXPECT_EQ(got.region_start, kTrack);
  EXPECT_EQ(got.start, kTrack);
  EXPECT_EQ(got.start + got.size, 11 * kCylinder);  // the end rounded up to a cylinder end
  EXPECT_LE(got.min, got.size);
  EXPECT_LE(got.size, got.max);
  const resizer::PartitionParameters& target = da_pending.target_parameters;
  EXPECT_EQ(target.fsType, 8u);
  EXPECT_EQ(target.startSector, kTrack);
  EXPECT_EQ(target.regionSectors, got.size);
  EXPECT_GT(target.fsSectors, got.size - kCylinder);
  EXPECT_LE(target.fsSectors, got.size);
}

// Recovery: a partition placed exactly where a lost file system starts, taking what is found
// there; logical whenever a logical partition is possible.
TEST_F(PendingTest, RecoveryPlacesThePartitionAtTheFileSystemFound) {
  if (!vtest::HaveTool("mkfs.fat")) GTEST_SKIP() << "needs mkfs.fat";
  RegisterFSProcessors();
  // 16000 sectors: the file system ends inside the cylinder it starts in.
  const uint32_t lost = 2 * kCylinder + kTrack;
  auto lose_fat16 = [this](uint32_t at) {
    const std::string image =
        dir_.path() + "/disk" + std::to_string(computer_->disk_count() - 1) + ".img";
    vtest::CheckerResult made = vtest::RunChecker(
        {"mkfs.fat", "-F", "16", "-s", "1", "--offset=" + std::to_string(at), image, "8000"});
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
  };
  // The request is made in the preview; the journal may be on for the recovery itself.
  auto recover = [](stddisk* disk, uint32_t start, uint32_t size, bool journal_on = false) {
    da_command(15, 0);
    Create(disk);
    da_command(76, start);
    da_command(93, size);
    if (journal_on) da_command(142, 0);
    da_command(94, 1);
  };

  stddisk* disk = AddBigDisk("label: dos\n", 5);
  ASSERT_TRUE(disk);
  lose_fat16(lost);
  struct Refused {
    uint32_t start, size;
  };
  for (const Refused& c : {Refused{0, 0}, Refused{lost, 5 * kCylinder}}) {
    recover(disk, c.start, c.size);
    EXPECT_EQ(da_engine.last_error, kDaNoFreeRegion) << c.start << " " << c.size;
  }

  recover(disk, lost, 0);
  ASSERT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(Query(216), 2 * kCylinder);  // the slot starts with its table track
  EXPECT_EQ(Query(217), kCylinder);      // the file system's end rounded to the cylinder's
  EXPECT_EQ(Query(164), 8);
  EXPECT_EQ(Query(91), 0);
  EXPECT_EQ(Query(223), 1);
  EXPECT_NE(da_pending.type_byte, 0);

  // A disk that allows no logical partition gets a primary one at the file system's start.
  disk->set_align_check(false);
  recover(disk, lost, 0);
  ASSERT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(Query(91), 1);
  EXPECT_EQ(Query(216), lost);
  EXPECT_EQ(Query(217), 3 * kCylinder - lost);
  AllowBothKinds(disk);

  // With the journal on, the partition is made at once and becomes the current one.
  recover(disk, lost, 0, true);
  ASSERT_EQ(da_engine.last_error, 0);
  EXPECT_FALSE(has_pending_operation());
  holder* made = da_engine.current_partition;
  ASSERT_TRUE(made);
  EXPECT_EQ(made->start, lost);
  EXPECT_EQ(made->start + made->size, 3 * kCylinder);
  EXPECT_FALSE(made->is_primary());
  da_command(142, 1);

  // A file system reaching past its free region into the partition after it is not recovered.
  fs_services finds_fat16 = partition_api();
  finds_fat16.get_parameters = finds_fat16.scan_parameters = [](PartitionParameters& found) {
    found.fsType = 8;
    found.fsSectors = 16000;
    found.blockSectors = 1;
    return ErrorText(nullptr);
  };
  install_partition_api(finds_fat16);
  stddisk* crowded = AddBigDisk("label: dos\n" + Cylinders(3, 2), 5);
  ASSERT_TRUE(crowded);
  recover(crowded, 2 * kCylinder + 200 * kTrack, 0);
  EXPECT_EQ(da_engine.last_error, kDaNoFreeRegion);
  EXPECT_EQ(Query(223), 0);
}

// What the stand-in calculations of a merge were given.
struct merge_log {
  bool conversion_fails = false;
  int conversions = 0;
  uint32_t converted_from = 0;  // the block size of the volume converted
  FormatParameters conversion{};
  int merges = 0;
  PartitionParameters first{}, second{};
} merging;

// Marks the parameters a conversion computed.
constexpr uint32_t kConverted = 0xC0DE;

ErrorText convert(PartitionParameters& target, PartitionParameters& source,
                  FormatParameters& format) {
  ++merging.conversions;
  merging.converted_from = source.blockSectors;
  merging.conversion = format;
  if (merging.conversion_fails) return kFailure;
  target.blockSectors = format.blockSectorsWanted;
  target.fsWordA = kConverted;
  return nullptr;
}

ErrorText merge(PartitionParameters& target, PartitionParameters& first,
                PartitionParameters& second, FormatParameters& format) {
  ++merging.merges;
  merging.first = first;
  merging.second = second;
  return calculate(target, 6, format);
}

// An NTFS volume merged into another of other block size: the one with the larger blocks is
// converted to the smaller size on paper first and takes its place in the merge.
TEST_F(PendingTest, AnNtfsMergeConvertsTheVolumeWithTheLargerBlocksFirst) {
  UseProcessorBlocks();
  fs_services fake = partition_api();
  fake.calculate_copy = convert;
  fake.calculate_merge = merge;
  install_partition_api(fake);
  struct Case {
    const char* name;
    uint32_t edited_blocks, merged_blocks;
    bool conversion_fails;
    int conversions;  // 0: none; else the block size converted from
    bool first_converted, second_converted;
    int error;
  };
  const Case cases[] = {
      {"the edited volume has the larger blocks", 8, 2, false, 8, true, false, 0},
      {"the merged volume has the larger blocks", 2, 8, false, 8, false, true, 0},
      {"equal blocks are merged as they are", 8, 8, false, 0, false, false, 0},
      {"a conversion that fails leaves the limits unknown", 8, 2, true, 8, false, false,
       kDaSizeLimits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    da_command(15, 0);
    stddisk* disk = AddBigDisk(kTwoPartitions, 8);
    ASSERT_TRUE(disk);
    holder* edited = Partitions(disk)[0];
    holder* merged = Partitions(disk)[1];
    for (auto [node, blocks] : {std::pair{edited, c.edited_blocks}, {merged, c.merged_blocks}}) {
      auto* fs = new virt_fs;
      node->set_user_data(fs);
      Processor::StoreLe<uint32_t>(fs->params.data() + kBlockFsType, 6);
      Processor::StoreLe<uint32_t>(fs->params.data() + kBlockBlockSectors, blocks);
    }
    // The edited volume's file system is kept: it has a record.
    fs_record record;
    record.set_word(kBlockFsType, 6);
    node_fs(edited)->record = &record;
    da_command(51, edited->get_handle());
    da_command(8, 0);
    ASSERT_EQ(da_engine.last_error, 0);

    merging = merge_log{};
    merging.conversion_fails = c.conversion_fails;
    da_engine.replay_mode = 1;
    da_command(85, merged->get_handle());
    da_engine.replay_mode = 0;
    EXPECT_EQ(da_engine.last_error, c.error);
    if (c.conversions) {
      EXPECT_GT(merging.conversions, 0);
      EXPECT_EQ(merging.converted_from, uint32_t(c.conversions));
      EXPECT_EQ(merging.conversion.fsType, 6u);
      EXPECT_EQ(merging.conversion.blockSectorsWanted, std::min(c.edited_blocks, c.merged_blocks));
      EXPECT_EQ(merging.conversion.minimalSize, 1u);
    } else {
      EXPECT_EQ(merging.conversions, 0);
    }
    if (c.error) {
      EXPECT_EQ(merging.merges, 0);
    } else {
      ASSERT_GT(merging.merges, 0);
      EXPECT_EQ(merging.first.fsWordA == kConverted, c.first_converted);
      EXPECT_EQ(merging.second.fsWordA == kConverted, c.second_converted);
      // Both take part at the smaller block size, the edited volume first.
      EXPECT_EQ(merging.first.blockSectors, std::min(c.edited_blocks, c.merged_blocks));
      EXPECT_EQ(merging.second.blockSectors, std::min(c.edited_blocks, c.merged_blocks));
    }
    // The operation list shows the converted volume as the conversion leaves it.
    holder* converted = c.first_converted ? edited : c.second_converted ? merged : nullptr;
    if (converted) {
      auto* snapshot = dynamic_cast<partition_copy*>(da_pending.undo_extra);
      ASSERT_TRUE(snapshot);
      EXPECT_EQ(snapshot->get_handle(), converted->get_handle());
      EXPECT_EQ(block_word(snapshot->parameters.data(), kBlockBlockSectors), 2u);
    }
    da_command(15, 0);
    node_fs(edited)->record = nullptr;
  }
}

// With the journal on, an edit places the changed partition in the model; the partition then
// shows the file system computed for it.
TEST_F(PendingTest, ThePlacedPendingPartitionShowsItsComputedFileSystem) {
  UseProcessorBlocks();
  stddisk* disk = AddBigDisk("label: dos\n" + Cylinders(1, 2), 8);
  ASSERT_TRUE(disk);
  sizes.shortfall = 100;
  da_command(142, 0);
  da_command(51, Partitions(disk)[0]->get_handle());
  da_command(8, 0);
  da_command(93, 4 * kCylinder);
  ASSERT_EQ(da_engine.last_error, 0);
  holder* placed = da_pending.pending_holder;
  ASSERT_TRUE(placed);
  EXPECT_EQ(da_engine.current_partition, placed);
  EXPECT_EQ(placed->start, kCylinder);
  EXPECT_EQ(placed->size, 4 * kCylinder);
  EXPECT_EQ(Query(222), 1);
  EXPECT_EQ(Query(214), 4 * kCylinder - 100);  // fsSectors of the computed file system
  da_command(15, 0);
  da_command(142, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
