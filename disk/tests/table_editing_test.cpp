// Editing partition tables through the model on a computer, read back by sfdisk and parted; and
// the tree edits that stay in the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/disk_lookup.h"
#include "disk/disk_trees.h"
#include "disk/holder.h"
#include "disk/partition_copy.h"
#include "disk/partition_types.h"
#include "disk/partition_walker.h"
#include "disk/plain_disk.h"
#include "disk/table_editing.h"
#include "disk/tests/disk_fixture.h"
#include "disk/view_list.h"
#include "disk/vol_handler.h"
#include "files/file_object.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::listed;

// A registered computer with one image disk whose tree is loaded.
struct ImageComputer {
  explicit ImageComputer(const std::string& image) : path(image) {
    computer.register_computer();
    disk = dtest::OpenDisk(path).release();
    computer.append_disk(disk);
    refresh_computer(&computer);
  }

  holder* partition_at(uint32_t start) {
    for (holder* node = disk->partitions.first; node; node = node->next) {
      if (node->is_partition() && node->start == start) return node;
    }
    return nullptr;
  }

  std::string path;
  da_computer computer;
  vtest::FileDisk* disk = nullptr;
};

std::vector<std::pair<uint32_t, uint32_t>> regions(const std::vector<listed>& partitions) {
  std::vector<std::pair<uint32_t, uint32_t>> result;
  for (const listed& each : partitions) result.push_back({each.start, each.size});
  std::sort(result.begin(), result.end());
  return result;
}

// What sfdisk and parted read is what the model shows.
void expect_tools_agree(ImageComputer& machine) {
  std::vector<listed> model = dtest::ModelPartitions(*machine.disk);
  std::vector<listed> sfdisk = dtest::SfdiskPartitions(machine.path);
  EXPECT_EQ(regions(model), regions(sfdisk));
  if (vtest::HaveTool("parted")) {
    EXPECT_EQ(regions(model), regions(dtest::PartedPartitions(machine.path)));
  }
}

uint8_t record_sum(const std::vector<uint8_t>& sector) {
  return std::accumulate(sector.begin() + 426, sector.begin() + 440, uint8_t(0));
}

std::string sfdisk_dump(const std::string& path) {
  return vtest::RunChecker({"sfdisk", "-d", path}).out;
}

TEST(TableEditing, EditsReachTheDiskAsTheToolsReadThem) {
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is not installed";
  vtest::TempDir dir;
  ImageComputer machine(dtest::MakeImage(dir, "edit.img", 65536,
                                         "label: dos\n"
                                         "start=2048, size=4096, type=6\n"
                                         "start=20000, size=6144, type=5\n"
                                         "start=22048, size=4096, type=83\n"));
  stddisk* disk = machine.disk;

  // A logical partition before the first EBR: a new EBR at 9937 takes the MBR's link.
  partition_holder* logical =
      create_partition(10000, 63, 4000, false, disk, 0x83, nullptr, true, -1);
  ASSERT_NE(logical, nullptr);
  table_holder* root = disk->get_partition_root();
  ASSERT_NE(root->entries[1].child, nullptr);
  EXPECT_EQ(root->entries[1].child->start, 9937u);
  auto* new_ebr = static_cast<table_holder*>(root->entries[1].child);
  ASSERT_NE(new_ebr->entries[1].child, nullptr);
  EXPECT_EQ(new_ebr->entries[1].child->start, 20000u) << "the old first EBR moves to entry 1";
  EXPECT_EQ(new_ebr->entries[0].child, logical);
  EXPECT_EQ(logical->get_handle() % 2, 0) << "a made partition has an even handle";
  expect_tools_agree(machine);
  std::vector<uint8_t> ebr = machine.disk->Peek(9937);
  EXPECT_EQ(record_sum(ebr), 0);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(ebr.data() + 438), 14);
  EXPECT_EQ(std::vector<uint8_t>(ebr.begin(), ebr.begin() + 426), std::vector<uint8_t>(426, 0));

  // Remove the logical partition of the old first EBR: the empty EBR leaves the chain.
  machine.partition_at(22048)->remove_partition(true, false, nullptr, false);
  EXPECT_EQ(new_ebr->entries[1].type, 0);
  expect_tools_agree(machine);
  EXPECT_EQ(dtest::SfdiskPartitions(machine.path).size(), 3u);

  // A primary, activated, retyped, hidden and moved.
  partition_holder* primary =
      create_partition(40000, 40000, 2048, true, disk, 0x83, nullptr, true, -1);
  ASSERT_NE(primary, nullptr);
  primary->set_active(true);
  std::vector<uint8_t> mbr = machine.disk->Peek(0);
  EXPECT_EQ(mbr[446 + 16 * primary->index], 0x80);
  EXPECT_EQ(mbr[446], 0x00) << "only one active entry";
  set_entry_type(primary, 0x0B, true);
  set_entry_hide_state(machine.partition_at(2048), 1, true);
  move_entry(primary, 3, true);
  EXPECT_EQ(primary->index, 3);
  mbr = machine.disk->Peek(0);
  EXPECT_EQ(mbr[446 + 4], 0x16) << "hidden by the type bit";
  EXPECT_EQ(mbr[446 + 48 + 4], 0x0B);
  EXPECT_EQ(mbr[446 + 48], 0x80);
  EXPECT_EQ(root->entries[0].type, 0x06) << "the model keeps the type unhidden";
  expect_tools_agree(machine);
  std::string dump = sfdisk_dump(machine.path);
  EXPECT_NE(dump.find("edit.img4 : start=       40000, size=        2048, type=b, bootable"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("type=16"), std::string::npos) << dump;
}

