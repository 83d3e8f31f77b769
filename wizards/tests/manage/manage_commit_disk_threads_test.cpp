// The safehold management wizard from its welcome page to Finish over the real engine, the commit
// replaying the journal on its worker while the GUI thread dispatches: a 200 MiB safehold cut from
// the free space after a FAT32 partition (type 0xBC, labelled "VELMORA SH", the marker in its
// root; read back with sfdisk, fsck.fat, mlabel and mdir) and the finish box; the safehold deleted
// again, its room given back to the partition before it; and a commit that fails shows the
// engine's error text.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/da_fixture.h"
#include "testing/checker.h"
#include "wizards/manage/manage_hidden_wizard.h"
#include "wizards/tests/manage/manage_fixture.h"

namespace managetest {
namespace VELMORA_TEST_FILE {
namespace {

using Wizard = FXVManageHiddenWizard;
using Choices = wizards::SafeholdChoices;

constexpr uint32_t kSafehold = 262144;

class ManageCommitTest : public ManageTest {
 protected:
  void SetUp() override {
    ManageTest::SetUp();
    if (!IsSkipped() && !haveFatTools()) GTEST_SKIP();
  }

  // Creation with the marker only, from the welcome page to the summary.
  void queueCreation(int64_t bytes) {
    openManage();
    forward();
    ASSERT_EQ(page(), Wizard::PageCreatePartitions);
    forward();
    ASSERT_EQ(page(), Wizard::PageSize) << "refused";
    typeSize(bytes);
    forward();
    ASSERT_EQ(page(), Wizard::PageLoader);
    pick(Choices::MarkerOnly);
    forward();
    ASSERT_EQ(page(), Wizard::PageSummary);
  }
};

TEST_F(ManageCommitTest, ASafeholdOf200MiBIsMadeInTheFreeSpaceAndMarked) {
  addFatDisk(kDisk, kFat);
  startApplication();
  ASSERT_NO_FATAL_FAILURE(queueCreation(200 * kMiB));
  answerBox = [](const datest::AskedBox&) { return 1u; };
  takeBoxTexts();
  forward();
  EXPECT_EQ(takeBoxTexts(), std::vector<std::u16string>{CatalogText(2601)});

  const std::vector<dtest::listed> made = dtest::SfdiskPartitions(image(0));
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].start, kFatStart);
  EXPECT_EQ(made[0].size, kFat);
  EXPECT_EQ(made[1].type, 0xBC);
  EXPECT_GE(uint64_t(made[1].size) * kSector, uint64_t(200 * kMiB) - kMiB);
  EXPECT_LE(uint64_t(made[1].size) * kSector, uint64_t(200 * kMiB) + kMiB);
  const vtest::CheckerResult dump = vtest::RunChecker({"sfdisk", "-d", image(0)});
  EXPECT_NE(dump.out.find("type=bc"), std::string::npos) << dump.out;
  const vtest::CheckerResult fsck =
      vtest::RunChecker({"fsck.fat", "-n", region(0, made[1].start, made[1].size)});
  EXPECT_EQ(fsck.exit_code, 0) << fsck.out << fsck.err;
  const vtest::CheckerResult label =
      vtest::RunChecker({"mlabel", "-s", "-i", at(image(0), made[1].start), "::"});
  EXPECT_NE(label.out.find("VELMORA SH"), std::string::npos) << label.out << label.err;
  const vtest::CheckerResult listing =
      vtest::RunChecker({"mdir", "-b", "-i", at(image(0), made[1].start), "::"});
  EXPECT_NE(listing.out.find("7E2F0537_E793_4461_B7B6_73A47574E9C1"), std::string::npos)
      << listing.out << listing.err;
}

TEST_F(ManageCommitTest, DeletingTheSafeholdGivesItsRoomBack) {
  addTwoPartitionDisk(kDisk, kFat, kSafehold, "bc", "VELMORA SH");
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageAction);
  pick(Choices::DeleteSafehold);
  forward();
  ASSERT_EQ(page(), Wizard::PageDeletePartitions);
  ASSERT_EQ(checkPartitions(FXVDaBrowserItem::KindPrimary), 1);
  forward();
  ASSERT_EQ(page(), Wizard::PageSummary);
  answerBox = [](const datest::AskedBox&) { return 1u; };
  takeBoxTexts();
  forward();
  EXPECT_EQ(takeBoxTexts(), std::vector<std::u16string>{CatalogText(2603)});
  const std::vector<dtest::listed> left = dtest::SfdiskPartitions(image(0));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0].type, 0xBC);
  EXPECT_GT(left[0].size, kFat);
}

TEST_F(ManageCommitTest, AFailedCommitShowsTheEnginesErrorText) {
  // Little free space: the safehold's room must come from the FAT32 partition, whose file system
  // is spoilt after the queueing, so the replay's resize fails.
  const uint32_t disk = kFatStart + kFat + 20480;
  addFatDisk(disk, kFat);
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageCreatePartitions);
  ASSERT_EQ(checkPartitions(FXVDaBrowserItem::KindPrimary), 1);
  forward();
  ASSERT_EQ(page(), Wizard::PageSize);
  typeSize(100 * kMiB);
  forward();
  pick(Choices::MarkerOnly);
  forward();
  ASSERT_EQ(page(), Wizard::PageSummary);
  {
    std::fstream file(image(0), std::ios::in | std::ios::out | std::ios::binary);
    const std::string zeros(kSector * 32, '\0');
    file.seekp(std::streamoff(kFatStart) * kSector);
    file.write(zeros.data(), std::streamsize(zeros.size()));
  }
  answerBox = [](const datest::AskedBox&) { return 1u; };
  takeBoxTexts();
  forward();
  // One box, the engine's error as an error box: the commit road itself shows nothing.
  const std::vector<std::u16string> texts = takeBoxTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(boxes().back().kind & 0x7, 1u);
  EXPECT_FALSE(texts[0].empty());
  EXPECT_NE(texts[0], std::u16string(CatalogText(2601)));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace managetest
