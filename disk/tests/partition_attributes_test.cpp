// The attribute commands and the removal of partitions that are not pending: journaled, then
// committed on a worker thread onto sfdisk-made images, which sfdisk -d reads back. A table
// without an active entry is written with its first visible partition made active.
#include <gtest/gtest.h>

#include "core/byte_order.h"
#include "disk/apply_records.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/effective_type.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/partition_attributes.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::ApplyTest;

constexpr char kTwoPartitions[] =
    "label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=2048, type=83\n";

std::string Bytes(const std::string& path) { return vtest::ReadFileBytes(path); }

struct attribute_case {
  const char* name;
  int partition;
  int code;
  intptr_t value;
  std::vector<std::string> dump;
};

class AttributeCommitTest : public ApplyTest,
                            public ::testing::WithParamInterface<attribute_case> {};

TEST_P(AttributeCommitTest, ReachesTheTableOnDisk) {
  const attribute_case& step = GetParam();
  stddisk* disk = Disk(kTwoPartitions);
  ASSERT_TRUE(disk);
  da_command(142, 0);
  Select(disk, step.partition);
  da_command(step.code, step.value);
  EXPECT_EQ(da_engine.last_error, 0);
  // The view replay lists the step with the partition's snapshots.
  da_rebuild_views(1);
  ASSERT_EQ(da_items_count(), 1);
  EXPECT_EQ(da_engine.items_first->code, step.code);
  ASSERT_TRUE(da_engine.items_first->first);
  EXPECT_EQ(da_engine.items_first->second != nullptr, step.code != 13);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(Dump(0), step.dump);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AttributeCommitTest,
    ::testing::Values(
        attribute_case{"Active",
                       1,
                       2,
                       1,
                       {"1 : start=        2048, size=        2048, type=6",
                        "2 : start=        4096, size=        2048, type=83, bootable"}},
        attribute_case{"HiddenFat",
                       0,
                       49,
                       1,
                       {"1 : start=        2048, size=        2048, type=16, bootable",
                        "2 : start=        4096, size=        2048, type=83"}},
        attribute_case{"Type",
                       1,
                       65,
                       0x0B,
                       {"1 : start=        2048, size=        2048, type=6, bootable",
                        "2 : start=        4096, size=        2048, type=b"}},
        attribute_case{"Slot",
                       0,
                       70,
                       3,
                       {"2 : start=        4096, size=        2048, type=83",
                        "4 : start=        2048, size=        2048, type=6, bootable"}},
        attribute_case{
            "Remove", 0, 13, 0, {"2 : start=        4096, size=        2048, type=83, bootable"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyTest, RefusedTypesAndRemovalInPreviewChangeNothing) {
  stddisk* disk = Disk(kTwoPartitions);
  ASSERT_TRUE(disk);
  Select(disk, 0);
  for (intptr_t type : {0x05, 0x0F, 0x00}) {
    da_command(65, type);
    EXPECT_EQ(da_engine.last_error, kDaForbiddenType) << type;
  }
  // The preview journals nothing and may not remove.
  da_command(142, 1);
  da_command(13, 0);
  EXPECT_EQ(da_engine.last_error, kDaRemoveWhileOff);
  EXPECT_EQ(Partitions(disk).size(), 2u);
  EXPECT_EQ(Partitions(disk)[0]->get_type(), 0x06);
}

TEST_F(ApplyTest, AttributesNeedACurrentPartitionAndDisk) {
  ASSERT_TRUE(Disk(kTwoPartitions));
  for (int code : {2, 49, 54, 65, 70, 13}) {
    da_command(code, 1);
    EXPECT_EQ(da_engine.last_error, kDaNoPartition) << code;
  }
  da_command(53, 1);
  EXPECT_EQ(da_engine.last_error, kDaNoDisk);
}

// A disk or partition is selected on its own computer.
TEST_F(ApplyTest, SelectionFollowsTheComputer) {
  stddisk* disk = Disk(kTwoPartitions);
  ASSERT_TRUE(disk);
  for (int code : {42, 51}) {
    SCOPED_TRACE(code);
    da_command(7, 0);
    ASSERT_NE(da_engine.current_computer, disk->computer->handle);
    da_command(code, code == 42 ? disk->handle : Partitions(disk)[1]->get_handle());
    EXPECT_EQ(da_engine.current_disk, disk->handle);
    EXPECT_EQ(da_engine.current_computer, disk->computer->handle);
  }
}

// A computer closed under an edit of one of its partitions takes the edit with it.
TEST_F(ApplyTest, ClosedComputerEndsTheEditOfItsPartition) {
  stddisk* disk = Disk(kTwoPartitions);
  ASSERT_TRUE(disk);
  ASSERT_TRUE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 0));
  Select(disk, 0);
  da_command(8, 0);
  da_command(93, 4032);
  ASSERT_EQ(da_query(160), 8);
  da_command(36, disk->computer->handle);
  da_command(25, 0);
  da_query(160);
  EXPECT_EQ(da_engine.last_error, 1) << "no pending operation";
  da_command(15, 0);
  EXPECT_EQ(da_engine.last_error, 0);
}

TEST_F(ApplyTest, GptDiskIsRefusedAndLeftUntouched) {
  stddisk* disk = Disk("label: gpt\nstart=2048, size=2048\n");
  ASSERT_TRUE(disk);
  const std::string before = Bytes(Image(0));
  da_command(142, 0);
  Select(disk, 0);
  da_command(65, 0x06);
  EXPECT_EQ(da_engine.last_error, kDaNotWritable);
  da_command(2, 1);
  CommitOnWorker();
  EXPECT_EQ(da_engine.last_error, kDaNotWritable);
  EXPECT_EQ(Bytes(Image(0)), before);
}

// A node outside any table takes the type its file system asks for; FAT16 partitions get the
// type their size and FAT width call for.
TEST_F(ApplyTest, TypesOfNodesFollowTheirFileSystems) {
  stddisk* disk = Disk(kTwoPartitions);
  ASSERT_TRUE(disk);
  holder* fat = Partitions(disk)[0];
  EXPECT_EQ(effective_type(fat, nullptr), 0x06) << "a table entry answers for itself";
  struct type_case {
    uint32_t fs_type;
    uint32_t options;
    uint32_t sectors;
    uint8_t effective;
    uint8_t fat16;
  };
  const type_case cases[] = {
      {8, 1, 2048, 0x01, 0x01},  {8, 0, 2048, 0x04, 0x04}, {8, 0, 70000, 0x06, 0x06},
      {6, 0, 70000, 0x07, 0x06}, {3, 0, 2048, 0x83, 0x04}, {0, 0, 2048, 0x00, 0x04},
  };
  for (const type_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fs_type << "/" << c.options << "/" << c.sectors);
    std::array<uint8_t, kPartitionParametersBytes> block{};
    Processor::StoreLe<uint32_t>(block.data() + kBlockFsType, c.fs_type);
    Processor::StoreLe<uint32_t>(block.data() + kBlockOptions, c.options);
    partition_copy loose(fat, block.data());
    loose.size = c.sectors;
    EXPECT_EQ(effective_type(&loose, block.data()), c.effective);
    EXPECT_EQ(effective_type(&loose), c.effective);
    EXPECT_EQ(fat16_type_of(&loose), c.fat16);
  }
  EXPECT_EQ(fat16_type_of(disk->get_partition_root()), 0x06) << "not a partition";
}