TEST(TableEditing, ABlankImageGetsTheBootProgramOnItsFirstWrite) {
  auto disk = vtest::FileDisk::InMemory(40000);
  da_computer computer;
  disk->has_table = 1;
  vtest::FileDisk* raw = disk.get();
  computer.append_disk(disk.release());
  refresh_computer(&computer);
  table_holder* root = raw->get_partition_root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->state_flags & kHolderNoSignature, uint32_t(kHolderNoSignature));
  root->accept_table();
  ASSERT_NE(create_partition(2048, 2048, 32768, true, raw, 0x06, nullptr, true, -1), nullptr);
  std::vector<uint8_t> mbr = raw->Peek(0);
  EXPECT_TRUE(std::equal(kStandardMbrCode, kStandardMbrCode + kMbrCodeBytes, mbr.begin()));
  EXPECT_EQ(mbr[446], 0x80);
  EXPECT_EQ(mbr[510], 0x55);
  EXPECT_EQ(mbr[511], 0xAA);
  const std::string program(reinterpret_cast<const char*>(kStandardMbrCode), kMbrCodeBytes);
  EXPECT_NE(program.find("MBR Error "), std::string::npos);
  EXPECT_NE(program.find("ress any key to boot from floppy..."), std::string::npos);
}

TEST(TableEditing, NoExtendedOrEmptyEntryIsMadeActive) {
  auto disk = vtest::FileDisk::InMemory(16384);
  da_computer computer;
  disk->has_table = 1;
  vtest::FileDisk* raw = disk.get();
  computer.append_disk(disk.release());
  refresh_computer(&computer);
  raw->get_partition_root()->accept_table();
  ASSERT_NE(create_partition(4096, 63, 8192, false, raw, 0x06, nullptr, true, -1), nullptr);
  std::vector<uint8_t> mbr = raw->Peek(0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mbr[446 + 16 * i], 0) << "entry " << i;
  EXPECT_EQ(mbr[446 + 16 + 4], 0x05);
}

class ModelOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_ = vtest::FileDisk::InMemory(16384);
    auto* root = new table_holder(disk_.get(), 0, 0, nullptr);
    root->mark_table_read();
    disk_->set_partition_root(root);
    root_ = root;
  }
  holder* primary(uint32_t start) {
    return create_partition(start, start, 1000, true, disk_.get(), 0x06, nullptr, false, -1);
  }
  std::unique_ptr<vtest::FileDisk> disk_;
  table_holder* root_ = nullptr;
};

TEST_F(ModelOnly, CreateFailsWithoutAFreeEntry) {
  for (uint32_t start : {100u, 2000u, 4000u, 6000u}) ASSERT_NE(primary(start), nullptr);
  EXPECT_EQ(primary(8000), nullptr);
  dtest::Walk(*disk_);
  EXPECT_EQ(create_partition(9000, 63, 500, false, disk_.get(), 0x83, nullptr, false, -1), nullptr);
  int used = 0;
  for (const table_entry& entry : root_->entries) used += !entry.empty();
  EXPECT_EQ(used, 4);
  for (const table_entry& entry : root_->entries) EXPECT_FALSE(is_extended_type(entry.type));
}

TEST_F(ModelOnly, MakeRoomShiftsTowardsTheFreeEntry) {
  holder* nodes[3] = {primary(100), primary(2000), primary(4000)};
  make_room(root_, 1);
  EXPECT_TRUE(root_->entries[1].empty());
  EXPECT_EQ(root_->entries[2].child, nodes[1]);
  EXPECT_EQ(root_->entries[3].child, nodes[2]);
  EXPECT_EQ(nodes[1]->index, 2);
  EXPECT_EQ(nodes[2]->index, 3);
  EXPECT_EQ(root_->entries[0].child, nodes[0]);
}

