// The operation dialog on the application base: the banner, the stock button row, the veto and
// apply protocol, and the deferred close that waits for canCloseNow on the close-check chore.

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/app/app_core.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/controls/gradient_frame.h"
#include "widgets/dialogs/operation_dialog.h"
#include "widgets/richtext/text_layout.h"
#include "widgets/richtext/text_view.h"
#include "widgets/tests/operation/operation_fixture.h"

namespace VELMORA_TEST_FILE {

using optest::Hand;
using optest::OperationTest;
using optest::u16text;

constexpr uint32_t kDefaultButton = 0x4000000;

// Answers the protocol's questions as the test sets them and counts them.
class ScriptedDialog : public FXVOperationDialog {
 public:
  using FXVOperationDialog::FXVOperationDialog;
  bool canAccept() override { return ++accepts, acceptAllowed; }
  bool canCancel() override { return ++cancels, cancelAllowed; }
  bool apply() override { return ++applies, applyDone; }
  bool canCloseNow() override {
    ++closeChecks;
    if (busyChecks > 0) {
      --busyChecks;
      if (whileBusy) whileBusy();
      return false;
    }
    return true;
  }
  bool acceptAllowed = true;
  bool cancelAllowed = true;
  bool applyDone = true;
  // canCloseNow answers false this many more times.
  int busyChecks = 0;
  std::function<void()> whileBusy;
  int accepts = 0;
  int cancels = 0;
  int applies = 0;
  int closeChecks = 0;
};

class OperationDialogTest : public OperationTest {
 protected:
  void TearDown() override {
    delete dialog;
    OperationTest::TearDown();
  }
  ScriptedDialog* make(const char16_t* text, FXIcon* bannerIcon, uint32_t options = 0) {
    dialog = new ScriptedDialog(application().getRootWindow(), u16text(u"Operation"),
                                u16text(text), bannerIcon, options);
    return dialog;
  }
  // Runs the dialog modally; `step` runs from inside the loop.
  int32_t run(std::function<void()> step) {
    hand.action = std::move(step);
    dialog->create();
    dialog->show();
    application().addChore(&hand, 1, nullptr, nullptr, false);
    return application().runModalFor(dialog);
  }
  void command(uint32_t id) { dialog->handle(dialog, fxsel(MsgCommand, id), nullptr); }
  std::vector<FXButton*> rowButtons() const {
    std::vector<FXButton*> buttons;
    for (FXWindow* child = dialog->getButtonRow()->getFirst(); child; child = child->getNext())
      buttons.push_back(dynamic_cast<FXButton*>(child));
    return buttons;
  }

