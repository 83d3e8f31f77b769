// The view replay's item of a finished edit: the placed partition is listed with the kind the
// commit will copy with, so that the step weighs what the copy will move.
#include <gtest/gtest.h>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::ApplyTest;

struct listed_move {
  const char* name;
  // Command 82's kind, or -1 when the edit keeps the file system as it is.
  intptr_t kind;
  uint32_t listed_kind;
};

class MoveItemTest : public ApplyTest, public ::testing::WithParamInterface<listed_move> {};

TEST_P(MoveItemTest, ListsTheKindTheCommitCopiesWith) {
  if (!vtest::HaveTool("mkfs.fat")) GTEST_SKIP() << "needs mkfs.fat";
  const listed_move& move = GetParam();
  stddisk* disk =
      Disk("label: dos\nstart=63, size=8001, type=1\n", 18144, [](const std::string& image) {
        vtest::CheckerResult made = vtest::RunChecker({"mkfs.fat", "--offset=63", image, "4000"});
        EXPECT_EQ(made.exit_code, 0) << made.err;
      });
  ASSERT_TRUE(disk);
  ASSERT_TRUE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 1));
  da_command(142, 0);
  Select(disk, 0);
  da_command(8, 0);
  if (move.kind >= 0) da_command(82, move.kind);
  da_command(76, 9072);
  da_command(93, 8064);
  da_command(15, 0);
  da_command(142, 1);
  EXPECT_EQ(da_engine.last_error, 0);
  da_rebuild_views(1);
  ASSERT_EQ(da_items_count(), 1);
  const da_item& item = *da_engine.items_first;
  EXPECT_EQ(item.code, 8);
  ASSERT_TRUE(item.first && item.second);
  EXPECT_EQ(item.second->start, 9072u);
  EXPECT_EQ(block_word(item.second->parameters.data(), kBlockFsType), move.listed_kind);
  // The partition's own record keeps the file system it holds.
  EXPECT_EQ(block_word(item.first->parameters.data(), kBlockFsType), 8u);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveItemTest,
                         // The scan gave the partition the kind it found as the one to keep.
                         ::testing::Values(listed_move{"KeepsTheScannedKind", -1, 8},
                                           listed_move{"AsSectors", 0, 0},
                                           listed_move{"ThroughTheFatProcessor", 8, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace VELMORA_TEST_FILE
