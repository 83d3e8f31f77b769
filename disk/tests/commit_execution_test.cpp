// The pending operation executed at commit: journaled command scripts replayed by
// da_commit_journal on a worker thread onto sfdisk-made images, checked with sfdisk, fsck.fat,
// mdir and cmp.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/loader_record.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "disk/vol_handler.h"
#include "disk/volume_binding.h"
#include "testing/checker.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::ApplyTest;

// Command 52's label: a 64-byte UTF-16 buffer that the command takes over.
intptr_t Label(const std::u16string& text) {
  auto* buffer = new char16_t[32]();
  std::copy(text.begin(), text.end(), buffer);
  return reinterpret_cast<intptr_t>(buffer);
}

// The screens' create script: a FAT16 primary labelled MARK, of the size asked (0: the largest).
// With the journal on, each edit acts on the partition the create placed, which stays current;
// returns that partition's place as the last edit left it.
dtest::listed JournalCreate(stddisk* disk, uint32_t size = 0) {
  da_command(142, 0);
  static const char16_t kMark[] = u"MARK";
  da_command(55, reinterpret_cast<intptr_t>(kMark));
  da_command(42, disk->handle);
  const std::pair<int, intptr_t> edits[] = {
      {12, 0}, {74, disk->handle}, {76, 0}, {93, size}, {91, 1}, {82, 8}, {52, Label(u"MARK")}};
  dtest::listed placed{};
  for (auto [code, value] : edits) {
    da_command(code, value);
    SCOPED_TRACE(testing::Message() << "command " << code);
    EXPECT_EQ(da_engine.last_error, 0);
    holder* node = da_engine.current_partition;
    EXPECT_TRUE(node && node == da_pending.pending_holder);
    if (node) placed = {node->start, node->size, 0};
  }
  da_command(15, 0);
  EXPECT_EQ(da_engine.last_error, 0);
  da_command(142, 1);
  EXPECT_EQ(da_engine.last_error, 0);
  return placed;
}

// The source of the copies: one partition of seeded bytes.
constexpr char kSourceTable[] = "label: dos\nstart=1008, size=2016, type=83\n";
constexpr uint32_t kSourceStart = 1008;
constexpr uint32_t kSourceSize = 2016;
// Where the copy lands: the first cylinder boundary after the source (16 heads, 63 sectors).
constexpr uint32_t kCopyStart = 3024;

// The screens' copy script: the disk's first partition copied into a primary of its size.
void JournalCopy(stddisk* disk) {
  da_command(142, 0);
  da_command(42, disk->handle);
  da_command(41, 1);
  da_command(10, 0);
  da_command(74, disk->handle);
  da_command(91, 1);
  da_command(93, kSourceSize);
  da_command(15, 0);
  da_command(142, 1);
  EXPECT_EQ(da_engine.last_error, 0);
}

class CommitTest : public ApplyTest {
 protected:
  // The source disk with a record for its partition, as the file-system scan leaves it.
  stddisk* SourceDisk() {
    stddisk* disk = Disk(kSourceTable, 16128, [](const std::string& image) {
      dtest::FillRegion(image, kSourceStart, kSourceSize, 7);
    });
    if (disk) {
      EXPECT_TRUE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 1));
    }
    return disk;
  }

  // An edit of the disk's first partition as the screens journal it, then committed. Its last
  // edit and the end of the operation leave no error.
  static void CommitEdit(stddisk* disk, std::initializer_list<std::pair<int, intptr_t>> edits) {
    da_command(142, 0);
    Select(disk, 0);
    for (auto [code, value] : edits) da_command(code, value);
    EXPECT_EQ(da_engine.last_error, 0);
    da_command(15, 0);
    EXPECT_EQ(da_engine.last_error, 0);
    da_command(142, 1);
    CommitOnWorker();
  }
};