TEST_F(ModelOnly, SetActiveOnALogicalDoesNothing) {
  holder* first = primary(100);
  dtest::Walk(*disk_);
  holder* logical = create_partition(5000, 63, 1000, false, disk_.get(), 0x83, nullptr, false, -1);
  ASSERT_NE(logical, nullptr);
  logical->set_active(false);
  for (const table_entry& entry : logical->parent->entries) EXPECT_EQ(entry.boot_flag, 0);
  first->set_active(false);
  EXPECT_TRUE(first->is_active());
}

TEST_F(ModelOnly, HidingEveryPartitionOfAnEbrMarksTheTable) {
  primary(100);
  dtest::Walk(*disk_);
  holder* a = create_partition(5000, 63, 1000, false, disk_.get(), 0x83, nullptr, false, -1);
  dtest::Walk(*disk_);
  holder* b = create_partition(8000, 63, 1000, false, disk_.get(), 0x83, nullptr, false, -1);
  ASSERT_TRUE(a && b);
  table_holder* ebr_b = b->parent;
  b->set_hidden(true);
  EXPECT_EQ(b->hidden_mark, 2u);
  EXPECT_EQ(ebr_b->hidden_mark, 1u) << "the EBR holds only hidden contents";
  EXPECT_EQ(a->parent->hidden_mark, 0u) << "that EBR still shows a partition";
  a->set_hidden(true);
  EXPECT_EQ(a->parent->hidden_mark, 1u);
  b->set_hidden(false);
  EXPECT_EQ(ebr_b->hidden_mark, 0u);
  EXPECT_EQ(a->parent->hidden_mark, 1u) << "rebuilt for the partition still hidden";
}

TEST(Letters, NextLetterEndsAtZOrAtXForSetZero) {
  partition_holder node(nullptr, 0, 1, 0, nullptr, 0);
  uint8_t cursor = 'Z';
  node.next_letter(3, cursor, 1);
  EXPECT_EQ(node.get_os_letter(3), 'Z');
  EXPECT_EQ(cursor, 'Z' + 1);
  cursor = 'Y';
  node.next_letter(0, cursor, 1);
  EXPECT_EQ(node.get_os_letter(0), kNoLetter);
  EXPECT_EQ(cursor, 'Y');
  node.set_letter('E');
  node.set_letter_override('Q');
  EXPECT_EQ(node.get_os_letter(9), 'Q') << "without computer set 9 maps to 8, the override wins";
  EXPECT_EQ(node.get_letter(), 'E');
}

TEST(Handles, ReadOddMadeEvenAndReplayable) {
  int32_t read = next_read_handle();
  EXPECT_EQ(read % 2, 1);
  EXPECT_GE(read, 219);
  EXPECT_EQ(next_read_handle(), read + 2);
  save_handle_counter();
  int32_t made = next_made_handle();
  EXPECT_EQ(made % 2, 0);
  EXPECT_GE(made, 220);
  restore_handle_counter();
  EXPECT_EQ(next_made_handle(), made) << "a replay hands out the same handle";
}

}  // namespace

