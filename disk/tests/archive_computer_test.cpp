// An archive opened as a computer, over a scripted reader whose items the tests lay out: how the
// disks and partitions are built and ordered, what they answer, and the verification command.
// The real reader over archives of the real builder is tested in archive_restore_test.cpp.

#include "disk/archive_computer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "disk/archive_verify.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/da_query.h"
#include "disk/engine_hooks.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_operation.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/engine_fixture.h"
#include "fsproc/generic/processor_groups.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

const char kReadFailure[] = "\003Read error";

struct ScriptedItem {
  uint32_t kind = 0;
  // Partition items.
  uint32_t start = 0;
  uint32_t size = 0;
  partition_info record{};
  // Disk items.
  archive_disk_record disk;
  std::string image;  // the disk stream's image; none: no stream
  bool fails = false;
};

ScriptedItem Item(uint32_t kind) {
  ScriptedItem item;
  item.kind = kind;
  return item;
}

ScriptedItem Set() { return Item(kArchiveBackupSet); }

ScriptedItem Disk(uint32_t number, uint32_t spt = 32, uint32_t heads = 8) {
  ScriptedItem item = Item(kArchiveDisk);
  item.disk.index = number;
  item.disk.last_sector = 8191;
  item.disk.sectors_per_track = uint8_t(spt);
  item.disk.highest_head = uint8_t(heads - 1);
  item.disk.cylinders = 8192 / (spt * heads);
  item.disk.sector_size = 512;
  item.disk.stored_sectors = 4096;
  std::strcpy(item.disk.model.data(), "  ARCHIVED\t DISK ");
  return item;
}

// A partition item of type 6 with the letters C.. for the eight sets and the current letter.
ScriptedItem Partition(uint32_t start, uint32_t size, uint8_t current = 'E') {
  ScriptedItem item = Item(kArchivePartition);
  item.start = start;
  item.size = size;
  item.record[kInfoPrimary] = 1;
  item.record[kInfoType] = 6;
  for (int set = 0; set < 8; ++set) item.record[kInfoLetters + size_t(set)] = uint8_t('C' + set);
  item.record[kInfoLetters + 8] = current;
  Processor::StoreLe<uint32_t>(&item.record[kInfoExtraValues], 3);
  return item;
}

class ScriptedArchive : public archive_reader {
 public:
  explicit ScriptedArchive(std::vector<ScriptedItem> items) : items_(std::move(items)) {}
  ~ScriptedArchive() override {
    if (deleted) *deleted = true;
  }

  uint32_t GetItemCount() override { return uint32_t(items_.size()); }
  uint32_t GetItemKind(uint32_t index) override { return items_.at(index).kind; }
  resizer::ErrorText GetPartitionItem(uint32_t index, resizer::PartitionParameters& block,
                                      partition_info& record) override {
    const ScriptedItem& item = items_.at(index);
    if (item.fails) return kReadFailure;
    block.startSector = item.start;
    block.regionSectors = item.size;
    block.fsType = 8;
    record = item.record;
    return nullptr;
  }
  resizer::ErrorText GetDiskItem(uint32_t index, archive_disk_record& disk) override {
    if (items_.at(index).fails) return kReadFailure;
    disk = items_.at(index).disk;
    return nullptr;
  }
  resizer::ErrorText LoadPartitionItem(uint32_t index,
                                       resizer::PartitionParameters& block) override {
    loaded_items.push_back(index);
    block.startSector = items_.at(index).start;
    block.regionSectors = items_.at(index).size;
    block.fsType = 9;
    block.loaded = 1;
    return nullptr;
  }
  std::unique_ptr<simpledisk> OpenDiskStream(uint32_t index) override {
    const std::string& image = items_.at(index).image;
    if (image.empty()) return nullptr;
    return vtest::FileDisk::OpenImage(image);
  }
  resizer::ErrorText RestoreDisk(uint32_t, simpledisk*, const resizer::CancelFlag*,
                                 resizer::ProgressCallback) override {
    return nullptr;
  }
  resizer::ErrorText RestorePartition(uint32_t index, resizer::PartitionParameters&,
                                      resizer::FormatParameters&) override {
    restored_items.push_back(index);
    return restore_message;
  }
  resizer::ErrorText VerifyArchive(const resizer::CancelFlag*, resizer::ProgressCallback) override {
    ++verifications;
    return verify_message;
  }
  uint64_t GetArchiveSize() override { return 3'000'000; }
  const char* GetBackupSetText(uint32_t index) override {
    return items_.at(index).kind == kArchiveBackupSet ? "newest" : nullptr;
  }
  uint32_t GetBackupSetTime(uint32_t index) override { return 1000 + index; }

