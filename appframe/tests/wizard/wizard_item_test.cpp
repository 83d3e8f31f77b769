#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "appframe/tests/wizard/wizard_item_fixture.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_item_packer.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/scroll_window.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/layout/switcher.h"
#include "widgets/richtext/text_view.h"

namespace wizardtest {
namespace {

using WizardBaseItemTest = WizardItemTest;

// A subitem that counts its deletions.
class CountedSubitem : public FXVWizardChoose {
 public:
  CountedSubitem(int32_t index, int32_t* deleted)
      : FXVWizardChoose(index, U(u""), U(u""), 0, nullptr), deleted(deleted) {}
  ~CountedSubitem() override { ++*deleted; }
  int32_t* deleted;
};

void addSubitems(FXVWizardBaseItem& item, int32_t count) {
  for (int32_t index = 0; index < count; ++index) {
    item.appendChild(new FXVWizardCheck(index, U(u"option"), U(u""), 0, nullptr));
  }
}

TEST_F(WizardBaseItemTest, KindsMakeTheirFramesWithTheirConstructionValues) {
  int32_t value = 0;
  FXVWizardChooseItem choose(nullptr, &value, U(u""));
  FXVWizardHorizontalItem horizontal(nullptr, &value, U(u""));
  FXVWizardVerticalItem vertical(nullptr, &value, U(u""));
  FXVWizardSwitcher switcher(nullptr, &value, U(u""));
  FXVWizardScrollItem scroll(nullptr, &value, U(u""));
  FXVWizardMatrixItem matrix(nullptr, &value, U(u""), 3);
  struct Case {
    FXVWizardBaseItem* item;
    uint32_t options;
    const FXClassSlot* frameClass;
  };
  const Case cases[] = {{&choose, 0x401, &FXVerticalFrame::classSlot},
                        {&horizontal, 0x8C29, &FXHorizontalFrame::classSlot},
                        {&vertical, 0xC2B, &FXVerticalFrame::classSlot},
                        {&switcher, 0xC2B, &FXSwitcher::classSlot},
                        {&scroll, 0x18C2B, &FXScrollWindow::classSlot},
                        {&matrix, 0x20C29, &FXMatrix::classSlot}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.item->layoutOptions, c.options);
    FXComposite* frame = c.item->createFrame(top);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMemberOf(c.frameClass)) << frame->getClassName();
    EXPECT_EQ(frame->getLayoutHints(), c.options & FXWindow::LayoutHintMask) << frame->getClassName();
  }
  EXPECT_EQ(choose.leftPadding, 30);
  EXPECT_EQ(choose.rightPadding, 20);
  EXPECT_EQ(choose.topPadding, 10);
  EXPECT_EQ(choose.bottomPadding, 10);
  EXPECT_EQ(choose.verticalSpacing, 10);
  EXPECT_EQ(vertical.verticalSpacing, 4);
  EXPECT_EQ(vertical.leftPadding, 0);
  // Three columns: the fourth child starts the second row.
  auto* grid = static_cast<FXMatrix*>(matrix.createFrame(top));
  FXLabel* cells[4];
  for (FXLabel*& cell : cells) cell = new FXLabel(grid, U(u"c"), nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(grid->rowOfChild(cells[2]), 0);
  EXPECT_EQ(grid->rowOfChild(cells[3]), 1);
  // The scrolled item's lines are the normal font's.
  auto* scroller = static_cast<FXScrollWindow*>(scroll.createFrame(top));
  EXPECT_EQ(scroller->verticalScrollbar()->getLine(), application().getFont(0)->getFontHeight());
  EXPECT_TRUE(scroller->getParent()->isMemberOf(&FXVerticalFrame::classSlot));
}

TEST_F(WizardBaseItemTest, ChoiceRowsShareFortyFivePixelsOfSpacing) {
  struct Case {
    int32_t subitems;
    int32_t itemSpacing;
    int32_t frameSpacing;
  };
  for (const Case& c : {Case{4, 10, 9}, Case{0, 10, 45}, Case{2, 10, 15}, Case{4, 0, 0}}) {
    FXVWizardChooseItem item(nullptr, nullptr, U(u""));
    item.setLayoutHints(c.itemSpacing, 4);
    addSubitems(item, c.subitems);
    auto* frame = static_cast<FXPacker*>(item.createFrame(top));
    item.finishFrame(frame);
    EXPECT_EQ(frame->getVSpacing(), c.frameSpacing) << c.subitems << " subitems";
  }
}

TEST_F(WizardBaseItemTest, CaptionWithHotKeyIsALabelOtherwiseRichText) {
  FXVWizardVerticalItem marked(nullptr, nullptr, U(u"&Target disk"));
  FXVWizardVerticalItem rich(nullptr, nullptr, U(u"<bold>Source</bold>"));
  FXVWizardVerticalItem none(nullptr, nullptr, U(u""));
  marked.createCaption(top);
  rich.createCaption(top);
  none.createCaption(top);
  ASSERT_NE(marked.captionLabel, nullptr);
  EXPECT_EQ(marked.captionView, nullptr);
  EXPECT_EQ(marked.captionLabel->getHotKeyOffset(), 0);
  ASSERT_NE(rich.captionView, nullptr);
  EXPECT_EQ(rich.captionLabel, nullptr);
  EXPECT_EQ(rich.captionView->getLayout()->getText(), U(u"Source"));
  EXPECT_EQ(none.captionLabel, nullptr);
  EXPECT_EQ(none.captionView, nullptr);

  marked.setCaption(U(u"&Other disk"));
  EXPECT_EQ(marked.captionLabel->getText(), U(u"Other disk"));
  rich.setCaption(U(u"Changed"));
  EXPECT_EQ(rich.captionView->getLayout()->getText(), U(u"Changed"));
}

TEST_F(WizardBaseItemTest, PackerHoldsTheItemsAfterItUntilTheEnd) {
  auto* before = new FXVWizardVerticalItem(nullptr, nullptr, U(u""));
  auto* packer = new FXVWizardItemsPacker(before, FXVWizardBaseItem::ContainerVertical, 0, 0, 0, 0,
                                          0, 0, 1, 2, 3, 4, 5, 6);
  auto* inside = new FXVWizardVerticalItem(packer, nullptr, U(u""));
  auto* also = new FXVWizardHorizontalItem(inside, nullptr, U(u""));
  auto* end = new FXVWizardItemsPacker(also, FXVWizardBaseItem::ContainerEnd, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0);
  auto* after = new FXVWizardVerticalItem(end, nullptr, U(u""));
  owned = {before, packer, inside, also, end, after};
  showPage(before);
  ASSERT_NE(packer->builtFrame, nullptr);
  EXPECT_TRUE(packer->builtFrame->isMemberOf(&FXVerticalFrame::classSlot));
  EXPECT_EQ(packer->builtFrame->getParent(), page->topFrame);
  EXPECT_EQ(packer->builtFrame->numChildren(), 2);
  EXPECT_EQ(inside->frame->getParent(), packer->builtFrame);
  EXPECT_EQ(also->frame->getParent(), packer->builtFrame);
  EXPECT_EQ(after->frame->getParent(), page->topFrame);
  EXPECT_EQ(page->topFrame->numChildren(), 3);
  auto* built = static_cast<FXPacker*>(packer->builtFrame);
  EXPECT_EQ(built->getPadLeft(), 1);
  EXPECT_EQ(built->getPadRight(), 2);
  EXPECT_EQ(built->getPadTop(), 3);
  EXPECT_EQ(built->getPadBottom(), 4);
  EXPECT_EQ(built->getHSpacing(), 5);
  EXPECT_EQ(built->getVSpacing(), 6);
  // Items are numbered by their place in the list, packers included.
  EXPECT_EQ(after->index, 5);
}

TEST_F(WizardBaseItemTest, ScrolledPackerStepsByItsLowestChild) {
  FXVWizardItemsPacker packer(nullptr, FXVWizardBaseItem::ContainerScrolled, 0, 0, 0, 0, 0, 0, 0,
                              0, 0, 0, 4, 4);
  FXComposite* frame = packer.createFrame(top);
  ASSERT_NE(packer.scrollWindow, nullptr);
  EXPECT_EQ(frame->getParent(), packer.scrollWindow);
  packer.showValues();
  EXPECT_EQ(packer.scrollWindow->verticalScrollbar()->getLine(), INT_MAX);
  for (int32_t height : {30, 12, 20}) {
    auto* child = new FXLabel(frame, U(u"row"), nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    child->position(0, 0, 50, height);
  }
  packer.showValues();
  EXPECT_EQ(packer.scrollWindow->verticalScrollbar()->getLine(), 12);
}

TEST_F(WizardBaseItemTest, DeletingAnItemDeletesItsSubitemsAndLeavesTheVariable) {
  int32_t deleted = 0, value = 7;
  auto* item = new FXVWizardChooseItem(nullptr, &value, U(u"caption"));
  for (int32_t index = 0; index < 3; ++index) item->appendChild(new CountedSubitem(index, &deleted));
  EXPECT_EQ(item->findSubitem(1), item->firstSubitem->next);
  EXPECT_EQ(item->findSubitem(9), nullptr);
  delete item;
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(value, 7);
}

TEST_F(WizardBaseItemTest, LeftPageKeepsValuesAndDropsWidgets) {
  int32_t chosen = 1;
  auto* item = new FXVWizardChooseItem(nullptr, &chosen, U(u"<bold>Mode</bold>"));
  owned.push_back(item);
  auto* radio = new FXVWizardRadio(1, U(u"one"), U(u""), 0, nullptr);
  item->appendChild(radio);
  showPage(item);
  ASSERT_NE(radio->widget, nullptr);
  item->disable();
  EXPECT_FALSE(radio->widget->getFlags() & FXWindow::FlagEnabled);
  EXPECT_FALSE(item->frame->getFlags() & FXWindow::FlagEnabled);

  page->leave();
  delete page->topFrame;
  EXPECT_EQ(radio->widget, nullptr);
  EXPECT_EQ(item->frame, nullptr);
  // Nothing of the gone page is reached.
  item->enable();
  item->refresh();
  item->setCaption(U(u"again"));
  EXPECT_EQ(item->applyValue(1, nullptr), 0);
  EXPECT_EQ(chosen, 1);
}

}  // namespace
}  // namespace wizardtest