TEST_F(ApplyTest, UserWordGoesThroughTheHooks) {
  stddisk* disk = Disk(kTwoPartitions);
  ASSERT_TRUE(disk);
  da_command(142, 0);
  Select(disk, 0);
  da_command(67, 5);
  EXPECT_EQ(user_word(), 5);
  // The view replay asks the application, which may change the value and answers an out-value.
  set_hook_user_op_query([](int, intptr_t, intptr_t, intptr_t value, intptr_t out_value) {
    *reinterpret_cast<int*>(value) = 9;
    *reinterpret_cast<int*>(out_value) = 3;
  });
  da_rebuild_views(1);
  set_hook_user_op_query(nullptr);
  ASSERT_EQ(da_items_count(), 1);
  EXPECT_EQ(da_engine.items_first->code, 67);
  EXPECT_EQ(da_engine.items_first->value, 3);
  EXPECT_EQ(da_engine.items_first->words[1], 5);
  EXPECT_EQ(user_word(), 9);
  // At commit a refusal stops the commit.
  set_hook_user_op_run([](int, int, intptr_t) { return false; });
  CommitOnWorker();
  set_hook_user_op_run(nullptr);
  EXPECT_EQ(da_engine.last_error, kDaUserWordRefused);
}

TEST_F(ApplyTest, DriveLetterCommandKeepsTheWishInTheRecord) {
  stddisk* disk = Disk(kTwoPartitions);
  ASSERT_TRUE(disk);
  holder* partition = Partitions(disk)[0];
  ASSERT_TRUE(get_or_create_fs_record(partition, nullptr, 0));
  virt_fs* fs = node_fs(partition);
  ASSERT_TRUE(fs);
  const std::pair<intptr_t, uint8_t> cases[] = {{'E', 'E'}, {'B', 0}, {0x7F, 0}, {'Z', 'Z'}};
  for (auto [value, letter] : cases) {
    SCOPED_TRACE(value);
    Select(disk, 0);
    da_command(54, value);
    EXPECT_EQ(da_engine.last_error, 0);
    EXPECT_EQ(fs->letter, letter);
    EXPECT_EQ(fs->letter_given, 1);
  }
  // Hiding gives up an explicitly chosen letter.
  da_command(49, 1);
  EXPECT_EQ(fs->letter_given, 0);
}

// The merge partition of an edit: refused when it must be removed from a disk that cannot be
// written, or when its file system cannot be read.
TEST_F(ApplyTest, MergePartitionIsRefusedWhenItCannotServe) {
  if (!vtest::HaveTool("mkfs.fat")) GTEST_SKIP() << "needs mkfs.fat";
  // The second volume's boot sector is sound, its FATs are not.
  stddisk* disk = Disk(
      "label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=2048, type=6\n", 8192,
      [](const std::string& image) {
        vtest::CheckerResult made = vtest::RunChecker(
            {"sh", "-c",
             "mkfs.fat --offset=4096 " + image + " 1024 >/dev/null && seq 1 3000 | dd of=" + image +
                 " bs=512 seek=4097 count=16 iflag=fullblock conv=notrunc status=none"});
        EXPECT_EQ(made.exit_code, 0) << made.err;
      });
  stddisk* gpt = Disk("label: gpt\nstart=2048, size=2048\n");
  ASSERT_TRUE(disk && gpt);
  for (holder* partition : {Partitions(disk)[0], Partitions(disk)[1], Partitions(gpt)[0]})
    ASSERT_TRUE(get_or_create_fs_record(partition, nullptr, 0));
  struct merge_case {
    const char* name;
    int code;
    holder* merged;
    int error;
  };
  const merge_case cases[] = {
      {"removed from a read-only disk", 84, Partitions(gpt)[0], kDaNotWritable},
      {"no file system in it", 85, Partitions(disk)[1], kDaFileSystem},
  };
  for (const merge_case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(disk, 0);
    da_command(c.code, c.merged->get_handle());
    EXPECT_EQ(da_engine.last_error, c.error);
    da_command(15, 0);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