  resizer::ErrorText verify_message = nullptr;
  resizer::ErrorText restore_message = nullptr;
  int verifications = 0;
  bool* deleted = nullptr;
  std::vector<uint32_t> restored_items;
  std::vector<uint32_t> loaded_items;

 private:
  std::vector<ScriptedItem> items_;
};

class ArchiveComputerTest : public dtest::EngineTest {
 protected:
  // The partition interface keeps the records' parameter blocks.
  void SetUp() override {
    RegisterFSProcessors();
    EngineTest::SetUp();
  }

  // Command 56 over the items; the computer it selected.
  archive_computer* Open(std::vector<ScriptedItem> items) {
    reader_ = new ScriptedArchive(std::move(items));
    da_command(56, reinterpret_cast<intptr_t>(reader_));
    EXPECT_EQ(da_query(116), 0);
    return as_archive_computer(da_computer_by_handle(int32_t(da_query(36))));
  }

  static std::vector<archive_disk*> Disks(da_computer* computer) {
    std::vector<archive_disk*> disks;
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
      disks.push_back(static_cast<archive_disk*>(disk));
    return disks;
  }

  ScriptedArchive* reader_ = nullptr;
};

// Disks in set order, by number within a set; the filter starts on the newest set.
TEST_F(ArchiveComputerTest, DisksFollowTheirSetsAndNumbers) {
  archive_computer* computer =
      Open({Set(), Disk(2), Disk(1), Partition(63, 1000), Set(), Disk(3), Disk(1)});
  ASSERT_TRUE(computer);
  EXPECT_EQ(computer->last_backup_set, 4);
  EXPECT_EQ(da_query(34), 4);
  EXPECT_EQ(da_query(6), 1);
  struct Expected {
    uint32_t set, item, number;
  };
  const Expected expected[] = {{0, 2, 1}, {0, 1, 2}, {4, 6, 1}, {4, 5, 3}};
  std::vector<archive_disk*> disks = Disks(computer);
  ASSERT_EQ(disks.size(), std::size(expected));
  for (size_t i = 0; i < disks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(disks[i]->backup_set, expected[i].set);
    EXPECT_EQ(disk_backup_set(disks[i]), expected[i].set);
    EXPECT_EQ(disks[i]->item_index, expected[i].item);
    EXPECT_EQ(disks[i]->get_index(), int32_t(expected[i].number));
    EXPECT_TRUE(disk_has_item(disks[i]));
  }
  // The partition belongs to the disk made just before it.
  ASSERT_TRUE(disks[0]->partitions.first);
  EXPECT_EQ(disks[0]->partitions.first->start, 63u);
  // Queries 150 and 151 read the set the filter names.
  EXPECT_STREQ(reinterpret_cast<const char*>(da_query(150)), "newest");
  EXPECT_EQ(da_query(151), 1004);
}

// An archive without items is still a computer, and command 56 selects it.
TEST_F(ArchiveComputerTest, AnEmptyArchiveIsAComputerWithoutDisks) {
  archive_computer* computer = Open({});
  ASSERT_TRUE(computer);
  EXPECT_EQ(computer->first_disk, nullptr);
  EXPECT_EQ(computer->last_backup_set, -1);
  EXPECT_EQ(da_query(34), -1);
  EXPECT_FALSE(computer->is_real());
  EXPECT_FALSE(computer->allows_write());
}