  ScriptedDialog* dialog = nullptr;
  Hand hand;
};

TEST_F(OperationDialogTest, TheBannerIsBuiltForAnIconOrATextOnly) {
  struct Case {
    const char16_t* text;
    bool withIcon;
    bool banner;
    const char16_t* shown;
  };
  for (const Case& c : {Case{u"", false, false, u""}, Case{u"", true, true, u""},
                        Case{u"Creates a <b>partition</b>.", false, true, u"Creates a partition."}}) {
    SCOPED_TRACE(int(c.withIcon) + 2 * int(c.banner));
    make(c.text, c.withIcon ? icon() : nullptr);
    ASSERT_EQ(dialog->getBanner() != nullptr, c.banner);
    if (c.banner) {
      EXPECT_EQ(dialog->getFirst(), dialog->getBanner());
      EXPECT_EQ(dialog->getBanner()->getOptions(), 0x100400u);
      EXPECT_EQ(dialog->getBanner()->getGradientColor(),
                application().getColor(15).getColor());
      EXPECT_EQ(optest::plain(dialog->getBannerText()->getLayout()->getText()),
                std::u16string(c.shown));
      // The icon label closes the banner's row.
      auto* iconLabel = dynamic_cast<FXLabel*>(dialog->getBannerText()->getNext());
      ASSERT_NE(iconLabel, nullptr);
      EXPECT_EQ(iconLabel->getIcon(), c.withIcon ? icon() : nullptr);
    } else {
      EXPECT_EQ(dialog->getFirst(), dialog->getContentFrame());
    }
    delete dialog;
    dialog = nullptr;
  }
}

TEST_F(OperationDialogTest, BuildMakesTheAskedButtonsInOrder) {
  struct Case {
    uint32_t buttons;
    uint32_t defaults;
    bool help;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> options;
  };
  const std::vector<Case> cases = {
      {0x0, 0x0, false, {}, {}},
      {0x3, 0x1, false, {68, 67}, {0x4326000, 0x106000}},
      // Defaults without their buttons make nothing; help never becomes the default.
      {0x2, 0xd, false, {67}, {0x106000}},
      // No help in the application: no help button and no gap.
      {0xf, 0x0, false, {68, 67, 69}, {0x326000, 0x106000, 0x106000}},
      {0xf, 0xe, true, {68, 67, 69, 62}, {0x326000, 0x4106000, 0x4106000, 0x106000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons * 16 + c.defaults);
    if (c.help) {
      application().setHelp(u16text(u"index"), [](const FXVHelpRequest&) { return true; });
    }
    make(u"", nullptr);
    dialog->build(c.buttons, c.defaults);
    const std::vector<FXButton*> buttons = rowButtons();
    ASSERT_EQ(buttons.size(), c.ids.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      ASSERT_NE(buttons[i], nullptr);
      EXPECT_EQ(buttons[i]->getSelector(), c.ids[i]);
      EXPECT_EQ(buttons[i]->getOptions(), c.options[i]);
      EXPECT_EQ(buttons[i]->getTarget(), dialog);
    }
    EXPECT_EQ(dialog->getButtonRow()->getOptions(), 0x10004u);
    if (FXButton* apply = dialog->getApplyButton()) {
      EXPECT_FALSE(apply->isEnabled());
    }
    EXPECT_EQ(dialog->getHelpButton() != nullptr, c.help);
    delete dialog;
    dialog = nullptr;
    application().setHelp(FXUnicodeString(), nullptr);
  }
}

TEST_F(OperationDialogTest, TheDialogIsNeverNarrowerThan350) {
  make(u"", nullptr);
  dialog->build(0x1, 0);
  EXPECT_EQ(dialog->getDefaultWidth(), 350);
  delete dialog;
  make(u"<p>A banner whose words run well past three hundred and fifty pixels of width.</p>",
       icon());
  dialog->build(0xf, 0);
  EXPECT_GE(dialog->getDefaultWidth(), 350);
}

TEST_F(OperationDialogTest, VetoesAndApply) {
  make(u"", nullptr);
  dialog->build(0x7, 0);
  dialog->create();
  dialog->acceptAllowed = false;
  dialog->cancelAllowed = false;
  command(68);
  command(67);
  EXPECT_EQ(dialog->accepts, 1);
  EXPECT_EQ(dialog->cancels, 1);
  EXPECT_EQ(dialog->closeChecks, 0) << "a refused request asks nothing more";
  EXPECT_FALSE(dialog->isClosePending());
  FXButton* apply = dialog->getApplyButton();
  apply->enable();
  dialog->applyDone = false;
  command(69);
  EXPECT_TRUE(apply->isEnabled());
  dialog->applyDone = true;
  command(69);
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(dialog->applies, 2);
}

TEST_F(OperationDialogTest, AnAcceptThatMayCloseEndsTheLoopWithOne) {
  make(u"", nullptr);
  dialog->build(0x3, 0x1);
  EXPECT_EQ(run([this] { command(68); }), 1);
  EXPECT_EQ(dialog->closeChecks, 1);
  EXPECT_FALSE(dialog->isShown());
}

// canCloseNow refuses three times: the close waits with the buttons disabled and the wait cursor
// on, and a cancel while it waits replaces the outcome; the dialog then closes once.
TEST_F(OperationDialogTest, ADeferredCloseWaitsAndTakesTheLatestOutcome) {
  make(u"", nullptr);
  dialog->build(0x7, 0x1);
  FXAppCore* core = application().getCore();
  bool sawWaiting = false;
  Hand escape;
  escape.action = [this] { dialog->handle(dialog, fxsel(MsgClose, 0), nullptr); };
  dialog->busyChecks = 3;
  dialog->whileBusy = [&] {
    if (dialog->closeChecks != 2) return;
    // The count stands at one or more: a count-down answers 1.
    const int32_t countedDown = core->endWaitCursor(false);
    core->beginWaitCursor(1);
    sawWaiting = countedDown == 1 && !dialog->getAcceptButton()->isEnabled() &&
                 !dialog->getCancelButton()->isEnabled();
    // Escape while the close waits.
    application().addChore(&escape, 1, nullptr, nullptr, false);
  };
  EXPECT_EQ(run([this] { command(68); }), 0);
  EXPECT_TRUE(sawWaiting);
  EXPECT_EQ(dialog->accepts, 1);
  EXPECT_EQ(dialog->cancels, 1);
  // The accept's check, the chore's refusal, the cancel's check, then the chore's yes.
  EXPECT_EQ(dialog->closeChecks, 4);
  EXPECT_FALSE(dialog->isClosePending());
  EXPECT_EQ(core->endWaitCursor(false), 0) << "the wait cursor was counted once";
  EXPECT_FALSE(dialog->getAcceptButton()->isEnabled()) << "the buttons stay disabled";
}

TEST_F(OperationDialogTest, DestroyDropsAPendingCloseCheck) {
  make(u"", nullptr);
  dialog->build(0x3, 0);
  dialog->create();
  dialog->busyChecks = 1;
  command(68);
  ASSERT_TRUE(dialog->isClosePending());
  dialog->destroy();
  EXPECT_FALSE(dialog->isClosePending());
  application().getCore()->endWaitCursor(false);
}

TEST_F(OperationDialogTest, TheResizableDialogPlacesItsGrip) {
  make(u"", nullptr, OperationResizable);
  dialog->build(0x1, 0);
  dialog->create();
  dialog->resize(400, 200);
  dialog->layout();
  ASSERT_NE(dialog->getGripImage(), nullptr);
  const FXRectangle grip = dialog->getGripRectangle();
  EXPECT_EQ(grip.x, 400 - 16);
  EXPECT_EQ(grip.y, 200 - 17);
  EXPECT_EQ(grip.w, 16);
  EXPECT_EQ(grip.h, 17);
}

TEST_F(OperationDialogTest, GoldenWithBannerAndThreeButtons) {
  make(u"Creates a new <b>partition</b> on the chosen disk.", icon());
  new FXLabel(dialog->getContentFrame(), u16text(u"Size of the new partition:"), nullptr, 0, 0,
              0, 0, 0, 2, 2, 2, 2);
  dialog->build(0x7, 0x1);
  ::testing::AssertionResult matches = ::testing::AssertionFailure();
  EXPECT_EQ(run([&] {
              matches = windowMatches(dialog, "operation_dialog_banner");
              command(67);
            }),
            0);
  EXPECT_TRUE(matches);
}

}  // namespace VELMORA_TEST_FILE