// The largest size and one asked for: the table on disk is the place the edits showed, on the
// disk's cylinder grid (63 sectors a track, 16 heads for this size).
TEST_F(CommitTest, CreateMakesAFormattedLabelledPrimary) {
  if (!vtest::HaveTool("fsck.fat") || !vtest::HaveTool("mdir"))
    GTEST_SKIP() << "needs fsck.fat and mdir";
  constexpr uint32_t kCylinder = 63 * 16;
  const uint32_t asked_sizes[] = {0, 20 * kCylinder - 63};
  for (int i = 0; i < 2; ++i) {
    const uint32_t asked = asked_sizes[i];
    SCOPED_TRACE(testing::Message() << "size " << asked);
    stddisk* disk = Disk("label: dos\n", 65536);
    ASSERT_TRUE(disk);
    const dtest::listed placed = JournalCreate(disk, asked);
    EXPECT_EQ(placed.start, 63u);
    if (asked) {
      EXPECT_EQ(placed.size, asked);
    }
    CommitOnWorker();
    EXPECT_EQ(da_engine.last_error, 0);
    std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(i));
    ASSERT_EQ(partitions.size(), 1u);
    const dtest::listed& made = partitions[0];
    EXPECT_TRUE(made.type == 0x06 || made.type == 0x0E) << int(made.type);
    EXPECT_EQ(made.start, placed.start);
    EXPECT_EQ(made.size, placed.size);
    EXPECT_EQ((made.start + made.size) % kCylinder, 0u);
    vtest::CheckerResult check =
        vtest::RunChecker({"fsck.fat", "-n", Region(i, made.start, made.size)});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    vtest::CheckerResult dir =
        vtest::RunChecker({"mdir", "-i", Image(i) + "@@" + std::to_string(made.start * 512), "::"});
    EXPECT_NE(dir.out.find("MARK"), std::string::npos) << dir.out << dir.err;
  }
}

TEST_F(CommitTest, CopyCopiesTheRegion) {
  stddisk* disk = SourceDisk();
  ASSERT_TRUE(disk);
  JournalCopy(disk);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, 0);
  std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 2u);
  const dtest::listed& copy = partitions[1];
  EXPECT_EQ(copy.start, kCopyStart);
  EXPECT_EQ(copy.size, kSourceSize);
  EXPECT_EQ(copy.type, 0x83);
  const std::string source = Region(0, kSourceStart, kSourceSize);
  const std::string target = Region(0, copy.start, copy.size);
  EXPECT_EQ(vtest::RunChecker({"cmp", source, target}).exit_code, 0);
}

// What hook_error was told, on the commit's worker thread.
struct reported_error {
  int operation;
  int code;
  std::string text;
};
std::vector<reported_error> reported;
int io_answer = 1;

int RecordError(int, int, int operation, int code, intptr_t text, uint8_t flag) {
  reported.push_back({operation, code, reinterpret_cast<const char*>(text)});
  return flag;
}
int AnswerIoError(int, int, int, int) { return io_answer; }
// A Cancel pressed while the processors run.
int CancelOnProgress(uint32_t, uint32_t) {
  da_command(107, 1);
  return 0;
}

class ExecutionFailureTest : public CommitTest {
 protected:
  void SetUp() override {
    CommitTest::SetUp();
    if (IsSkipped()) return;
    reported.clear();
    io_answer = 1;
    set_hook_error(RecordError);
    set_hook_io_error(AnswerIoError);
  }
  void TearDown() override {
    set_hook_error(nullptr);
    set_hook_io_error(nullptr);
    set_hook_progress(nullptr);
    CommitTest::TearDown();
  }

  // The copy committed onto a target whose 100th sector fails to write.
  void CopyOntoBadSector() {
    stddisk* disk = SourceDisk();
    ASSERT_TRUE(disk);
    JournalCopy(disk);
    static_cast<vtest::FileDisk*>(disk)->FailWrites(kCopyStart + 100);
    CommitOnWorker();
  }
};

TEST_F(ExecutionFailureTest, WriteFailureIsReportedOnce) {
  CopyOntoBadSector();
  EXPECT_EQ(da_engine.last_error, kDaExecutionFailed);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].operation, 10);
  EXPECT_EQ(reported[0].code, 4);
}

TEST_F(ExecutionFailureTest, SkippedWriteFailsTheExecution) {
  io_answer = 2;  // skip the sector
  CopyOntoBadSector();
  EXPECT_EQ(da_engine.last_error, kDaExecutionFailed);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].code, 4);
  EXPECT_EQ(reported[0].text, "Write error");
}