// A 56 that the frozen engine refuses opens nothing and still deletes the reader it was handed:
// the caller gave it away.
TEST_F(ArchiveComputerTest, ARefusedOpenDeletesItsReader) {
  bool deleted = false;
  auto* reader = new ScriptedArchive({Disk(1)});
  reader->deleted = &deleted;
  da_command(109, 1);
  da_command(56, reinterpret_cast<intptr_t>(reader));
  EXPECT_EQ(da_engine.last_error, kDaFrozen);
  da_command(109, 0);
  EXPECT_TRUE(deleted);
  for (da_computer* computer = da_next_computer(nullptr); computer;
       computer = da_next_computer(computer))
    EXPECT_FALSE(as_archive_computer(computer));
}

// Partition items before any disk item go onto one disk made for them, ordered by start; a later
// set's partition items get a disk of their own set.
TEST_F(ArchiveComputerTest, PartitionsWithoutDiskItemShareAMadeUpDisk) {
  archive_computer* computer =
      Open({Set(), Partition(5000, 100), Partition(63, 1000), Set(), Partition(63, 1000)});
  ASSERT_TRUE(computer);
  std::vector<archive_disk*> disks = Disks(computer);
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_FALSE(disk_has_item(disks[0]));
  EXPECT_EQ(disks[0]->backup_set, 0u);
  EXPECT_EQ(disks[1]->backup_set, 3u);
  std::vector<uint32_t> starts;
  for (holder* node = disks[0]->partitions.first; node; node = node->next)
    starts.push_back(node->start);
  EXPECT_EQ(starts, (std::vector<uint32_t>{63, 5000}));
  EXPECT_EQ(archive_item_index(disks[0]->partitions.first), 2u);
  EXPECT_EQ(disks[1]->partitions.first->start, 63u);
}

// A disk item's parameters become the disk's; one that cannot be read leaves the defaults.
TEST_F(ArchiveComputerTest, DiskTakesTheItemParameters) {
  ScriptedItem broken = Disk(7);
  broken.fails = true;
  ScriptedItem named = Disk(1, 63, 255);
  named.disk.bios_known = 1;
  named.disk.bios_number = 0x81;
  named.disk.computer_word = 3;
  named.disk.name[0] = u'D';
  archive_computer* computer = Open({Set(), named, broken});
  ASSERT_TRUE(computer);
  std::vector<archive_disk*> disks = Disks(computer);
  ASSERT_EQ(disks.size(), 2u);
  archive_disk& disk = *disks[1];
  EXPECT_EQ(disk.sectors_per_track, 63);
  EXPECT_EQ(disk.highest_head, 254);
  EXPECT_EQ(disk.last_sector, 8191u);
  EXPECT_EQ(disk.model_text, "ARCHIVED DISK");
  EXPECT_TRUE(disk.is_physical());
  EXPECT_EQ(disk.bios_number_known, 1);
  EXPECT_EQ(disk.bios_number, 0x81);
  EXPECT_EQ(computer->value_108, 3u);
  ASSERT_TRUE(disk.get_aux_block2());
  EXPECT_EQ(disk.get_aux_block2()[0], 'D');
  archive_disk& defaults = *disks[0];
  EXPECT_EQ(defaults.get_index(), 0);
  EXPECT_EQ(defaults.sector_size, 512u);
  EXPECT_EQ(defaults.sectors_per_track, 63);
  EXPECT_EQ(defaults.highest_head, 15);
  EXPECT_FALSE(defaults.is_physical());
}

