// The switcher: one child shown over the inner rectangle, selection by index and by panel
// command, what the target hears, and default sizes over every child.

#include "toolkit/layout/switcher.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;
using layouttest::SizedChild;
using wintest::RecordingTarget;

// Notes the masks its updates were asked with.
class UpdateProbe : public SizedChild {
 public:
  explicit UpdateProbe(FXWindow* parent) : SizedChild(parent, 0, 10, 10) {}
  void updateFromTarget(uint32_t mask) override { masks.push_back(mask); }
  std::vector<uint32_t> masks;
};

class SwitcherTest : public wintest::WindowTest {
 protected:
  // A switcher of 100 x 60 with pads 1, 2, 3, 4 and three children.
  FXSwitcher* switcher() {
    auto* made = new FXSwitcher(topLevel(0, 0, 200, 200), 0, 0, 0, 100, 60, 1, 2, 3, 4);
    for (int32_t i = 0; i < 3; ++i) panels.push_back(new SizedChild(made, 0, 10 + i, 10));
    return made;
  }
  // Which panels are shown.
  std::vector<bool> shown() const {
    std::vector<bool> result;
    for (FXWindow* panel : panels) result.push_back(panel->isShown());
    return result;
  }
  std::vector<FXWindow*> panels;
};

TEST_F(SwitcherTest, ShowsTheCurrentChildOverTheInnerRectangle) {
  FXSwitcher* box = switcher();
  box->layout();
  EXPECT_EQ(box->getCurrent(), 0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  for (FXWindow* panel : panels) EXPECT_EQ(rectOf(panel), (Rect{1, 3, 97, 53}));

  box->setCurrent(-1);
  box->layout();
  EXPECT_EQ(box->getCurrent(), 0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

  box->setCurrent(2);
  box->layout();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  // Past the last child: kept, and no child shows.
  box->setCurrent(5);
  box->layout();
  EXPECT_EQ(box->getCurrent(), 5);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(SwitcherTest, PanelCommandsMoveOnOrNotify) {
  FXSwitcher* box = switcher();
  RecordingTarget target;
  box->setTarget(&target);
  box->setSelector(7);

  // The current panel commanded: on to the next, the target is not told.
  EXPECT_EQ(box->handle(nullptr, fxsel(MsgCommand, FXSwitcher::IdSelectFirst + 0), nullptr), 1);
  EXPECT_EQ(box->getCurrent(), 1);
  EXPECT_TRUE(target.received.empty());

  EXPECT_EQ(box->handle(nullptr, fxsel(MsgCommand, FXSwitcher::IdSelectFirst + 2), nullptr), 1);
  EXPECT_EQ(box->getCurrent(), 2);
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].type, uint32_t(MsgCommand));
  EXPECT_EQ(target.received[0].identifier, 7u);
  EXPECT_EQ(reinterpret_cast<intptr_t>(target.received[0].data), 2);

  // Value commands select without notice.
  int32_t value = 0;
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetValue), reinterpret_cast<void*>(1));
  EXPECT_EQ(box->getCurrent(), 1);
  box->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntValue), &value);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(target.received.size(), 1u);
}

TEST_F(SwitcherTest, UpdateChecksTheCurrentPanelsSender) {
  FXSwitcher* box = switcher();
  RecordingTarget sender;
  box->handle(&sender, fxsel(MsgUpdate, FXSwitcher::IdSelectFirst + 0), nullptr);
  box->handle(&sender, fxsel(MsgUpdate, FXSwitcher::IdSelectFirst + 1), nullptr);
  const auto commands = sender.ofType(MsgCommand);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].identifier, uint32_t(FXWindow::IdCheck));
  EXPECT_EQ(commands[1].identifier, uint32_t(FXWindow::IdUncheck));
}

TEST_F(SwitcherTest, OnlyTheCurrentChildIsUpdatedWithEveryBit) {
  auto* box = new FXSwitcher(topLevel(0, 0, 200, 200), 0, 0, 0, 100, 60, 0, 0, 0, 0);
  UpdateProbe* probes[] = {new UpdateProbe(box), new UpdateProbe(box), new UpdateProbe(box)};
  box->setCurrent(1);
  box->updateFromTarget(0x4);
  EXPECT_TRUE(probes[0]->masks.empty());
  EXPECT_EQ(probes[1]->masks, std::vector<uint32_t>{~0u});
  EXPECT_TRUE(probes[2]->masks.empty());
}

TEST_F(SwitcherTest, HiddenChildrenCountInDefaultSizes) {
  FXSwitcher* box = switcher();
  static_cast<SizedChild*>(panels[1])->defaultWidth = 40;
  static_cast<SizedChild*>(panels[2])->defaultHeight = 30;
  box->layout();  // hides panels 1 and 2
  EXPECT_EQ(box->getDefaultWidth(), 1 + 2 + 40);
  EXPECT_EQ(box->getDefaultHeight(100), 3 + 4 + 30);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
