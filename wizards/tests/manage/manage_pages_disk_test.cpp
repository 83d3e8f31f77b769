// The safehold management wizard on the headless screen over the real engine with file-backed
// disks: the page graph from the welcome page (one disk, two disks, a "VELMORA SVC" partition, a
// safehold), the partition page's room sum and disabled partitions, the size row kept in step,
// planning that finds no room, the loader page's refusal without the loader's files, Back from the
// summary taking the queued operations out and Next queueing them once more, and Cancel rewinding
// the journal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_subitem.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_size_spinner.h"
#include "core/message_catalogue.h"
#include "core/size_text.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/da_fixture.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/slider.h"
#include "widgets/controls/spinner.h"
#include "wizards/manage/manage_hidden_wizard.h"
#include "wizards/manage/manage_pages.h"
#include "wizards/manage/size_row.h"
#include "wizards/tests/manage/manage_fixture.h"

namespace managetest {
namespace VELMORA_TEST_FILE {
namespace {

using Wizard = FXVManageHiddenWizard;
using Choices = wizards::SafeholdChoices;

constexpr uint32_t kSecond = 262144;  // 128 MiB

std::u16string text(int slot) { return CatalogText(slot); }

std::u16string sizeText(double bytes) {
  Processor::String made =
      Processor::FormatSize(bytes, Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals);
  return std::u16string(made.getBuffer(), size_t(made.length()));
}

std::u16string labelText(const FXLabel* label) { return datest::text(label->getText()); }

size_t safeholdsIn(const std::vector<dtest::listed>& partitions) {
  return size_t(std::count_if(partitions.begin(), partitions.end(),
                              [](const dtest::listed& entry) { return entry.type == 0xBC; }));
}

class ManagePagesTest : public ManageTest {
 protected:
  void SetUp() override {
    ManageTest::SetUp();
    if (!IsSkipped() && !haveFatTools()) GTEST_SKIP();
  }

  FXVManageSelectPage* selectPage() {
    return dynamic_cast<FXVManageSelectPage*>(manage().currentPage());
  }

  // From the welcome page of a one-disk machine to the size page, the FAT32 partition checked.
  void toSizePage() {
    openManage();
    forward();
    ASSERT_EQ(page(), Wizard::PageCreatePartitions);
    ASSERT_EQ(checkPartitions(FXVDaBrowserItem::KindPrimary), 1);
    forward();
    ASSERT_EQ(page(), Wizard::PageSize) << (takeBoxTexts().empty() ? "" : "refused");
  }
};

TEST_F(ManagePagesTest, OneDiskGoesFromTheWelcomeStraightToThePartitions) {
  addFatDisk(kDisk, kFat);
  startApplication();
  openManage();
  EXPECT_EQ(page(), Wizard::PageWelcome);
  forward();
  EXPECT_EQ(page(), Wizard::PageCreatePartitions);
  EXPECT_EQ(manage().choices().subAction, Choices::Create);
  EXPECT_TRUE(manage().isEngineStarted());
  EXPECT_TRUE(takeBoxTexts().empty());
}

TEST_F(ManagePagesTest, TwoDisksGoThroughTheDiskPageWhoseNextFollowsTheCurrentDisk) {
  addFatDisk(kDisk, kFat);
  addFatDisk(kDisk, kFat);
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageDisk);
  manage().getDiskBrowser()->setCurrentItem(nullptr, true);
  turn();
  EXPECT_FALSE(nextOn());
  std::unique_ptr<FXVBrowserIterator> disks(manage().getDiskBrowser()->createIterator(nullptr, 1));
  ASSERT_TRUE(disks && disks->isValid());
  manage().getDiskBrowser()->setCurrentItem(disks->current(), true);
  turn();
  EXPECT_TRUE(nextOn());
  forward();
  EXPECT_EQ(page(), Wizard::PageCreatePartitions);
}

TEST_F(ManagePagesTest, ALabelledPartitionOffersItsRemovalBesideTheCreation) {
  addTwoPartitionDisk(kDisk, kFat, kSecond, "c", "VELMORA SVC");
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageCreateOrRemove);
  EXPECT_EQ(manage().choices().subAction, Choices::Create);
  pick(Choices::Create);
  forward();
  ASSERT_EQ(page(), Wizard::PageCreatePartitions);
  // The labelled partition gives no room: it cannot be checked.
  EXPECT_EQ(checkPartitions(FXVDaBrowserItem::KindPrimary), 1);
}

TEST_F(ManagePagesTest, ASafeholdWinsOverTheLabelledPartitionAndShowsThreeChoices) {
  addTwoPartitionDisk(kDisk, kFat, kSecond, "bc", "VELMORA SH");
  addTwoPartitionDisk(kDisk, kFat, kSecond, "c", "VELMORA SVC");
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageAction);
  EXPECT_EQ(manage().choices().subAction, Choices::Grow);
  EXPECT_EQ(shownRadios(), 3);
  // Action 2 removes the labelled partition and goes to the summary.
  pick(Choices::RemoveLabelled);
  forward();
  EXPECT_EQ(page(), Wizard::PageSummary);
  EXPECT_EQ(manage().choices().subAction, Choices::RemoveLabelledPartition);
}