// The node answers from its item record; an unset current letter is that of the eighth set.
TEST_F(ArchiveComputerTest, PartitionAnswersFromItsRecord) {
  ScriptedItem unreadable = Partition(5000, 100);
  unreadable.fails = true;
  archive_computer* computer =
      Open({Set(), Disk(1), Partition(63, 1000, 'E'), Partition(2000, 1000, 0x7F), unreadable});
  ASSERT_TRUE(computer);
  std::vector<holder*> nodes;
  for (holder* node = computer->first_disk->partitions.first; node; node = node->next)
    nodes.push_back(node);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0]->start, 0u);  // the unreadable item: start and size 0
  EXPECT_EQ(nodes[0]->size, 0u);
  EXPECT_TRUE(static_cast<archive_holder*>(nodes[0])->read_result);
  EXPECT_EQ(nodes[1]->get_letter(), 'E');
  EXPECT_EQ(nodes[2]->get_letter(), 'J');  // the eighth set's letter
  holder* node = nodes[1];
  EXPECT_EQ(node->get_disk(), nullptr);
  EXPECT_EQ(node->get_type(), 6);
  EXPECT_TRUE(node->is_primary());
  EXPECT_TRUE(node->is_table_node());
  EXPECT_EQ(node->get_extra_value(0), 3u);
  EXPECT_EQ(node->get_os_letter(0), 'C');
  EXPECT_EQ(node->get_volume_name(), nullptr);
  node->set_archive_byte('X');
  EXPECT_EQ(node->get_os_letter(0), 'X');
  EXPECT_TRUE(is_archive_partition(node));
  EXPECT_TRUE(is_archive_fs_item(node));
  // The record stays out of the engine's list; its probe asks the archive for the item.
  virt_fs* fs = node_fs(node);
  ASSERT_TRUE(fs && fs->record);
  EXPECT_FALSE(fs_record_listed(fs->record));
  EXPECT_EQ(fs->record->holder, node);
  bool done = false;
  EXPECT_EQ(fs->probe(false, true, done), nullptr);
  EXPECT_TRUE(done);
  EXPECT_EQ(reader_->loaded_items, (std::vector<uint32_t>{2}));
  EXPECT_TRUE(fs->record->loaded());
  EXPECT_EQ(block_word(fs->params.data(), kBlockFsType), 9u);
  EXPECT_EQ(fs->record->start(), 63u);
}

// The walk over every partition reaches the archive's partitions of the filtered set only.
TEST_F(ArchiveComputerTest, WalksReachThePartitionsOfTheFilteredSet) {
  archive_computer* computer = Open({Set(), Disk(1), Partition(63, 1000), Partition(2000, 100),
                                     Set(), Disk(1), Partition(63, 1000)});
  ASSERT_TRUE(computer);
  for (int filter : {-1, 4}) {
    da_command(36, computer->handle);
    da_command(34, filter);
    da_command(50, 0);
    int count = 0;
    for (da_command(17, 0); da_engine.current_partition && count < 10; da_command(17, 0)) ++count;
    EXPECT_EQ(count, filter == -1 ? 3 : 1) << filter;
  }
}

// Nothing of an archive can be written: a partition placed on its disk is refused with 22.
TEST_F(ArchiveComputerTest, WritesAreRefused) {
  archive_computer* computer = Open({Set(), Disk(1), Partition(63, 1000)});
  ASSERT_TRUE(computer);
  stddisk* disk = computer->first_disk;
  EXPECT_FALSE(disk->can_write());
  uint32_t done = 0;
  uint8_t sector[512];
  EXPECT_FALSE(disk->device_op(kSectorWrite, 0, sector, 1, done));
  EXPECT_FALSE(disk->device_op(kSectorRead, 0, sector, 1, done));
  EXPECT_TRUE(disk->device_op(kSectorRereadTable, 0, nullptr, 0, done));
  da_command(142, 0);
  da_command(42, disk->handle);
  da_command(12, 0);
  da_command(74, disk->handle);
  EXPECT_EQ(da_query(116), kDaNotWritable);
}

