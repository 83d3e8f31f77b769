// The whole-disk operations on image disks: the wipe routine with a device log, erase (35) and
// wipe of a region (68) committed, the boot track (40) and geometry (39), and the clone (38)
// checked with sfdisk, fsck.fat, mcopy and cmp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "disk/archive_computer.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_query.h"
#include "disk/disk_wipe.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/linux_disk.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "disk/vol_handler.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/loop_device.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::ApplyTest;

// What the device saw of one write: where, how many sectors, and the byte it started with.
struct logged_write {
  uint32_t first;
  uint32_t count;
  uint8_t fill;
  bool operator==(const logged_write&) const = default;
};

class WipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk_ = vtest::FileDisk::InMemory(1200);
    disk_->on_device_op = [this](const vtest::FileDisk::Call& call, const void* buffer) {
      if (call.op == 3)
        writes_.push_back({call.first, call.count, *static_cast<const uint8_t*>(buffer)});
    };
    da_set_cancel(false);
  }
  void TearDown() override {
    set_hook_progress(nullptr);
    set_hook_io_error(nullptr);
    da_set_cancel(false);
  }
  bool AllBytes(uint32_t first, uint32_t count, uint8_t value) {
    for (uint8_t byte : disk_->Peek(first, count))
      if (byte != value) return false;
    return true;
  }

  std::unique_ptr<vtest::FileDisk> disk_;
  std::vector<logged_write> writes_;
};

// Every pass writes 512 sectors and then 488; the fill alternates so the last pass writes zeros.
TEST_F(WipeTest, PassesAlternateAndEndInZeros) {
  const std::vector<std::vector<uint8_t>> fills = {{0x00}, {0xFF, 0x00}, {0x00, 0xFF, 0x00}};
  for (size_t passes = 1; passes <= 3; ++passes) {
    SCOPED_TRACE(testing::Message() << passes << " passes");
    writes_.clear();
    disk_->Poke(100, std::vector<uint8_t>(1100 * 512, 0x5A));
    ASSERT_TRUE(wipe_sectors(disk_.get(), 100, 1000, uint32_t(passes)));
    std::vector<logged_write> expected;
    for (uint8_t fill : fills[passes - 1]) {
      expected.push_back({100, 512, fill});
      expected.push_back({612, 488, fill});
    }
    EXPECT_EQ(writes_, expected);
    EXPECT_TRUE(AllBytes(100, 1000, 0x00));
    EXPECT_TRUE(AllBytes(1100, 100, 0x5A));
  }
}

std::vector<std::pair<uint32_t, uint32_t>> progress;
int RecordProgress(uint32_t done, uint32_t total) {
  progress.emplace_back(done, total);
  return 0;
}
int CancelAtFirstPiece(uint32_t done, uint32_t) {
  if (done > 0) da_set_cancel(true);
  return 0;
}

// Progress runs in halved counts from 0 to the whole.
TEST_F(WipeTest, ProgressIsHalved) {
  progress.clear();
  set_hook_progress(RecordProgress);
  ASSERT_TRUE(wipe_sectors(disk_.get(), 0, 1000, 2));
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {0, 500}, {128, 500}, {250, 500}, {378, 500}, {500, 500}};
  EXPECT_EQ(progress, expected);
}

TEST_F(WipeTest, CancelStopsBeforeTheNextPiece) {
  set_hook_progress(CancelAtFirstPiece);
  EXPECT_TRUE(wipe_sectors(disk_.get(), 0, 1000, 3));
  EXPECT_EQ(writes_.size(), 1u);
}

int SkipSector(int, int, int, int) { return 2; }

// A write that fails fails the wipe; so does one the user chose to skip, which would otherwise
// leave old data behind a wipe that reports success.
TEST_F(WipeTest, FailedOrSkippedWriteFails) {
  disk_->FailWrites(700);
  EXPECT_FALSE(wipe_sectors(disk_.get(), 0, 1000, 1));
  set_hook_io_error(SkipSector);
  EXPECT_FALSE(wipe_sectors(disk_.get(), 0, 1000, 1));
  EXPECT_TRUE(wipe_sectors(disk_.get(), 0, 600, 1));
}

