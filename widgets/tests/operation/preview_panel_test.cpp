// The preview panel following a small browser: which updates make or replace the pane, which hand
// it the item at once and which wait for the delay timer, and the simple pane's contents. The
// loop's clock is a fake one the test moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/monotonic_clock.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/shell.h"
#include "widgets/browsing/preview.h"
#include "widgets/richtext/text_layout.h"
#include "widgets/richtext/text_view.h"
#include "widgets/tests/operation/operation_fixture.h"

namespace VELMORA_TEST_FILE {

using optest::NamedBrowser;
using optest::NamedItem;
using optest::plain;
using optest::u16text;

uint64_t fakeMicroseconds = 0;
uint64_t fakeClock() { return fakeMicroseconds; }

// What the recording panes were handed, in order: the item's name or "null".
std::vector<std::u16string> handed;

class RecordingPreview : public FXVPreview {
 public:
  RecordingPreview(FXComposite* parent, FXVBrowser* browser) : FXVPreview(parent, browser, 0) {}
  void setItem(const FXVBrowserItem* item) override {
    handed.push_back(item != nullptr ? plain(item->getName()) : u"null");
  }
};

FXVPreview* makeRecording(FXVPreviewPanel* panel, FXVBrowser* browser) {
  return new RecordingPreview(panel, browser);
}
FXVPreview* makeOtherRecording(FXVPreviewPanel* panel, FXVBrowser* browser) {
  return new RecordingPreview(panel, browser);
}

// Chooses the factory by the item's first letter: "o..." gets the other one.
class RecordingPanel : public FXVPreviewPanel {
 public:
  using FXVPreviewPanel::FXVPreviewPanel;
  FXVPreviewFactory factoryFor(const FXVBrowserItem* item) override {
    FXVPreviewPanel::factoryFor(item);
    return plain(item->getName())[0] == u'o' ? makeOtherRecording : makeRecording;
  }
};

class PreviewPanelTest : public optest::OperationTest {
 protected:
  void SetUp() override {
    OperationTest::SetUp();
    fakeMicroseconds = 1'000'000'000;
    previousClock = Processor::SetMonotonicSource(&fakeClock);
    handed.clear();
    browser = new NamedBrowser(&application(), icon());
    shell = new FXShell(&application(), 0, 10, 10, 300, 200);
    holder = new FXVerticalFrame(shell, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  void TearDown() override {
    shell->destroy();
    delete shell;
    delete browser;
    Processor::SetMonotonicSource(previousClock);
    OperationTest::TearDown();
  }
  template <class Panel = RecordingPanel>
  Panel* makePanel(uint32_t options = 0) {
    auto* made = new Panel(holder, browser, options);
    shell->create();
    shell->show();
    return made;
  }
  void makeCurrent(const char16_t* name) {
    const NamedItem item(name);
    browser->setCurrentItem(&item, false);
  }
  void advanceMs(uint64_t milliseconds) {
    fakeMicroseconds += milliseconds * 1000;
    application().handleTimeouts();
  }

  NamedBrowser* browser = nullptr;
  FXShell* shell = nullptr;
  FXVerticalFrame* holder = nullptr;

 private:
  Processor::MonotonicSource previousClock = nullptr;
};

TEST_F(PreviewPanelTest, OnlyTheItemBitsHandThePaneTheItem) {
  struct Case {
    uint32_t mask;
    std::vector<std::u16string> handed;
  };
  const std::vector<Case> cases = {
      {0x010, {}},
      {0x800, {}},
      {0x001, {u"a"}},
      {0x020, {u"a"}},
      // The same item again: the pane first sees no item.
      {0x400, {u"null", u"a"}},
      {0x421, {u"null", u"a"}},
  };
  auto* panel = makePanel();
  makeCurrent(u"a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    handed.clear();
    panel->updateFromTarget(c.mask);
    ASSERT_NE(panel->getPreview(), nullptr) << "every update with an item makes the pane";
    EXPECT_EQ(handed, c.handed);
    EXPECT_TRUE(panel->getPreview()->isShown());
  }
}

TEST_F(PreviewPanelTest, APaneIsReplacedOnlyWhenTheFactoryChanges) {
  auto* panel = makePanel();
  makeCurrent(u"a");
  panel->updateFromTarget(0x20);
  FXVPreview* first = panel->getPreview();
  makeCurrent(u"b");
  panel->updateFromTarget(0x20);
  EXPECT_EQ(panel->getPreview(), first) << "same factory, same pane";
  makeCurrent(u"other");
  panel->updateFromTarget(0x20);
  EXPECT_NE(panel->getPreview(), first);
  EXPECT_EQ(panel->getPreview()->getParent(), panel);
  browser->setCurrentItem(nullptr, false);
  panel->updateFromTarget(0x20);
  EXPECT_EQ(panel->getPreview(), nullptr) << "no current item, no pane";
  EXPECT_EQ(panel->getDefaultWidth(), 0);
}

TEST_F(PreviewPanelTest, WithADelayOnlyBitOneShowsAtOnce) {
  auto* panel = makePanel();
  panel->setDelay(300);
  makeCurrent(u"a");
  panel->updateFromTarget(0x20);
  EXPECT_TRUE(handed.empty());
  EXPECT_TRUE(panel->isTimerPending());
  advanceMs(200);
  // A second update before the timeout starts the wait again.
  makeCurrent(u"b");
  panel->updateFromTarget(0x20);
  advanceMs(200);
  EXPECT_TRUE(handed.empty()) << "the first wait was dropped";
  advanceMs(100);
  EXPECT_EQ(handed, std::vector<std::u16string>{u"b"});
  EXPECT_FALSE(panel->isTimerPending());
  handed.clear();
  makeCurrent(u"c");
  panel->updateFromTarget(0x21);
  EXPECT_EQ(handed, std::vector<std::u16string>{u"c"});
  EXPECT_FALSE(panel->isTimerPending());
}

TEST_F(PreviewPanelTest, OptionHideParentFollowsTheCurrentItem) {
  auto* panel = makePanel(PreviewHideParent);
  EXPECT_FALSE(holder->isShown()) << "hidden at construction";
  makeCurrent(u"a");
  panel->updateFromTarget(0x20);
  EXPECT_TRUE(holder->isShown());
  browser->setCurrentItem(nullptr, false);
  panel->updateFromTarget(0x20);
  EXPECT_FALSE(holder->isShown());
  // The activation command is left to the parent's own handling.
  EXPECT_EQ(panel->handle(panel, fxsel(MsgCommand, FXVPreviewPanel::IdActivate), nullptr), 0);
}

// Through the browser's own notices: the panel listens from create to destroy.
TEST_F(PreviewPanelTest, TheSimplePaneShowsTheBrowsersAnswers) {
  browser->details[u"disk"] = u"<b>Disk 1</b>, 32 MB";
  auto* panel = makePanel<FXVPreviewPanel>();
  EXPECT_EQ(panel->getFlags() & FXVPreviewPanel::PanelFlags, FXVPreviewPanel::PanelFlags);
  EXPECT_EQ(browser->getListeners().count(panel), 1u);
  const NamedItem disk(u"disk");
  browser->makeCurrent(&disk, true);
  application().runWhileEvents(nullptr);
  auto* pane = dynamic_cast<FXVSimplePreview*>(panel->getPreview());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(plain(pane->getTitleLabel()->getText()), u"disk");
  EXPECT_EQ(pane->getIconLabel()->getIcon(), icon());
  EXPECT_EQ(browser->lastIconSize, 1);
  EXPECT_EQ(plain(pane->getBody()->getLayout()->getText()), u"Disk 1, 32 MB");
  EXPECT_TRUE(pane->isShown());
  pane->setItem(nullptr);
  EXPECT_FALSE(pane->isShown());
  shell->destroy();
  EXPECT_EQ(browser->getListeners().count(panel), 0u);
}

}  // namespace VELMORA_TEST_FILE