// The removal and the attribute commands on an archive partition: refused with 22 where the disk
// is tested, and otherwise with nothing to change, the partition sitting in no table; a journaled
// activation is refused at commit.
TEST_F(ArchiveComputerTest, EditsOfAPartitionChangeNothing) {
  archive_computer* computer = Open({Set(), Disk(1), Partition(63, 1000)});
  ASSERT_TRUE(computer);
  holder* partition = computer->first_disk->partitions.first;
  const std::pair<int, int> cases[] = {{2, kDaNoError},
                                       {49, kDaNoError},
                                       {65, kDaNotWritable},
                                       {70, kDaNotWritable},
                                       {13, kDaNotWritable}};
  for (auto [code, error] : cases) {
    SCOPED_TRACE(code);
    da_command(42, computer->first_disk->handle);
    da_command(51, partition->get_handle());
    da_command(code, code == 65 ? 7 : 1);
    EXPECT_EQ(da_query(116), error);
    EXPECT_EQ(partition->get_type(), 6);
    EXPECT_TRUE(partition->is_active() == false && partition->get_hide_state() == 0);
    EXPECT_EQ(computer->first_disk->partitions.first, partition);
  }
  da_command(142, 0);
  da_command(42, computer->first_disk->handle);
  da_command(51, partition->get_handle());
  da_command(2, 0);
  da_command(142, 1);
  da_commit_journal();
  EXPECT_EQ(da_query(116), kDaNotWritable);
}

// The plain view reads the disk item's stream and walks its tables without listing them.
TEST_F(ArchiveComputerTest, PlainViewWalksTheImagedTables) {
  ScriptedItem imaged = Disk(1);
  imaged.image = dtest::MakeImage(dir_, "imaged.img", 8192,
                                  "label: dos\nstart=63, size=2000, type=6\n"
                                  "start=2100, size=3000, type=83\n");
  archive_computer* computer = Open({Set(), imaged, Disk(2)});
  ASSERT_TRUE(computer);
  stddisk* disk = computer->first_disk;
  plain_disk* view = archive_plain_view(disk);
  ASSERT_TRUE(view);
  EXPECT_EQ(archive_plain_view(disk), view);  // made once
  EXPECT_EQ(read_disk_of(disk), view);
  EXPECT_EQ(view->last_sector, 8191u);
  EXPECT_EQ(view->partitions.first, nullptr);
  table_holder* root = view->get_partition_root();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->entries[0].type, 6);
  EXPECT_EQ(root->entries[1].relative_start, 2100u);
  ASSERT_TRUE(root->entries[1].child);
  EXPECT_EQ(root->entries[1].child->size, 3000u);
  // Without a stream there is no view, and reads go to the archive disk.
  stddisk* second = disk->next_disk;
  EXPECT_EQ(archive_plain_view(second), nullptr);
  EXPECT_EQ(read_disk_of(second), second);
}

struct reported_error {
  int disk, partition, operation, code;
};
std::vector<reported_error> reported;
int RecordError(int disk, int partition, int operation, int code, intptr_t, uint8_t) {
  reported.push_back({disk, partition, operation, code});
  return 0;
}

// Command 3 records its weight in the view replay and verifies at commit: a failure is reported
// once with error 8; a cancel from below only stops the commit.
TEST_F(ArchiveComputerTest, VerifyReportsFailuresAndStopsOnCancel) {
  struct Case {
    const char* message;
    int error;
    size_t reports;
    bool cancelled;
  };
  const Case cases[] = {
      {nullptr, kDaNoError, 0, false},
      {"\010Image corrupted", kDaExecutionFailed, 1, false},
      {"\042Operation canceled by user", kDaNoError, 0, true},
  };
  ErrorHook saved = get_hook_error();
  set_hook_error(RecordError);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message + 1 : "(none)");
    reported.clear();
    archive_computer* computer = Open({Set(), Disk(1)});
    ASSERT_TRUE(computer);
    computer->first_disk->speed = 2000;
    reader_->verify_message = c.message;
    da_command(142, 0);
    da_command(36, computer->handle);
    da_command(3, 0);
    da_command(142, 1);
    ASSERT_EQ(da_query(116), 0);
    da_rebuild_views(1);
    ASSERT_TRUE(da_engine.items_first);
    EXPECT_EQ(da_engine.items_first->code, 3);
    EXPECT_EQ(da_engine.items_first->weight, 3'000'000u * 1000 / 2000);
    da_commit_journal();
    EXPECT_EQ(reader_->verifications, 1);
    EXPECT_EQ(da_query(116), c.error);
    EXPECT_EQ(da_cancel_requested(), c.cancelled);
    ASSERT_EQ(reported.size(), c.reports);
    if (c.reports) {
      EXPECT_EQ(reported[0].operation, 3);
      EXPECT_EQ(reported[0].code, 8);
    }
    da_command(25, 0);
  }
  set_hook_error(saved);
}