TEST_F(ExecutionFailureTest, SkippedReadIsANotice) {
  io_answer = 2;
  stddisk* disk = SourceDisk();
  ASSERT_TRUE(disk);
  JournalCopy(disk);
  static_cast<vtest::FileDisk*>(disk)->FailReads(kSourceStart + 10);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, 0);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].code, 3);
  EXPECT_EQ(reported[0].text, "Read error");
  EXPECT_EQ(dtest::SfdiskPartitions(Image(0)).size(), 2u);
}

// The processors end with a code-34 message: the commit stops as cancelled, with no report and no
// failure.
TEST_F(ExecutionFailureTest, CancelFromBelowStopsTheCommitUnreported) {
  set_hook_progress(CancelOnProgress);
  stddisk* disk = SourceDisk();
  ASSERT_TRUE(disk);
  JournalCopy(disk);
  CommitOnWorker();
  EXPECT_TRUE(da_cancel_requested());
  EXPECT_NE(da_engine.last_error, kDaExecutionFailed);
  EXPECT_TRUE(reported.empty());
}

// A create formats instead of copying: its write failure takes the same way.
TEST_F(ExecutionFailureTest, FormatWriteFailureIsReportedOnce) {
  stddisk* disk = Disk("label: dos\n", 65536);
  ASSERT_TRUE(disk);
  JournalCreate(disk);
  static_cast<vtest::FileDisk*>(disk)->FailWrites(100);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, kDaExecutionFailed);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].operation, 12);
}

// Command 52 on a FAT partition the scan knows: the label is written at commit.
TEST_F(CommitTest, LabelReachesTheVolume) {
  if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("mdir"))
    GTEST_SKIP() << "needs mkfs.fat and mdir";
  stddisk* disk =
      Disk("label: dos\nstart=1008, size=8064, type=6\n", 16128, [](const std::string& image) {
        vtest::CheckerResult made =
            vtest::RunChecker({"mkfs.fat", "--offset=1008", "-n", "OLD", image, "4032"});
        EXPECT_EQ(made.exit_code, 0) << made.err;
      });
  ASSERT_TRUE(disk);
  holder* fat = Partitions(disk)[0];
  ASSERT_TRUE(get_or_create_fs_record(fat, nullptr, 1));
  da_command(142, 0);
  Select(disk, 0);
  da_command(52, Label(u"NEWNAME"));
  EXPECT_EQ(da_engine.last_error, 0);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, 0);
  vtest::CheckerResult dir = vtest::RunChecker({"mdir", "-i", Image(0) + "@@516096", "::"});
  EXPECT_NE(dir.out.find("NEWNAME"), std::string::npos) << dir.out << dir.err;
}

// Without a file system that takes labels the command is refused.
TEST_F(CommitTest, LabelNeedsAFileSystemWithLabels) {
  stddisk* disk = SourceDisk();
  ASSERT_TRUE(disk);
  Select(disk, 0);
  da_command(52, Label(u"X"));
  EXPECT_EQ(da_engine.last_error, kDaLabelNotSet);
}

// A partition moved at commit takes the recovery loader's record with it: the record in the boot
// disk's MBR names the sector where the copy put it. The move to a later cylinder, its size left
// as it was, is accepted while it is journaled.
TEST_F(CommitTest, LoaderRecordFollowsAMove) {
  stddisk* boot = Disk("label: dos\nstart=2048, size=2048, type=83\n", 8192);
  ASSERT_TRUE(boot);
  // The loader's partition keeps a saved boot sector where its record points.
  stddisk* disk = Disk(kSourceTable, 16128, [](const std::string& image) {
    dtest::FillRegion(image, kSourceStart, kSourceSize, 7);
    std::string sector(512, '\0');
    sector[0] = char(0xEB);
    sector[510] = char(0x55);
    sector[511] = char(0xAA);
    std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(kSourceStart + 500) * 512);
    file.write(sector.data(), 512);
  });
  ASSERT_TRUE(disk);
  ASSERT_TRUE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 1));
  boot->bios_number = 0x80;
  disk->bios_number = 0x81;
  boot->bios_number_known = disk->bios_number_known = 1;
  loader_record_result installed;
  installed.disk = boot;
  installed.sector = kSourceStart + 500;
  installed.bios_drive = 0x81;
  write_loader_record(installed, true);
  CommitEdit(disk, {{76, kCopyStart}});
  EXPECT_EQ(da_engine.last_error, 0);
  std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(1));
  ASSERT_EQ(partitions.size(), 1u);
  ASSERT_EQ(partitions[0].start, kCopyStart);
  loader_record_result found;
  found.mode = kLoaderOnBootDisk;
  ASSERT_TRUE(lookup_loader_record(found, disk, kCopyStart, kSourceSize, false));
  EXPECT_EQ(found.sector, kCopyStart + 500);
  EXPECT_EQ(found.bios_drive, 0x81);
}

