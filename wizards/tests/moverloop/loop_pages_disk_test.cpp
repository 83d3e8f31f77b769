// The loop's pages in the wizard frame on the headless screen, over the real engine's blank
// file-backed disk, driven by Next and Back as the user clicks them: the attention notice from the
// second visit of the loop page on, Back from the loop page taking the passes out of the model,
// and a disk left without free space clearing and disabling the loop's check box.

#include <gtest/gtest.h>

#include <cstdint>

#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_subitem.h"
#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "diskadmin/da_browser.h"
#include "operations/engine_seam.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/top_window.h"
#include "wizards/tests/moverloop/loop_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using looptest::LoopDiskTest;

int partitionCount(intptr_t disk) {
  auto& engine = DaProcessor::Engine();
  int found = 0;
  engine.Command(da_cmd::kPushValue, kStackMarker);
  engine.Command(da_cmd::kPushValue, da_cmd::kSelectDisk);
  engine.Command(da_cmd::kPushValue, da_cmd::kSelectPartition);
  engine.Command(da_cmd::kSelectDisk, disk);
  engine.Command(da_cmd::kSelectPartition, 0);
  for (;;) {
    engine.Command(da_cmd::kNextViewNode, 0);
    if (engine.Query(da_qry::kCurrentPartition) == 0) break;
    if (engine.Query(da_qry::kCurrentDisk) == disk && engine.Query(da_qry::kIsPartition) != 0)
      ++found;
  }
  engine.Command(da_cmd::kPopValue, kStackMarker);
  return found;
}

class LoopPagesTest : public LoopDiskTest {
 protected:
  void SetUp() override {
    LoopDiskTest::SetUp();
    blank = disk(1)->handle;
    wizard().create();
    wizard().position(0, 0, 640, 480);
    wizard().showPlaced(FXTopWindow::PlaceAsIs);
    turn();
    DaProcessor::Engine().Command(da_cmd::kSelectDisk, blank);
    DaProcessor::Engine().Command(da_cmd::kSelectPartition, 0);
    wizard().diskBrowser->locateCurrentObject(false);
  }
  void TearDown() override {
    wizard().destroy();
    turn();
    LoopDiskTest::TearDown();
  }
  void turn() { da().runWhileEvents(nullptr); }
  void next() {
    wizard().handle(&wizard(), fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
    turn();
  }
  void back() {
    wizard().handle(&wizard(), fxsel(MsgCommand, FXVWizardDialog::IdBack), nullptr);
    turn();
  }
  // The loop page's check box, bound to createPartition.
  FXWindow* loopBox() {
    FXVWizardItemInfo* page = wizard().findPage(looptest::kLoopStep);
    for (FXVWizardBaseItem* item = page != nullptr ? page->items : nullptr; item != nullptr;
         item = item->next)
      for (FXVWizardBaseSubitem* sub = item->firstSubitem; sub != nullptr; sub = sub->next)
        if (sub->valuePointer == &wizard().createPartition) return sub->widget;
    return nullptr;
  }
  bool noticeShown() {
    FXVWizardBaseItem* notice = wizard().noticeItem;
    return notice != nullptr && notice->frame != nullptr && notice->frame->isShown();
  }
  // From the loop page through one pass of a FAT16 partition of the size back to the loop page.
  void passOf(uint32_t sectors) {
    ASSERT_EQ(wizard().getCurrentPageId(), looptest::kLoopStep);
    next();
    ASSERT_EQ(wizard().getCurrentPageId(), looptest::kFreeRegionStep);
    next();
    ASSERT_EQ(wizard().getCurrentPageId(), looptest::kFsKindStep);
    wizard().fsKind = 8;
    next();
    ASSERT_EQ(wizard().getCurrentPageId(), looptest::kTypeStep);
    next();
    ASSERT_EQ(wizard().getCurrentPageId(), looptest::kSizeStep);
    DaProcessor::Engine().Command(da_cmd::kRequestedSize, sectors);
    next();
    ASSERT_EQ(wizard().getCurrentPageId(), looptest::kLabelStep);
    wizard().labelText = FXUnicodeString::fromUtf16(u"PASS");
    next();
    ASSERT_EQ(wizard().getCurrentPageId(), looptest::kLoopStep);
  }

  intptr_t blank = 0;
};

TEST_F(LoopPagesTest, TheNoticeShowsFromTheSecondVisitAndBackTakesThePassesOut) {
  ASSERT_EQ(wizard().getCurrentPageId(), looptest::kBeforeLoopStep);
  next();
  ASSERT_EQ(wizard().getCurrentPageId(), looptest::kLoopStep);
  EXPECT_FALSE(noticeShown());
  ASSERT_NE(loopBox(), nullptr);
  EXPECT_TRUE(loopBox()->isEnabled());
  passOf(16000);
  EXPECT_EQ(wizard().loopCount, 1);
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(partitionCount(blank), 1);
  passOf(16000);
  EXPECT_EQ(wizard().loopCount, 2);
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(partitionCount(blank), 2);
  back();
  EXPECT_EQ(wizard().getCurrentPageId(), looptest::kBeforeLoopStep);
  EXPECT_EQ(partitionCount(blank), 0);
  EXPECT_EQ(wizard().loopCount, 0);
  // Entering again starts afresh: no notice.
  next();
  ASSERT_EQ(wizard().getCurrentPageId(), looptest::kLoopStep);
  EXPECT_FALSE(noticeShown());
}

TEST_F(LoopPagesTest, ADiskLeftWithoutFreeSpaceClearsAndDisablesTheBox) {
  next();
  ASSERT_EQ(wizard().getCurrentPageId(), looptest::kLoopStep);
  // More than the disk holds: the engine gives the partition the whole region.
  passOf(70000);
  EXPECT_EQ(partitionCount(blank), 1);
  EXPECT_EQ(wizard().freeRegionFound, 0);
  EXPECT_EQ(wizard().createPartition, 0);
  ASSERT_NE(loopBox(), nullptr);
  EXPECT_FALSE(loopBox()->isEnabled());
  next();
  EXPECT_EQ(wizard().getCurrentPageId(), looptest::kAfterLoopStep);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