// A restore that the archive ends with a code-34 message is the user's cancel: nothing is
// reported, no error is set, and the commit stops before the next copy.
TEST_F(ArchiveComputerTest, ARestoreCancelledFromBelowStopsTheCommit) {
  stddisk* target = AddDisk("label: dos\n");
  ASSERT_TRUE(target);
  archive_computer* computer = Open({Set(), Disk(1), Partition(63, 1000), Partition(2048, 1000)});
  ASSERT_TRUE(computer);
  reader_->restore_message = "\042Operation canceled by user";
  ErrorHook saved = get_hook_error();
  set_hook_error(RecordError);
  reported.clear();
  da_command(142, 0);
  for (holder* source : Partitions(computer->first_disk)) {
    CopyToSamePlace(source, target);
    ASSERT_EQ(da_query(116), 0);
  }
  da_command(142, 1);
  da_commit_journal();
  EXPECT_EQ(reader_->restored_items, (std::vector<uint32_t>{2}));
  EXPECT_TRUE(da_cancel_requested());
  EXPECT_EQ(da_query(116), kDaNoError);
  EXPECT_TRUE(reported.empty());
  set_hook_error(saved);
}

// Command 98 sets the speed word of every disk of the archive, 0 leaving them; other computers
// refuse it with 19.
TEST_F(ArchiveComputerTest, SpeedWordOfEveryArchiveDisk) {
  archive_computer* computer = Open({Set(), Disk(1), Disk(2)});
  ASSERT_TRUE(computer);
  da_command(98, 4000);
  da_command(98, 0);
  EXPECT_EQ(da_query(116), 0);
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
    EXPECT_EQ(disk->speed, 4000u);
  EXPECT_EQ(verify_weight(computer), 3'000'000u * 1000 / 4000);
  da_command(36, computer_->handle);
  da_command(98, 4000);
  EXPECT_EQ(da_query(116), kDaNoComputer);
}

// Closing the archive (command 25) forgets its partitions wherever the engine held them: the
// current partition and a copy's source.
TEST_F(ArchiveComputerTest, ClosingForgetsItsSelectedPartitions) {
  for (bool copying : {false, true}) {
    SCOPED_TRACE(copying ? "copy source" : "current partition");
    archive_computer* computer = Open({Set(), Disk(1), Partition(63, 1000)});
    ASSERT_TRUE(computer);
    holder* partition = computer->first_disk->partitions.first;
    da_command(142, 0);
    da_command(42, computer->first_disk->handle);
    da_command(51, partition->get_handle());
    ASSERT_EQ(da_engine.current_partition, partition);
    if (copying) {
      // The archive's disk refuses the copy as its target; the source is taken all the same.
      da_command(10, 0);
      ASSERT_EQ(da_pending.source_holder, partition);
    }
    da_command(36, computer->handle);
    da_command(25, 0);
    EXPECT_EQ(da_engine.current_partition, nullptr);
    EXPECT_EQ(da_pending.source_holder, nullptr);
    da_command(15, 0);
  }
}

// Without an archive computer command 3 is refused with 19.
TEST_F(ArchiveComputerTest, VerifyNeedsAnArchiveComputer) {
  da_command(36, computer_->handle);
  da_command(3, 0);
  EXPECT_EQ(da_query(116), kDaNoComputer);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