// Removing an edit that merges with removal takes the merge partition off the disk too.
TEST_F(CommitTest, RemovedEditTakesItsMergePartitionAlong) {
  stddisk* disk =
      Disk("label: dos\nstart=1008, size=2016, type=83\nstart=3024, size=2016, type=83\n", 8192);
  ASSERT_TRUE(disk);
  std::vector<holder*> partitions = Partitions(disk);
  ASSERT_EQ(partitions.size(), 2u);
  for (holder* partition : partitions) ASSERT_TRUE(get_or_create_fs_record(partition, nullptr, 1));
  da_command(142, 0);
  Select(disk, 0);
  da_command(84, partitions[1]->get_handle());
  da_command(13, 0);
  da_command(142, 1);
  EXPECT_EQ(da_engine.last_error, 0);
  // Both removals are listed: the merge partition's first.
  da_rebuild_views(1);
  ASSERT_EQ(da_items_count(), 2);
  EXPECT_EQ(da_engine.items_first->code, 13);
  EXPECT_EQ(da_engine.items_first->first->start, 3024u);
  EXPECT_EQ(da_engine.items_first->next->code, 13);
  EXPECT_EQ(da_engine.items_first->next->first->start, 1008u);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_TRUE(Dump(0).empty());
}

// Command 84 on an edit: the second FAT volume is merged into the first as a folder of its root
// (86 names it) and its partition removed; the first grows over both regions.
TEST_F(CommitTest, MergeFoldsTheSecondVolumeIn) {
  if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("mcopy") || !vtest::HaveTool("mdir"))
    GTEST_SKIP() << "needs mkfs.fat, mcopy and mdir";
  const std::string table =
      "label: dos\nstart=1008, size=8064, type=1\nstart=9072, size=8064, type=1\n";
  stddisk* disk = Disk(table, 18144, [](const std::string& image) {
    for (const char* offset : {"1008", "9072"}) {
      vtest::CheckerResult made =
          vtest::RunChecker({"mkfs.fat", "--offset=" + std::string(offset), image, "4032"});
      EXPECT_EQ(made.exit_code, 0) << made.err;
    }
    const std::string second = image + "@@" + std::to_string(9072 * 512);
    vtest::CheckerResult copied =
        vtest::RunChecker({"mcopy", "-i", second, "-", "::/NOTE.TXT"}, "merged\n");
    EXPECT_EQ(copied.exit_code, 0) << copied.err;
  });
  ASSERT_TRUE(disk);
  std::vector<holder*> partitions = Partitions(disk);
  ASSERT_TRUE(get_or_create_fs_record(partitions[0], nullptr, 1));
  ASSERT_TRUE(get_or_create_fs_record(partitions[1], nullptr, 1));
  const int second = partitions[1]->get_handle();
  auto* folder = new char16_t[7]{u'S', u'E', u'C', u'O', u'N', u'D', 0};
  CommitEdit(disk, {{84, second}, {86, reinterpret_cast<intptr_t>(folder)}, {82, 8}, {93, 16128}});
  EXPECT_EQ(da_engine.last_error, 0);
  std::vector<dtest::listed> left = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(left.size(), 1u);
  vtest::CheckerResult listing = vtest::RunChecker(
      {"mdir", "-/", "-i", Image(0) + "@@" + std::to_string(left[0].start * 512), "::"});
  EXPECT_NE(listing.out.find("NOTE"), std::string::npos) << listing.out << listing.err;
}

// An NTFS volume in use: mounted read-write by the system, which grows it in place.
struct volume_in_use : vol_handler {
  uint32_t get_use_flags() override { return 4; }
  uint64_t get_size() override { return last_sector + 1; }
};

