// Three of the processor's pairs applied by the real engine over a file-backed disk and committed
// through the application: a resize, a delete and a create in a free region. sfdisk reads the
// table back and fsck.fat the file systems.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/fs_record.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/tests/da_fixture.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 131072;  // 64 MiB
constexpr uint32_t kCylinder = 63 * 16;
constexpr uint32_t kFirstStart = kCylinder;
constexpr uint32_t kFirstSize = 40 * kCylinder;
constexpr int kFat16 = 8;
constexpr uint32_t kMovedStart = kFirstStart + 10 * kCylinder;

class ProcessorDiskTest : public dtest::ApplyTest {
 protected:
  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("fsck.fat"))
      GTEST_SKIP() << "needs mkfs.fat and fsck.fat";
    // One FAT16 primary on the second cylinder, formatted before the engine reads the disk.
    const std::string table = "label: dos\nstart=" + std::to_string(kFirstStart) +
                              ", size=" + std::to_string(kFirstSize) + ", type=6\n";
    disk = Disk(table, kDiskSectors, [](const std::string& image) {
      const vtest::CheckerResult made =
          vtest::RunChecker({"mkfs.fat", "--offset=" + std::to_string(kFirstStart), "-F", "16",
                             image, std::to_string(kFirstSize / 2)});
      EXPECT_EQ(made.exit_code, 0) << made.out << made.err;
    });
    ASSERT_NE(disk, nullptr);
    // The file system as the engine's scan records it, so that its smallest size is known.
    ASSERT_NE(get_or_create_fs_record(Partitions(disk)[0], nullptr, 1), nullptr);
    app.appStartsEngine = false;
    app.SetUp();
    processor = new FXVDaProcessor(nullptr, nullptr, 0);
  }
  void TearDown() override {
    delete processor;
    if (!IsSkipped()) app.TearDown();
    ApplyTest::TearDown();
  }

  // The handle of the disk's first partition, as the screens find it.
  intptr_t firstPartition() {
    intptr_t handle = 0;
    app.onWorker([&] {
      Select(disk, 0);
      handle = da_query(da_qry::kPartitionHandle);
    });
    return handle;
  }

  void expectClean(const dtest::listed& partition) {
    const vtest::CheckerResult check =
        vtest::RunChecker({"fsck.fat", "-n", Region(0, partition.start, partition.size)});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  }

  datest::DaAppTest app;
  stddisk* disk = nullptr;
  FXVDaProcessor* processor = nullptr;
};

// The move-and-resize pair: the dialog asks for a later start and the smallest size it offers.
TEST_F(ProcessorDiskTest, ResizeMovesThePartition) {
  const intptr_t partition = firstPartition();
  ASSERT_NE(partition, 0);
  bool prepared = false;
  app.onWorker([&] {
    prepared = processor->prepareResize(partition);
    da_command(da_cmd::kRequestedStart, kMovedStart);
    da_command(da_cmd::kRequestedSize, da_query(da_qry::kMinSize));
    if (prepared) processor->applyResize();
  });
  ASSERT_TRUE(prepared);
  EXPECT_EQ(app.da().commit(), 0);
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_EQ(partitions[0].start, kMovedStart);
  expectClean(partitions[0]);
}


// The resize pair shrinking in place. The resize dialog names the partition's own file-system
// kind for the edit: with kind 0 the engine keeps the file system as it is, so its smallest and
// largest sizes are both the volume's own.
TEST_F(ProcessorDiskTest, ResizeShrinksThePartitionAndItsFileSystem) {
  constexpr uint32_t kShrunkSize = 20 * kCylinder;
  const intptr_t partition = firstPartition();
  ASSERT_NE(partition, 0);
  bool prepared = false;
  uint32_t smallest = 0, largest = 0;
  app.onWorker([&] {
    prepared = processor->prepareResize(partition);
    da_command(da_cmd::kFsType, da_query(da_qry::kFsType));
    smallest = uint32_t(da_query(da_qry::kMinSize));
    largest = uint32_t(da_query(da_qry::kMaxSize));
    da_command(da_cmd::kRequestedStart, kFirstStart);
    da_command(da_cmd::kRequestedSize, kShrunkSize);
    if (prepared) processor->applyResize();
  });
  ASSERT_TRUE(prepared);
  EXPECT_LT(smallest, kShrunkSize);
  EXPECT_GT(largest, kFirstSize);
  EXPECT_EQ(app.da().commit(), 0);
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_EQ(partitions[0].start, kFirstStart);
  EXPECT_EQ(partitions[0].size, kShrunkSize);
  expectClean(partitions[0]);
}

TEST_F(ProcessorDiskTest, DeleteRemovesThePartition) {
  const intptr_t partition = firstPartition();
  ASSERT_NE(partition, 0);
  bool prepared = false;
  app.onWorker([&] {
    prepared = processor->prepareDelete(partition);
    if (prepared) processor->applyDelete();
  });
  ASSERT_TRUE(prepared);
  EXPECT_EQ(app.da().commit(), 0);
  EXPECT_TRUE(dtest::SfdiskPartitions(Image(0)).empty());
}

TEST_F(ProcessorDiskTest, CreateInTheFreeRegionAfterThePartition) {
  const uint32_t freeStart = kFirstStart + kFirstSize + kCylinder;
  bool prepared = false;
  app.onWorker([&] {
    prepared = processor->prepareCreate(disk->handle, freeStart);
    if (!prepared) return;
    // What the create dialog sets up for the region, recorded as it edits.
    da_command(da_cmd::kJournalOff, 0);
    da_command(da_cmd::kBeginCreate, 0);
    da_command(da_cmd::kTargetDisk, disk->handle);
    da_command(da_cmd::kRequestedStart, freeStart);
    da_command(da_cmd::kRequestedSize, 20 * kCylinder);
    da_command(da_cmd::kWantPrimary, 1);
    da_command(da_cmd::kFsType, kFat16);
    processor->applyCreate();
  });
  ASSERT_TRUE(prepared);
  EXPECT_EQ(app.da().commit(), 0);
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 2u);
  EXPECT_EQ(partitions[0].start, kFirstStart);
  EXPECT_GE(partitions[1].start, kFirstStart + kFirstSize);
  expectClean(partitions[0]);
  expectClean(partitions[1]);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