TEST_F(ManagePagesTest, WithoutTheLabelledPartitionTheRemovalIsHidden) {
  addTwoPartitionDisk(kDisk, kFat, kSecond, "bc", "VELMORA SH");
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageAction);
  EXPECT_EQ(shownRadios(), 2);
  // Resize, then grow: the safehold's own partition cannot give room.
  pick(Choices::Resize);
  forward();
  ASSERT_EQ(page(), Wizard::PageGrowOrShrink);
  pick(Choices::Grow);
  forward();
  ASSERT_EQ(page(), Wizard::PageGrowPartitions);
  EXPECT_EQ(checkPartitions(FXVDaBrowserItem::KindPrimary), 1);
}

TEST_F(ManagePagesTest, TheRoomSumCountsFreeSpaceWholeAndCheckedPartitionsAboveTheirUse) {
  addFatDisk(kDisk, kFat);
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageCreatePartitions);
  FXVManageSelectPage* partitions = selectPage();
  ASSERT_NE(partitions, nullptr);
  ASSERT_NE(partitions->getRoomLabel(), nullptr);
  // Unchecked, only the free space after the partition counts.
  const double freeBytes = double(uint64_t(kDisk - kFatStart - kFat) * kSector);
  // The free space before the partition counts too.
  const double unchecked = partitions->roomSum();
  EXPECT_GE(unchecked, freeBytes);
  EXPECT_LT(unchecked, freeBytes + double(kFatStart) * kSector);
  EXPECT_EQ(labelText(partitions->getRoomLabel()), sizeText(unchecked));
  ASSERT_EQ(checkPartitions(FXVDaBrowserItem::KindPrimary), 1);
  const double checked = partitions->roomSum();
  EXPECT_GT(checked, unchecked + double(kFat) * kSector * 0.9);
  EXPECT_LT(checked, unchecked + double(kFat) * kSector);
  EXPECT_EQ(labelText(partitions->getRoomLabel()), sizeText(checked));
}

TEST_F(ManagePagesTest, TheSizeRowStartsInTheMiddleAndKeepsSliderAndSpinnerInStep) {
  addFatDisk(kDisk, kFat);
  startApplication();
  ASSERT_NO_FATAL_FAILURE(toSizePage());
  DaProcessor::SizeOperation& operation = *manage().choices().operation;
  const uint32_t sector = operation.SectorSize();
  EXPECT_EQ(manage().getSize(),
            wizards::middleSize(sector, operation.smallest_size(), operation.largest_size()));
  EXPECT_EQ(manage().getSliderValue(), int32_t(manage().getSize() / 512));
  FXSlider* slider = manage().sliderControl();
  ASSERT_NE(slider, nullptr);
  const wizards::SizeRange range =
      wizards::sizeRange(sector, operation.smallest_size(), operation.largest_size());
  EXPECT_EQ(slider->getRangeLow(), range.sliderLow);
  EXPECT_EQ(slider->getRangeHigh(), range.sliderHigh);
  EXPECT_GE(slider->getIncrement(), 1);
  EXPECT_EQ(manage().spinnerControl()->getValue(), manage().getSize());
  EXPECT_TRUE(nextOn());

  const int32_t moved = range.sliderLow + (range.sliderHigh - range.sliderLow) / 4;
  moveSlider(moved);
  EXPECT_EQ(manage().getSliderValue(), moved);
  EXPECT_EQ(manage().getSize(), int64_t(moved) * 512);
  EXPECT_EQ(manage().spinnerControl()->getValue(), int64_t(moved) * 512);

  const int64_t typed = 200 * kMiB + 300;
  typeSize(typed);
  EXPECT_EQ(manage().getSize(), typed);
  EXPECT_EQ(manage().getSliderValue(), int32_t(typed / 512));
  EXPECT_EQ(slider->getValue(), int32_t(typed / 512));
}

TEST_F(ManagePagesTest, NoRoomKeepsThePartitionPageWithItsMessage) {
  // The partition fills the disk and nothing is checked.
  addFatDisk(kFat + kFatStart, kFat);
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageCreatePartitions);
  takeBoxTexts();
  forward();
  EXPECT_EQ(page(), Wizard::PageCreatePartitions);
  EXPECT_EQ(takeBoxTexts(), std::vector<std::u16string>{text(1448)});
}

TEST_F(ManagePagesTest, TheLoaderPageRefusesWithoutTheLoadersFiles) {
  addFatDisk(kDisk, kFat);
  startApplication();
  ASSERT_NO_FATAL_FAILURE(toSizePage());
  typeSize(200 * kMiB);
  forward();
  ASSERT_EQ(page(), Wizard::PageLoader);
  pick(Choices::ActivateLoader);
  takeBoxTexts();
  forward();
  EXPECT_EQ(page(), Wizard::PageLoader);
  EXPECT_EQ(takeBoxTexts(), std::vector<std::u16string>{text(1453)});
  pick(Choices::MarkerOnly);
  forward();
  EXPECT_EQ(page(), Wizard::PageSummary);
}