TEST_F(WipeTest, NothingToDo) {
  EXPECT_FALSE(wipe_sectors(nullptr, 0, 10, 1));
  EXPECT_TRUE(wipe_sectors(disk_.get(), 0, 0, 1));
  EXPECT_TRUE(wipe_sectors(disk_.get(), 0, 10, 0));
  EXPECT_TRUE(writes_.empty());
}

std::string ReadRegion(const std::string& image, uint32_t start, uint32_t sectors) {
  std::ifstream file(image, std::ios::binary);
  file.seekg(std::streamoff(start) * 512);
  std::string bytes(size_t(sectors) * 512, '\0');
  file.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

bool IsZero(const std::string& bytes) { return bytes.find_first_not_of('\0') == std::string::npos; }

// On a loop device of either sector size the device's own open mode takes the wipe's buffer, and
// the image ends in zeros as cmp against /dev/zero sees it.
TEST(WipeDevice, LoopDeviceEndsInZeros) {
  if (!vtest::LoopDevice::Available() || !vtest::HaveTool("cmp"))
    GTEST_SKIP() << "needs loop devices";
  vtest::TempDir dir;
  for (unsigned sector_size : {512u, 4096u}) {
    SCOPED_TRACE(testing::Message() << sector_size << "-byte sectors");
    const std::string image =
        dtest::MakeImage(dir, "wipe" + std::to_string(sector_size) + ".img", 8192);
    dtest::FillRegion(image, 0, 8192, sector_size);
    vtest::LoopDevice loop(image, vtest::LoopDevice::Access::kReadWrite, sector_size);
    ASSERT_FALSE(loop.path().empty()) << loop.reason();
    std::unique_ptr<disk_u> disk = make_linux_disk(loop.path());
    ASSERT_TRUE(disk);
    ASSERT_EQ(disk->sector_size, sector_size);
    EXPECT_TRUE(wipe_sectors(disk.get(), 0, uint64_t(disk->last_sector) + 1, 2));
    disk.reset();
    vtest::CheckerResult compared =
        vtest::RunChecker({"cmp", "-n", std::to_string(8192 * 512), image, "/dev/zero"});
    EXPECT_EQ(compared.exit_code, 0) << compared.out << compared.err;
  }
}

constexpr char kTwoPartitions[] =
    "label: dos\nstart=1008, size=2016, type=83\nstart=4032, size=2016, type=5\n"
    "start=4095, size=1953, type=83\n";

class WholeDiskTest : public ApplyTest {
 protected:
  void TearDown() override {
    set_hook_error(nullptr);
    set_hook_progress(nullptr);
    ApplyTest::TearDown();
  }
  static void Command(stddisk* disk, int code, intptr_t value) {
    da_command(142, 0);
    da_command(42, disk->handle);
    da_command(code, value);
    EXPECT_EQ(da_engine.last_error, 0) << "command " << code;
  }
  static void Commit() { da_commit_journal(); }
};

// Erase with no pass removes every partition and writes nothing but partition tables.
TEST_F(WholeDiskTest, EraseWithoutPassesWritesOnlyTables) {
  stddisk* disk = Disk(kTwoPartitions, 8192,
                       [](const std::string& image) { dtest::FillRegion(image, 1008, 2016, 3); });
  ASSERT_TRUE(disk);
  std::set<uint32_t> tables;
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_table()) tables.insert(node->start);
  ASSERT_EQ(tables.size(), 2u);
  Command(disk, 35, 0);
  EXPECT_TRUE(Partitions(disk).empty());
  auto* device = static_cast<vtest::FileDisk*>(disk);
  device->ClearCalls();
  Commit();
  EXPECT_EQ(da_engine.last_error, 0);
  for (const vtest::FileDisk::Call& call : device->calls()) {
    if (call.op != 3) continue;
    EXPECT_EQ(call.count, 1u);
    EXPECT_TRUE(tables.count(call.first)) << call.first;
  }
  EXPECT_TRUE(Dump(0).empty());
  EXPECT_FALSE(IsZero(ReadRegion(Image(0), 1008, 2016)));
}

