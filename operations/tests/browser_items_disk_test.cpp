// Browser items over the real engine: the local computer (under a fixture root) with an image disk
// of a FAT16 and a FAT32 volume made by mkfs.fat, a raw partition and free space. Every partition
// is found again by its identifier text, its drive letter and a path on it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/holder.h"
#include "disk/mount_vol_handler.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "disk/volume_binding.h"
#include "fsproc/generic/processor_groups.h"
#include "operations/da_holder.h"
#include "operations/holder_factories.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kDiskSectors = 131072;
const char kTable[] =
    "start=2048, size=32768, type=6\n"
    "start=34816, size=69632, type=c\n"
    "start=104448, size=8192, type=83\n";

bool HaveTools() {
  return vtest::HaveTool("mkfs.fat") && vtest::HaveTool("mcopy") && dtest::HaveSfdisk();
}

class BrowserItemsDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat and mtools";
    RegisterFSProcessors();
    computer_.emplace(dtest::ImageComputer::kLocal);
    disk_ = computer_->AddDisk(kTable, 0x5eed0001, 0x80, kDiskSectors);
    ASSERT_NE(disk_, nullptr);
    testing::FormatFatVolume(computer_->image(0), 2048, 32768, 16, "SIXTEEN");
    testing::FormatFatVolume(computer_->image(0), 34816, 69632, 32, "THIRTYTWO");
    computer_->Refresh();
    // The partitions' volumes and letters, as the local computer's enumeration gives them.
    bind_local_volumes(*computer_->computer());
    da_refresh();
  }

  std::vector<holder*> Partitions() {
    std::vector<holder*> found;
    for (holder* node = disk_->partitions.first; node; node = node->next)
      if (node->is_partition()) found.push_back(node);
    return found;
  }

  DiskMountManager mounter_;
  std::optional<dtest::ImageComputer> computer_;
  stddisk* disk_ = nullptr;
};

TEST_F(BrowserItemsDiskTest, EveryPartitionIsFoundAgainByItsIdentifierLetterAndPath) {
  const char16_t letters[] = {u'C', u'D', 0};
  std::vector<holder*> partitions = Partitions();
  ASSERT_EQ(partitions.size(), 3u);
  for (size_t i = 0; i < partitions.size(); ++i) {
    SCOPED_TRACE(i);
    DaPartition item(uint32_t(partitions[i]->get_handle()));
    Processor::String identifier;
    ASSERT_TRUE(item.GetText(identifier));
    std::unique_ptr<DaHolder> found = HolderForIdentifier(identifier);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsSame(&item));
    if (!letters[i]) continue;
    found = HolderForDriveLetter(char16_t(letters[i] + (u'a' - u'A')));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsSame(&item));
    const std::u16string path = std::u16string(1, letters[i]) + u":\\FOLDER\\FILE.TXT";
    found = HolderForPath(path.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsSame(&item));
  }
}

TEST_F(BrowserItemsDiskTest, BlockItemSelectsTheFreeSpaceAfterThePartitions) {
  DaAnything block(uint32_t(da_query(36)), uint32_t(disk_->handle), 112640, 1);
  ASSERT_TRUE(block.Select());
  EXPECT_NE(da_query(227), 0) << "the current entry is the free block";
  EXPECT_EQ(da_query(76), 112640);
}

TEST_F(BrowserItemsDiskTest, ItemsOfVanishedObjectsFailAndLeaveTheirText) {
  // A block item at a start where no entry begins any more.
  DaAnything block(uint32_t(da_query(36)), uint32_t(disk_->handle), 5000, 1);
  EXPECT_FALSE(block.Select());
  EXPECT_EQ(da_query(50), 0) << "the walk is at its end";

  for (DaHolder* item : std::initializer_list<DaHolder*>{
           new DaPartition(0x7FFF0000), new DaDisk(uint32_t(da_query(36)), 0x7FFF0000), &block}) {
    Processor::String text = u"kept";
    EXPECT_FALSE(item->GetText(text));
    EXPECT_EQ(text, u"kept");
    if (item != &block) Release(item);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