std::string Sectors(const std::string& image, uint32_t start, uint32_t count) {
  std::ifstream in(image, std::ios::binary);
  in.seekg(std::streamoff(start) * 512);
  std::string bytes(size_t(count) * 512, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

struct growth_case {
  const char* name;
  uint32_t computer_options;
  // Where the partition starts; the edit asks for the cylinder start at 1008.
  uint32_t start;
  bool in_place;
  // Where the grown partition lies: in place it keeps its start and its end moves to 9071.
  uint32_t grown_start;
  uint32_t grown_size;
};

volume_in_use* growing = nullptr;
stddisk* growing_disk = nullptr;

void BindGrowingVolume(uint8_t) {
  holder* node = growing_disk->partitions.first;
  while (node && !node->is_partition()) node = node->next;
  if (!node || node->volume == growing) return;
  growing->references++;
  bind_volume_ref(node, growing);
}

class GrowthTest : public CommitTest, public ::testing::WithParamInterface<growth_case> {
 protected:
  void TearDown() override {
    set_hook_commit_notice(nullptr);
    CommitTest::TearDown();
    release_volume(growing);
    growing = nullptr;
  }
};

// Enlarged at its end, the volume grows in place where the computer allows it and its start moves
// back by at most 63 sectors: only the calculation runs and the volume takes the new size.
// Otherwise the file system is copied.
TEST_P(GrowthTest, NtfsEnlargedAtItsEnd) {
  if (!vtest::HaveTool("mkntfs")) GTEST_SKIP() << "needs mkntfs";
  const growth_case& growth = GetParam();
  const std::string start = std::to_string(growth.start);
  stddisk* disk =
      Disk("label: dos\nstart=" + start + ", size=4032, type=7\n", 10080,
           [&start](const std::string& image) {
             const std::string volume = image + ".ntfs";
             vtest::CheckerResult made = vtest::RunChecker(
                 {"sh", "-c",
                  "truncate -s 2064384 " + volume + " && mkntfs -F -Q -q -p " + start + " " +
                      volume + " && dd if=" + volume + " of=" + image + " bs=512 seek=" + start +
                      " conv=notrunc status=none && rm " + volume});
             EXPECT_EQ(made.exit_code, 0) << made.err;
           });
  ASSERT_TRUE(disk);
  disk->computer->options |= growth.computer_options;
  ASSERT_TRUE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 1));
  // The system's volume is bound again to the partition of every tree the commit works on.
  growing = new volume_in_use;
  growing->last_sector = 4031;
  growing_disk = disk;
  set_hook_commit_notice(BindGrowingVolume);
  BindGrowingVolume(0);
  const std::string before = Sectors(Image(0), growth.start, 4032);
  CommitEdit(disk, {{82, 6}, {76, 1008}, {93, 8064}});
  EXPECT_EQ(da_engine.last_error, 0);
  std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_EQ(partitions[0].start, growth.grown_start);
  EXPECT_EQ(partitions[0].size, growth.grown_size);
  EXPECT_EQ(Sectors(Image(0), growth.start, 4032) == before, growth.in_place);
  EXPECT_EQ(growing->last_sector == growth.grown_size - 1, growth.in_place);
}

INSTANTIATE_TEST_SUITE_P(
    Computers, GrowthTest,
    ::testing::Values(growth_case{"InPlace", 0x400, 1008, true, 1008, 8064},
                      growth_case{"InPlaceStartKept", 0x400, 1071, true, 1071, 8001},
                      growth_case{"MovedTooFar", 0x400, 1072, false, 1008, 8064},
                      growth_case{"ComputerWithoutInPlaceWork", 0, 1008, false, 1008, 8064}),
    [](const auto& info) { return std::string(info.param.name); });

// The growth in place above needs a computer with the capability 0x400. The computers this system
// makes never have it: the local computer, started and with its volumes bound, takes other
// options. So a real NTFS growth is always copied; the in-place path waits for a computer that
// declares the capability.
TEST(InPlaceCapability, TheLocalComputerDoesNotDeclareIt) {
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "needs sfdisk";
  dtest::ImageComputer local(dtest::ImageComputer::kLocal);
  ASSERT_TRUE(local.AddDisk("start=2048, size=2048, type=7\n", 0x1234));
  local.Refresh();
  bind_local_volumes(*local.computer());
  EXPECT_NE(local.computer()->options, 0u);
  EXPECT_EQ(local.computer()->options & 0x400, 0u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