// With passes the whole disk ends in zeros; the operation list shows one erase item.
TEST_F(WholeDiskTest, EraseWithPassesZeroesTheDisk) {
  stddisk* disk = Disk(kTwoPartitions, 8192,
                       [](const std::string& image) { dtest::FillRegion(image, 1008, 7000, 4); });
  ASSERT_TRUE(disk);
  Command(disk, 35, 2);
  da_rebuild_views(1);
  ASSERT_EQ(da_items_count(), 1);
  EXPECT_EQ(da_engine.items_first->code, 35);
  EXPECT_EQ(da_engine.items_first->value, 2);
  Commit();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_TRUE(IsZero(ReadRegion(Image(0), 0, 8192)));
}

// Wiping a partition overwrites its region only and leaves its entry.
TEST_F(WholeDiskTest, WipePartitionTouchesOnlyItsRegion) {
  stddisk* disk = Disk(kTwoPartitions, 8192,
                       [](const std::string& image) { dtest::FillRegion(image, 1008, 7000, 5); });
  ASSERT_TRUE(disk);
  const std::string before = ReadRegion(Image(0), 3024, 5000);
  const std::vector<std::string> table = Dump(0);
  da_command(142, 0);
  Select(disk, 0);
  da_command(68, 1);
  EXPECT_EQ(da_engine.last_error, 0);
  Commit();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_TRUE(IsZero(ReadRegion(Image(0), 1008, 2016)));
  EXPECT_EQ(ReadRegion(Image(0), 3024, 5000), before);
  EXPECT_EQ(Dump(0), table);
}

// A free region, selected by a sector inside it, is wiped; the partition before it is not.
TEST_F(WholeDiskTest, WipeFreeRegionTouchesOnlyItsRegion) {
  stddisk* disk = Disk("label: dos\nstart=1008, size=2016, type=83\n", 8192,
                       [](const std::string& image) { dtest::FillRegion(image, 1008, 7184, 8); });
  ASSERT_TRUE(disk);
  const std::string partition = ReadRegion(Image(0), 0, 3024);
  const std::vector<std::string> table = Dump(0);
  da_command(142, 0);
  da_command(42, disk->handle);
  da_command(48, 5000);
  holder* region = da_engine.current_partition;
  ASSERT_TRUE(region && region->is_free());
  const uint32_t start = region->start;
  const uint32_t size = region->size;
  ASSERT_GE(start, 3024u);
  ASSERT_LE(start + size, 8192u);
  da_command(68, 1);
  EXPECT_EQ(da_engine.last_error, 0);
  Commit();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_TRUE(IsZero(ReadRegion(Image(0), start, size)));
  EXPECT_TRUE(ReadRegion(Image(0), 0, 3024) == partition);
  EXPECT_EQ(Dump(0), table);
}

TEST_F(WholeDiskTest, WipeNeedsAPartitionOrFreeRegion) {
  stddisk* disk = Disk(kTwoPartitions, 8192);
  ASSERT_TRUE(disk);
  da_command(42, disk->handle);
  da_command(68, 1);
  EXPECT_EQ(da_engine.last_error, kDaNoPartition);
}

// The boot code and the track up to the destination's first partition come from the source.
TEST_F(WholeDiskTest, BootTrackStopsAtTheFirstPartition) {
  stddisk* source = Disk("label: dos\nstart=63, size=2000, type=83\n", 8192,
                         [](const std::string& image) { dtest::FillRegion(image, 1, 62, 6); });
  stddisk* target = Disk("label: dos\nstart=32, size=2000, type=83\n", 8192,
                         [](const std::string& image) { dtest::FillRegion(image, 32, 100, 7); });
  ASSERT_TRUE(source && target);
  std::fstream(Image(0), std::ios::in | std::ios::out | std::ios::binary).write("BOOTCODE", 8);
  const std::vector<std::string> table = Dump(1);
  const std::string partition = ReadRegion(Image(1), 32, 100);
  Command(target, 40, source->handle);
  Commit();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(ReadRegion(Image(1), 0, 1).substr(0, 8), "BOOTCODE");
  EXPECT_EQ(ReadRegion(Image(1), 1, 31), ReadRegion(Image(0), 1, 31));
  EXPECT_EQ(ReadRegion(Image(1), 32, 100), partition);
  EXPECT_EQ(Dump(1), table);
}

