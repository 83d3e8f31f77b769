// The engine-bound subitems on a wizard page over the real engine's pending create in the gaps
// disk's first free region: a typed size reaches the engine, and every field and the resizer show
// what the engine made of it; the page is told of the change once; the page built again on the
// next visit shows the same; the label field takes the label length of the pending file system.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "appframe/wizard/wizard_choose_page.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_resizer.h"
#include "diskadmin/da_spinner.h"
#include "diskadmin/tests/wizard/wizard_fixture.h"
#include "diskadmin/wizard/da_wizard_label.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "diskadmin/wizard/da_wizard_resizer.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/core/key_codes.h"

namespace VELMORA_TEST_FILE {
namespace {

using dawiztest::Text;

constexpr size_t kGapsDisk = 2;
constexpr uint32_t kRegionStart = 16128;
constexpr uint32_t kRegionSize = 24192;
constexpr uint32_t kCylinder = 16 * 63;
constexpr int32_t kFat16 = 8;
constexpr int64_t kSectorBytes = 512;
constexpr uint32_t kAllDrags = 0x700C00;
// A size that is no whole number of cylinders.
constexpr char16_t kTypedSize[] = u"5000";

class SubitemsDiskTest : public dawiztest::RealWizardTest {
 protected:
  // A FAT16 primary of 10 cylinders begun at the region's start; page 0 holds the size (typed in
  // sectors), the free space before and after, the resizer and the label; page 1 nothing.
  void SetUp() override {
    dawiztest::RealWizardTest::SetUp();
    if (IsSkipped()) return;
    const auto handle = int32_t(disk(kGapsDisk)->handle);
    for (auto [code, value] :
         {std::pair{da_cmd::kSelectDisk, handle}, {da_cmd::kBeginCreate, 0},
          {da_cmd::kTargetDisk, handle}, {da_cmd::kRequestedStart, int32_t(kRegionStart)},
          {da_cmd::kRequestedSize, int32_t(10 * kCylinder)}, {da_cmd::kWantPrimary, 1},
          {da_cmd::kFsType, kFat16}})
      da().runEngineCommand(code, value);
    numbers = new FXVWizardChooseItem(nullptr, &itemValue, FXUnicodeString());
    size = new FXVWizardDANumber(da_cmd::kRequestedSize, da_qry::kResultSize, Text(u"Size"), 0, 12);
    before = new FXVWizardDAFreeBefore(Text(u"Before"), 0);
    after = new FXVWizardDAFreeAfter(Text(u"After"), 0);
    numbers->appendChild(size);
    numbers->appendChild(before);
    numbers->appendChild(after);
    auto* bar = new FXVWizardChooseItem(numbers, &itemValue, FXUnicodeString());
    resizer = new FXVWizardDaResizer(kAllDrags);
    label = new FXVWizardDALabel(&labelText, Text(u"Label"), 0);
    bar->appendChild(resizer);
    bar->appendChild(label);
    driver().addPage(0, numbers);
    driver().addPage(1, new FXVWizardChooseItem(nullptr, nullptr, FXUnicodeString()));
  }

  std::u16string shown(FXVWizardDANumber* number) {
    return datest::text(number->spinner()->getTextField()->getText());
  }
  std::u16string formatted(FXVWizardDANumber* number, int64_t value) {
    return datest::text(number->spinner()->formatValue(value));
  }
  // Every field and the bar against the engine's placement.
  void expectEngineShown() {
    const int64_t start = da_query(da_qry::kResultStart);
    const int64_t sectors = da_query(da_qry::kResultSize);
    EXPECT_EQ(shown(size), formatted(size, sectors));
    // The free space before, the partition and after fill the region, in 64-bit bytes.
    const int64_t freeBefore = before->spinner()->getCurrentValue();
    const int64_t freeAfter = after->spinner()->getCurrentValue();
    EXPECT_EQ(freeBefore, (start - kRegionStart) * kSectorBytes);
    EXPECT_EQ(freeBefore + sectors * kSectorBytes + freeAfter, int64_t(kRegionSize) * kSectorBytes);
    EXPECT_EQ(shown(before), formatted(before, freeBefore));
    EXPECT_EQ(shown(after), formatted(after, freeAfter));
    ASSERT_NE(resizer->resizer()->getItem(), nullptr);
    EXPECT_EQ(resizer->resizer()->getStart(), uint32_t(start - kRegionStart));
    EXPECT_EQ(resizer->resizer()->getEnd() - resizer->resizer()->getStart(), uint32_t(sectors));
  }
  // The user selects the size field's text and types over it, then Enter.
  void typeSize(const std::u16string& typed) {
    FXTextField* field = size->spinner()->getTextField();
    driver().click(field);
    field->selectWholeText();
    driver().type(typed);
    driver().key(KeyReturn);
  }