namespace {

TEST(TreeServices, CommitAndRevertFollowTheRightTree) {
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is not installed";
  vtest::TempDir dir;
  ImageComputer machine(dtest::MakeImage(dir, "trees.img", 65536,
                                         "label: dos\n"
                                         "start=2048, size=4096, type=6\n"));
  stddisk* disk = machine.disk;
  make_saved_copy(*disk);
  EXPECT_TRUE(trees_equal(*disk));

  // An edit in the model only, then undone.
  ASSERT_NE(create_partition(8192, 8192, 2048, true, disk, 0x83, nullptr, false, -1), nullptr);
  EXPECT_FALSE(trees_equal(*disk));
  revert_all();
  EXPECT_TRUE(trees_equal(*disk));
  EXPECT_EQ(machine.partition_at(8192), nullptr);
  EXPECT_NE(machine.partition_at(2048), nullptr) << "the partition list follows the new tree";

  // An edit written to the disk, then taken as the saved state.
  holder* made = create_partition(8192, 8192, 2048, true, disk, 0x83, nullptr, true, -1);
  ASSERT_NE(made, nullptr);
  const int32_t handle = made->get_handle();
  commit_all();
  EXPECT_TRUE(trees_equal(*disk));
  EXPECT_EQ(saved_holder_by_handle(handle)->start, 8192u);
  EXPECT_EQ(da_holder_by_handle(handle), machine.partition_at(8192));
  EXPECT_EQ(dtest::SfdiskPartitions(machine.path).size(), 2u);
}

TEST(TreeServices, ViewListSortsEachDiskByTheOptions) {
  auto owned = vtest::FileDisk::InMemory(20000);
  vtest::FileDisk* disk = owned.get();
  disk->has_table = 1;
  da_computer computer;
  computer.register_computer();
  computer.append_disk(owned.release());
  refresh_computer(&computer);
  disk->get_partition_root()->accept_table();
  holder* big = create_partition(8000, 8000, 9000, true, disk, 0x83, nullptr, true, -1);
  holder* small = create_partition(2048, 2048, 1000, true, disk, 0x06, nullptr, true, -1);
  ASSERT_TRUE(big && small);
  big->set_letter('D');
  small->set_letter('E');
  computer.options |= kComputerLettersToSet8;  // the sets above 7 read the current letter

  auto order = [](const view_options& options) {
    std::vector<holder*> nodes;
    view_result result = view_list(options);
    for (holder* node = result.first; node; node = node->view_link) nodes.push_back(node);
    EXPECT_EQ(nodes.size(), result.count);
    return nodes;
  };
  view_options options;
  options.exclude_free = true;
  EXPECT_EQ(order(options), (std::vector<holder*>{small, big})) << "by start; the MBR is left out";
  options.descending = true;
  EXPECT_EQ(order(options), (std::vector<holder*>{big, small}));
  options.descending = false;
  options.sort_mode = 1;
  EXPECT_EQ(order(options), (std::vector<holder*>{big, small})) << "by current letter";
  options.include_tables = true;
  options.sort_mode = 4;
  EXPECT_EQ(order(options).front(), disk->get_partition_root()) << "by size";
  options.sort_mode = 9;
  EXPECT_EQ(view_list(options).first, nullptr);
  EXPECT_EQ(view_list(options).count, 3u);
}

TEST(TreeServices, RemovalRecordKeepsTheVolumeAndCopiesKeepTheIdentity) {
  auto disk = vtest::FileDisk::InMemory(4096);
  auto* root = new table_holder(disk.get(), 0, 0, nullptr);
  root->mark_table_read();
  disk->set_partition_root(root);
  auto* volume = new vol_handler;
  create_options options;
  options.handle = 500;
  options.letter = 'F';
  options.volume = volume;
  partition_holder* partition =
      create_partition(2048, 2048, 1000, true, disk.get(), 0x06, &options, false, -1);
  ASSERT_NE(partition, nullptr);
  EXPECT_EQ(options.volume, nullptr) << "the volume was taken out of the options";
  EXPECT_EQ(partition->get_handle(), 500);
  EXPECT_EQ(partition->volume, volume);
  EXPECT_EQ(volume->owner_handle, 500);
  partition->set_active(false);

  partition_copy copy(partition, nullptr);
  EXPECT_EQ(copy.get_handle(), 500);
  EXPECT_EQ(copy.get_letter(), 'F');
  EXPECT_TRUE(copy.active);
  EXPECT_TRUE(copy.source_is_table_node);
  EXPECT_EQ(copy.parameters[0], 0);

  removal_record record;
  partition->remove_partition(false, false, &record, false);
  EXPECT_TRUE(root->entries[0].empty());
  EXPECT_EQ(record.handle, 500);
  EXPECT_EQ(record.volume, volume);
  EXPECT_EQ(volume->references, 1);
  release_volume(record.volume);
}

}  // namespace

namespace {

// A file object that says which partition holds it, or fails the request.
class PlacedFile : public file_object {
 public:
  explicit PlacedFile(uint32_t handle, bool fails = false) : handle_(handle), fails_(fails) {}
  void control(control_request* request) override {
    if (fails_ || request->code != files::kGsyp) {
      last_error = fe_not_supported;
      return;
    }
    static_cast<gsyp_request*>(request)->partition_identity = handle_;
  }

 private:
  uint32_t handle_;
  bool fails_;
};

TEST(Lookups, ThePartitionThatHoldsAnObject) {
  auto owned = vtest::FileDisk::InMemory(4096);
  vtest::FileDisk* disk = owned.get();
  da_computer computer;
  computer.register_computer();
  computer.append_disk(owned.release());
  auto* root = new table_holder(disk, 0, 0, nullptr);
  root->mark_table_read();
  disk->set_partition_root(root);
  holder* partition = create_partition(2048, 2048, 1000, true, disk, 0x06, nullptr, false, -1);
  PlacedFile placed(uint32_t(partition->get_handle()));
  EXPECT_EQ(find_by_loader_request(&computer, &placed), partition);
  PlacedFile failing(uint32_t(partition->get_handle()), true);
  EXPECT_EQ(find_by_loader_request(&computer, &failing), nullptr);
  PlacedFile elsewhere(0);
  EXPECT_EQ(find_by_loader_request(&computer, &elsewhere), nullptr) << "no volume has number 0";
  EXPECT_EQ(FindPartitionHolder(partition), partition);
  EXPECT_EQ(FindPartitionHolder(nullptr), nullptr);
  EXPECT_EQ(partition_by_handle(partition->get_handle()), partition);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