TEST_F(WholeDiskTest, GeometryIsTakenUnlessTheBiosKnowsTheDisk) {
  stddisk* source = Disk("label: dos\n", 8192);
  stddisk* target = Disk("label: dos\n", 8192);
  ASSERT_TRUE(source && target);
  source->sectors_per_track = 32;
  source->highest_head = 63;
  Command(target, 39, source->handle);
  EXPECT_EQ(target->sectors_per_track, 32);
  EXPECT_EQ(target->highest_head, 63);
  target->bios_number_known = 1;
  da_command(39, source->handle);
  EXPECT_EQ(da_engine.last_error, kDaNoDisk);
}

}  // namespace

namespace {

// The clone's source: a FAT12 volume with a few files and a raw partition of seeded bytes.
constexpr char kCloneTable[] =
    "label: dos\nlabel-id: 0x1234abcd\nstart=1008, size=8064, type=1\n"
    "start=9072, size=2016, type=83\n";
constexpr uint32_t kFatStart = 1008;
constexpr uint32_t kRawStart = 9072;
constexpr uint32_t kRawSize = 2016;
constexpr uint32_t kCloneSectors = 16128;

void MakeCloneSource(const std::string& image, const std::string& tree) {
  vtest::CheckerResult made =
      vtest::RunChecker({"mkfs.fat", "--offset=" + std::to_string(kFatStart), image, "4032"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string volume = image + "@@" + std::to_string(kFatStart * 512);
  vtest::CheckerResult copied = vtest::RunChecker({"mcopy", "-s", "-i", volume, tree, "::/"});
  ASSERT_EQ(copied.exit_code, 0) << copied.err;
  dtest::FillRegion(image, kRawStart, kRawSize, 11);
  // The gap between the table and the first partition holds a boot loader's sectors.
  dtest::FillRegion(image, 1, 62, 12);
}

class CloneTest : public WholeDiskTest {
 protected:
  void SetUp() override {
    WholeDiskTest::SetUp();
    if (IsSkipped()) return;
    for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat", "diff"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
    tree_ = dir_ / "tree";
    std::filesystem::create_directories(tree_ + "/SUB");
    std::ofstream(tree_ + "/A.TXT") << "first file\n";
    std::ofstream(tree_ + "/SUB/B.BIN") << std::string(20000, 'b');
  }

  // The source with its partitions' records, as the file-system scan leaves them.
  stddisk* Source() {
    stddisk* disk = Disk(kCloneTable, kCloneSectors,
                         [this](const std::string& image) { MakeCloneSource(image, tree_); });
    if (!disk) return nullptr;
    for (holder* partition : Partitions(disk)) {
      EXPECT_TRUE(get_or_create_fs_record(partition, nullptr, 1));
    }
    return disk;
  }

  void ExpectSameFiles(int image, uint32_t start) {
    const std::string out = dir_ / ("out" + std::to_string(image));
    const std::string volume = Image(image) + "@@" + std::to_string(start * 512);
    vtest::CheckerResult copied = vtest::RunChecker({"mcopy", "-s", "-i", volume, "::/", out});
    ASSERT_EQ(copied.exit_code, 0) << copied.err;
    vtest::CheckerResult compared = vtest::RunChecker({"diff", "-r", tree_, out + "/tree"});
    EXPECT_EQ(compared.exit_code, 0) << compared.out << compared.err;
  }

  // A destination whose one partition sits where the source's raw partition is, seeded bytes in
  // it.
  stddisk* RawHoldingTarget(uint32_t seed) {
    return Disk(
        "label: dos\nstart=9072, size=2016, type=83\n", kCloneSectors,
        [seed](const std::string& image) { dtest::FillRegion(image, kRawStart, kRawSize, seed); });
  }

  std::string tree_;
};

TEST_F(CloneTest, ImageToImage) {
  stddisk* source = Source();
  stddisk* target = Disk("label: dos\n", kCloneSectors);
  ASSERT_TRUE(source && target);
  Command(target, 38, source->handle);
  // Before the commit the new partitions already describe themselves where they are.
  for (holder* partition : Partitions(target)) {
    virt_fs* fs = node_fs(partition);
    ASSERT_TRUE(fs);
    EXPECT_EQ(block_word(fs->params.data(), kBlockDiskHandle), uint32_t(target->handle));
    EXPECT_EQ(block_word(fs->params.data(), kBlockStartSector), partition->start);
  }
  da_rebuild_views(1);
  std::vector<int> codes;
  for (da_item* item = da_engine.items_first; item; item = item->next) codes.push_back(item->code);
  EXPECT_EQ(codes, (std::vector<int>{72, 72, 38}));
  // The clone's item shows the source's tables and the destination's.
  da_item* clone = da_engine.items_last;
  ASSERT_TRUE(clone->first && clone->second);
  EXPECT_EQ(clone->first->get_disk(), source);
  EXPECT_EQ(clone->second->get_disk(), target);
  Commit();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(Dump(1), Dump(0));
  EXPECT_EQ(ReadRegion(Image(1), 0, 63), ReadRegion(Image(0), 0, 63));
  vtest::CheckerResult check = vtest::RunChecker({"fsck.fat", "-n", Region(1, kFatStart, 8064)});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  ExpectSameFiles(1, kFatStart);
  EXPECT_EQ(
      vtest::RunChecker({"cmp", Region(0, kRawStart, kRawSize), Region(1, kRawStart, kRawSize)})
          .exit_code,
      0);
}

// A source of another sector size, and the destination itself, are refused before anything
// changes.
TEST_F(CloneTest, UnfitSourceIsRefused) {
  stddisk* source = Source();
  ASSERT_TRUE(source);
  const std::string path = dtest::MakeImage(dir_, "large.img", 4096, "label: dos\n");
  std::unique_ptr<vtest::FileDisk> opened = dtest::OpenDisk(path, 4096);
  ASSERT_TRUE(opened);
  stddisk* large = opened.release();
  computer_->append_disk(large);
  refresh_computer(computer_);
  const std::vector<std::string> table = Dump(0);
  for (stddisk* target : {large, source}) {
    da_command(42, target->handle);
    da_command(38, source->handle);
    EXPECT_EQ(da_engine.last_error, kDaDiskMissing);
  }
  EXPECT_EQ(da_journal_count(), 0);
  EXPECT_TRUE(Partitions(large).empty());
  EXPECT_EQ(Partitions(source).size(), 2u);
  EXPECT_EQ(Dump(0), table);
}

std::vector<std::string> errors;
int RecordError(int, int, int operation, int code, intptr_t text, uint8_t flag) {
  errors.push_back(std::to_string(operation) + ":" + std::to_string(code) + ":" +
                   reinterpret_cast<const char*>(text));
  return flag;
}

int CancelOnProgress(uint32_t, uint32_t) {
  da_command(107, 1);
  return 0;
}

// A computer that gives each partition a volume of its own, as the local one does; the volumes
// record where a commit bound a partition.
class BindingComputer : public plain_computer {
 public:
  struct Volume : vol_handler {
    explicit Volume(std::vector<uint32_t>& starts) : bound(starts) {}
    bool bind_region(stddisk*, uint32_t start, uint32_t, uint8_t) override {
      bound.push_back(start);
      return true;
    }
    std::vector<uint32_t>& bound;
  };
  vol_handler* get_default_volume() override { return new Volume(bound); }
  std::vector<uint32_t> bound;
};

// What a clone's commit meets: a write that fails is reported once and undoes the clone; a Cancel
// while a partition is copied undoes it silently; a source sector the user chose to skip is told
// as a notice and the clone goes on; a destination sector left unwritten fails it. A failure in
// the first partition ends the loop over the partitions: neither it nor the next one is bound.
TEST_F(CloneTest, TroubleAtCommit) {
  enum trouble { kWriteFails, kCancelled, kReadSkipped, kWriteSkipped, kFirstWriteFails };
  struct Case {
    trouble kind;
    int error;
    std::vector<std::string> reports;  // prefixes of operation:code:text
    bool undone;
  };
  const Case cases[] = {
      {kWriteFails, kDaExecutionFailed, {"38:4:"}, true},
      {kCancelled, 0, {}, true},
      {kReadSkipped, 0, {"38:3:Read error"}, false},
      {kWriteSkipped, kDaExecutionFailed, {"38:4:Write error"}, true},
      // Last: its destination leaves the fixture's computer.
      {kFirstWriteFails, kDaExecutionFailed, {"38:4:"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << int(c.kind));
    const int first = computer_->disk_count();
    stddisk* source = Source();
    stddisk* target = Disk("label: dos\n", kCloneSectors);
    ASSERT_TRUE(source && target);
    BindingComputer* binding = nullptr;
    if (c.kind == kFirstWriteFails) {
      binding = new BindingComputer;
      binding->register_computer();
      computer_->unlink_disk(target);
      binding->append_disk(target);
    }
    errors.clear();
    set_hook_error(RecordError);
    Command(target, 38, source->handle);
    if (c.kind == kWriteFails || c.kind == kWriteSkipped)
      static_cast<vtest::FileDisk*>(target)->FailWrites(kRawStart + 5);
    if (c.kind == kFirstWriteFails)
      static_cast<vtest::FileDisk*>(target)->FailWrites(kFatStart + 100);
    if (c.kind == kWriteSkipped) set_hook_io_error(SkipSector);
    if (c.kind == kCancelled) set_hook_progress(CancelOnProgress);
    if (c.kind == kReadSkipped) {
      set_hook_io_error(SkipSector);
      static_cast<vtest::FileDisk*>(source)->FailReads(kRawStart + 10);
    }
    Commit();
    set_hook_io_error(nullptr);
    set_hook_progress(nullptr);
    da_set_cancel(false);
    EXPECT_EQ(da_engine.last_error, c.error);
    ASSERT_EQ(errors.size(), c.reports.size());
    for (size_t i = 0; i < errors.size(); ++i)
      EXPECT_EQ(errors[i].substr(0, c.reports[i].size()), c.reports[i]);
    if (c.undone) {
      EXPECT_TRUE(Dump(first + 1).empty());
    } else {
      EXPECT_EQ(Dump(first + 1), Dump(first));
    }
    if (binding) {
      EXPECT_EQ(binding->bound, std::vector<uint32_t>{});
      binding->release();
    }
  }
}

// A wipe that cannot write is reported: the commit goes on after it and a later step clears the
// error, so without the report the data would pass for wiped.
TEST_F(WholeDiskTest, AFailedWipeIsReported) {
  struct Case {
    int code;
    bool partition;
    std::string report;
  };
  const Case cases[] = {{35, false, "35:4:Write error"}, {68, true, "68:4:Write error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.code);
    const int image = computer_->disk_count();
    stddisk* disk = Disk("label: dos\nstart=1008, size=2016, type=83\n", 8192,
                         [](const std::string& image) { dtest::FillRegion(image, 1008, 2016, 9); });
    ASSERT_TRUE(disk);
    errors.clear();
    set_hook_error(RecordError);
    da_command(142, 0);
    if (c.partition) {
      Select(disk, 0);
    } else {
      da_command(42, disk->handle);
    }
    da_command(c.code, 1);
    ASSERT_EQ(da_engine.last_error, 0);
    static_cast<vtest::FileDisk*>(disk)->FailWrites(2000);
    Commit();
    EXPECT_EQ(da_engine.last_error, kDaWipeFailed);
    EXPECT_EQ(errors, std::vector<std::string>{c.report});
    EXPECT_FALSE(IsZero(ReadRegion(Image(image), 2000, 1)));
  }
}

// A source whose tables name a partition it does not hold, as an archive disk that left one
// partition out: the destination's partition of that place is kept, with its contents and its
// handle, whether the clone succeeds or fails (then it is the only entry left).
TEST_F(CloneTest, PartitionTheSourceLacksIsKept) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing clone" : "clone");
    errors.clear();
    set_hook_error(RecordError);
    const int first = computer_->disk_count();
    stddisk* source = Source();
    stddisk* target =
        Disk("label: dos\nstart=9072, size=2016, type=83\n", kCloneSectors,
             [](const std::string& image) { dtest::FillRegion(image, kRawStart, kRawSize, 21); });
    ASSERT_TRUE(source && target);
    // Like an archive's computer, it is not live: no refresh walks its disks again.
    auto* other = new plain_computer;
    other->live = 0;
    other->register_computer();
    computer_->unlink_disk(source);
    other->append_disk(source);
    list_unlink(Partitions(source)[1]);
    ASSERT_TRUE(get_or_create_fs_record(Partitions(target)[0], nullptr, 1));
    const int32_t kept_handle = Partitions(target)[0]->get_handle();
    const std::string kept_bytes = ReadRegion(Image(first + 1), kRawStart, kRawSize);
    Command(target, 38, source->handle);
    if (failing) static_cast<vtest::FileDisk*>(target)->FailWrites(kFatStart + 100);
    Commit();
    EXPECT_EQ(da_engine.last_error, failing ? kDaExecutionFailed : 0);
    EXPECT_EQ(errors.size(), failing ? 1u : 0u);
    std::vector<dtest::listed> left = dtest::SfdiskPartitions(Image(first + 1));
    std::vector<dtest::listed> expected = {{kRawStart, kRawSize, 0x83}};
    if (!failing) expected.insert(expected.begin(), {kFatStart, 8064, 0x01});
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(ReadRegion(Image(first + 1), kRawStart, kRawSize) == kept_bytes);
    holder* kept = nullptr;
    for (holder* partition : Partitions(target))
      if (partition->start == kRawStart) kept = partition;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->get_handle(), kept_handle);
    virt_fs* fs = node_fs(kept);
    ASSERT_TRUE(fs && fs->record);
    EXPECT_EQ(fs->record->holder, kept);
    other->release();
  }
}

// An archive of one disk item whose tables hold the FAT and the raw partition, of which only the
// FAT partition was imaged. Restores mark what they were asked to write.
class OneDiskArchive : public archive_reader {
 public:
  explicit OneDiskArchive(std::string image) : image_(std::move(image)) {}

  uint32_t GetItemCount() override { return 3; }
  uint32_t GetItemKind(uint32_t index) override { return index + 1; }
  resizer::ErrorText GetPartitionItem(uint32_t, resizer::PartitionParameters& block,
                                      partition_info& record) override {
    block.startSector = kFatStart;
    block.regionSectors = 8064;
    block.fsType = 8;
    record[kInfoPrimary] = 1;
    record[kInfoType] = 1;
    return nullptr;
  }
  resizer::ErrorText GetDiskItem(uint32_t, archive_disk_record& disk) override {
    disk.index = 1;
    disk.last_sector = kCloneSectors - 1;
    disk.sectors_per_track = 63;
    disk.highest_head = 15;
    disk.cylinders = kCloneSectors / (63 * 16);
    disk.sector_size = 512;
    disk.stored_sectors = 63;
    return nullptr;
  }
  resizer::ErrorText LoadPartitionItem(uint32_t, resizer::PartitionParameters&) override {
    return nullptr;
  }
  std::unique_ptr<simpledisk> OpenDiskStream(uint32_t) override {
    return vtest::FileDisk::OpenImage(image_, 512, true);
  }
  // The item holds the first track.
  resizer::ErrorText RestoreDisk(uint32_t, simpledisk* target, const resizer::CancelFlag*,
                                 resizer::ProgressCallback) override {
    ++disk_restores;
    std::unique_ptr<vtest::FileDisk> stream = vtest::FileDisk::OpenImage(image_, 512, true);
    std::vector<uint8_t> track = stream->Peek(0, 63);
    uint32_t done = 0;
    return target->sector_op(kSectorWrite, 0, track.data(), 63, done) ? nullptr : "\004Write error";
  }
  resizer::ErrorText RestorePartition(uint32_t, resizer::PartitionParameters& target,
                                      resizer::FormatParameters&) override {
    restored.push_back(target.startSector);
    return partition_answer;
  }
  resizer::ErrorText VerifyArchive(const resizer::CancelFlag*, resizer::ProgressCallback) override {
    return nullptr;
  }
  uint64_t GetArchiveSize() override { return 0; }
  const char* GetBackupSetText(uint32_t) override { return nullptr; }
  uint32_t GetBackupSetTime(uint32_t) override { return 0; }

  int disk_restores = 0;
  std::vector<uint32_t> restored;
  resizer::ErrorText partition_answer = nullptr;

 private:
  std::string image_;
};

// The scripted archive opened as a computer: its one disk.
stddisk* OpenAsComputer(OneDiskArchive* archive) {
  da_command(56, reinterpret_cast<intptr_t>(archive));
  EXPECT_EQ(da_engine.last_error, 0);
  archive_computer* computer = as_archive_computer(da_computer_by_handle(int32_t(da_query(36))));
  return computer ? computer->first_disk : nullptr;
}

// The destination's raw partition sits where the archive's tables have one that was not imaged:
// it is kept with its handle and bytes, the imaged partition is restored by the archive, and the
// disk item by the reader.
TEST_F(CloneTest, FromAnArchiveKeepsWhatWasNotImaged) {
  const std::string imaged = dtest::MakeImage(dir_, "imaged.img", kCloneSectors, kCloneTable);
  stddisk* target = RawHoldingTarget(21);
  ASSERT_TRUE(target);
  const int32_t kept_handle = Partitions(target)[0]->get_handle();
  const std::string kept_bytes = ReadRegion(Image(0), kRawStart, kRawSize);
  auto* archive = new OneDiskArchive(imaged);
  stddisk* archived = OpenAsComputer(archive);
  ASSERT_TRUE(archived);
  Command(target, 38, archived->handle);
  da_rebuild_views(1);
  std::vector<std::pair<int, intptr_t>> items;
  for (da_item* item = da_engine.items_first; item; item = item->next)
    items.emplace_back(item->code, item->code == 72 ? item->value : 0);
  EXPECT_EQ(items, (std::vector<std::pair<int, intptr_t>>{{72, 1}, {38, 0}}));
  Commit();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(archive->restored, std::vector<uint32_t>{kFatStart});
  EXPECT_EQ(archive->disk_restores, 1);
  EXPECT_EQ(dtest::SfdiskPartitions(Image(0)), dtest::SfdiskPartitions(imaged));
  EXPECT_TRUE(ReadRegion(Image(0), kRawStart, kRawSize) == kept_bytes);
  holder* kept = Partitions(target).back();
  EXPECT_EQ(kept->start, kRawStart);
  EXPECT_EQ(kept->get_handle(), kept_handle);
}

// The archive's restore answers that the user cancelled while the engine's own request is not
// set: the clone is undone without a report, and the commit stops before the next step.
TEST_F(CloneTest, ACancelFromTheArchiveStopsTheCommit) {
  const std::string imaged = dtest::MakeImage(dir_, "imaged.img", kCloneSectors, kCloneTable);
  stddisk* target = RawHoldingTarget(22);
  ASSERT_TRUE(target);
  const std::string kept_bytes = ReadRegion(Image(0), kRawStart, kRawSize);
  auto* archive = new OneDiskArchive(imaged);
  archive->partition_answer = "\042Cancelled";
  stddisk* archived = OpenAsComputer(archive);
  ASSERT_TRUE(archived);
  errors.clear();
  set_hook_error(RecordError);
  Command(target, 38, archived->handle);
  Command(target, 44, 7);
  target->value_44 = 0;
  Commit();
  const bool cancelled = da_cancel_requested();
  da_set_cancel(false);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(archive->disk_restores, 0);
  EXPECT_EQ(target->value_44, 0u);
  std::vector<dtest::listed> left = dtest::SfdiskPartitions(Image(0));
  EXPECT_EQ(left, (std::vector<dtest::listed>{{kRawStart, kRawSize, 0x83}}));
  EXPECT_TRUE(ReadRegion(Image(0), kRawStart, kRawSize) == kept_bytes);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