TEST_F(ManagePagesTest, BackFromTheSummaryTakesTheQueueOutAndNextQueuesItOnce) {
  stddisk* disk = addFatDisk(kDisk, kFat);
  startApplication();
  const std::vector<dtest::listed> before = dtest::ModelPartitions(*disk);
  ASSERT_NO_FATAL_FAILURE(toSizePage());
  typeSize(200 * kMiB);
  forward();
  pick(Choices::MarkerOnly);
  forward();
  ASSERT_EQ(page(), Wizard::PageSummary);
  EXPECT_EQ(safeholdsIn(dtest::ModelPartitions(*disk)), 1u);
  EXPECT_TRUE(manage().choices().activationQueued);

  backward();
  EXPECT_EQ(page(), Wizard::PageLoader);
  EXPECT_EQ(dtest::ModelPartitions(*disk), before);
  EXPECT_FALSE(manage().choices().activationQueued);
  forward();
  ASSERT_EQ(page(), Wizard::PageSummary);
  EXPECT_EQ(safeholdsIn(dtest::ModelPartitions(*disk)), 1u);

  // Cancel: the journal goes back to its head and the model with it.
  closeManage();
  EXPECT_EQ(dtest::ModelPartitions(*disk), before);
}

// Growing at the least size or shrinking at the largest changes nothing: Next stays off on the
// size page until the size moves. Back over the grow or shrink page drops its operation.
TEST_F(ManagePagesTest, NextWaitsOnTheSizePageUntilTheSizeLeavesTheBound) {
  addTwoPartitionDisk(kDisk, kFat, kSecond, "bc", "VELMORA SH");
  startApplication();
  openManage();
  forward();
  ASSERT_EQ(page(), Wizard::PageAction);
  forward();
  ASSERT_EQ(page(), Wizard::PageGrowOrShrink);
  struct Case {
    int32_t subAction;
    int32_t partitionPage;
    bool atLeast;
  };
  const Case cases[] = {{Choices::Grow, Wizard::PageGrowPartitions, true},
                        {Choices::Shrink, Wizard::PageShrinkPartitions, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subAction);
    pick(c.subAction);
    forward();
    ASSERT_EQ(page(), c.partitionPage);
    forward();
    ASSERT_EQ(page(), Wizard::PageSize) << "refused";
    DaProcessor::SizeOperation& operation = *manage().choices().operation;
    const wizards::SizeRange range = wizards::sizeRange(
        operation.SectorSize(), operation.smallest_size(), operation.largest_size());
    ASSERT_LT(range.lowBytes + 1024, range.highBytes);
    const int64_t bound = c.atLeast ? range.lowBytes : range.highBytes;
    typeSize(bound);
    EXPECT_EQ(manage().getSize(), bound);
    EXPECT_FALSE(nextOn());
    typeSize(c.atLeast ? bound + 1024 : bound - 1024);
    EXPECT_TRUE(nextOn());
    backward();
    backward();
    ASSERT_EQ(page(), Wizard::PageGrowOrShrink);
    EXPECT_FALSE(manage().choices().operation);
  }
}

// Nested in the F11 wizard: no welcome, loader or summary page; the wizard starts where the
// welcome page's rule leads and the loader's checks run when the size page is left, before the
// outer wizard goes on.
TEST_F(ManagePagesTest, NestedInTheActivationTheLoaderChecksRunOnTheSizePage) {
  addFatDisk(kDisk, kFat);
  startApplication();
  openNested(FXVSubwizardDialog::SubwizardNested | Wizard::NestedInActivation);
  // The loader page exists but is never reached.
  for (int32_t id : {Wizard::PageWelcome, Wizard::PageSummary})
    EXPECT_EQ(manage().findPage(id), nullptr) << id;
  EXPECT_EQ(outer()->getCurrentPageId(), 0);
  forward();
  ASSERT_EQ(outer()->getCurrentPageId(), 1);
  ASSERT_EQ(page(), Wizard::PageCreatePartitions);
  EXPECT_TRUE(manage().isEngineStarted());
  ASSERT_EQ(checkPartitions(FXVDaBrowserItem::KindPrimary), 1);
  forward();
  ASSERT_EQ(page(), Wizard::PageSize);
  typeSize(200 * kMiB);
  takeBoxTexts();
  forward();
  EXPECT_EQ(page(), Wizard::PageSize);
  EXPECT_EQ(takeBoxTexts(), std::vector<std::u16string>{text(1453)});
  manage().choices().loaderChoice = Choices::MarkerOnly;
  forward();
  EXPECT_EQ(outer()->getCurrentPageId(), 2);
  EXPECT_EQ(manage().choices().operation->requested_size(), uint64_t(200 * kMiB));
  EXPECT_TRUE(takeBoxTexts().empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace managetest