  int32_t itemValue = 5;
  FXUnicodeString labelText = Text(u"A LABEL TOO LONG FOR FAT");
  FXVWizardBaseItem* numbers = nullptr;
  FXVWizardDANumber* size = nullptr;
  FXVWizardDANumber* before = nullptr;
  FXVWizardDANumber* after = nullptr;
  FXVWizardDaResizer* resizer = nullptr;
  FXVWizardDALabel* label = nullptr;
};

TEST_F(SubitemsDiskTest, ATypedSizeShowsAsTheEngineAcceptedIt) {
  driver().start();
  ASSERT_NE(driver().page(), nullptr);
  expectEngineShown();
  EXPECT_EQ(da_query(da_qry::kResultSize), int64_t(10 * kCylinder));

  driver().wizard->notices.clear();
  typeSize(kTypedSize);
  // The engine aligns the end to a cylinder: not the typed count.
  const int64_t accepted = da_query(da_qry::kResultSize);
  EXPECT_NE(accepted, 5000);
  EXPECT_EQ((da_query(da_qry::kResultStart) + accepted) % kCylinder, 0);
  // The page tells the wizard of each change, but no subitem's value changed: no command follows.
  ASSERT_FALSE(driver().wizard->notices.empty());
  for (const auto& notice : driver().wizard->notices) EXPECT_EQ(notice.what, "change");
  EXPECT_EQ(itemValue, 5);
  // The wizard refreshes its page on a change, as the disk wizards do.
  driver().wizard->notifyPageChange();
  driver().turn();
  expectEngineShown();
}

TEST_F(SubitemsDiskTest, ThePageBuiltAgainOnTheNextVisitShowsTheEngine) {
  driver().start();
  typeSize(u"15000");
  driver().next();
  ASSERT_EQ(driver().wizard->getCurrentPageId(), 1);
  // Leaving dropped the widgets with the page; the subitems stay with their items.
  EXPECT_EQ(size->widget, nullptr);
  EXPECT_EQ(resizer->widget, nullptr);
  driver().back();
  ASSERT_EQ(driver().wizard->getCurrentPageId(), 0);
  ASSERT_NE(size->widget, nullptr);
  expectEngineShown();
  EXPECT_EQ(da_query(da_qry::kResultSize) / kCylinder, 15000 / kCylinder + 1);
}

// The page's mask with 0x400: the bar always comes from the engine, the partition is found again
// only with 0x11, and the item is read again (its colour) only with 0x100.
TEST_F(SubitemsDiskTest, TheResizerTakesThePagesMask) {
  driver().start();
  FXVDaResizer* bar = resizer->resizer();
  const auto* shownHolder = daItemAs<FXVDaHolder>(bar->getItem());
  ASSERT_NE(shownHolder, nullptr);
  EXPECT_EQ(shownHolder->disk, disk(kGapsDisk)->handle);
  // The pending create moves to the blank disk.
  const auto blank = int32_t(disk(1)->handle);
  for (auto [code, value] : {std::pair{da_cmd::kSelectDisk, blank}, {da_cmd::kBeginCreate, 0},
                             {da_cmd::kTargetDisk, blank}, {da_cmd::kRequestedStart, 63},
                             {da_cmd::kRequestedSize, int32_t(10 * kCylinder)},
                             {da_cmd::kWantPrimary, 1}, {da_cmd::kFsType, kFat16}})
    da().runEngineCommand(code, value);
  ASSERT_NE(da_query(da_qry::kRegionSize), int64_t(kRegionSize));
  resizer->writeValue(0);
  EXPECT_EQ(bar->getTotal(), uint32_t(da_query(da_qry::kRegionSize)));
  EXPECT_EQ(daItemAs<FXVDaHolder>(bar->getItem())->disk, disk(kGapsDisk)->handle);
  resizer->writeValue(0x11);
  ASSERT_NE(daItemAs<FXVDaHolder>(bar->getItem()), nullptr);
  EXPECT_EQ(daItemAs<FXVDaHolder>(bar->getItem())->disk, disk(1)->handle);
  // A new primary colour reaches the bar with 0x100 only.
  const uint32_t primary = FXVDaBrowser::getDaColor(FXVDaBrowser::ColorPrimary);
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorPrimary, 0xff123456);
  resizer->writeValue(0);
  EXPECT_EQ(bar->getSegmentColour(), primary);
  resizer->writeValue(0x100);
  EXPECT_EQ(bar->getSegmentColour(), 0xff123456u);
  FXVDaBrowser::setDaColor(FXVDaBrowser::ColorPrimary, primary);
}

TEST_F(SubitemsDiskTest, TheLabelFieldTakesTheLengthOfThePendingFileSystem) {
  driver().start();
  auto* field = static_cast<FXTextField*>(label->widget);
  // FAT labels hold 11 characters: the caller's text is cut to them.
  EXPECT_EQ(field->getColumnCount(), 11);
  EXPECT_EQ(datest::text(labelText), u"A LABEL TOO");
  EXPECT_EQ(datest::text(field->getText()), u"A LABEL TOO");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
