// The pending dialog on the headless screen: the estimate on an injected clock, the pause, the
// cancel question, the close button and the banner's size.

#include <gtest/gtest.h>

#include <string>

#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/switcher.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/tests/dialogs/pending_fixture.h"

namespace VELMORA_TEST_FILE {

using pendingtest::PendingTest;

TEST_F(PendingTest, TheEstimateFollowsItsRules) {
  makeDialog(0);
  dialog->handle(dialog, fxsel(MsgCommand, FXVPendingDialog::IdSetOverallTotal),
                 reinterpret_cast<void*>(100));
  setSeconds(1000);
  dialog->setOverallProgress(1);  // starts the clock
  struct Step {
    double at;  // seconds since the clock started
    uint32_t progress;
    const char16_t* shown;
  };
  // 75 left at 25 after 30 s: 90 s. Nothing while 10 s or less have passed; a higher estimate
  // waits for the refresh, a lower one shows at once.
  const Step steps[] = {
      {9, 5, u""},
      {10, 5, u""},
      {30, 25, u"1 min 30 s"},
      {35, 25, u"1 min 30 s"},   // 105 s: higher, within 10 s of the last
      {37, 40, u"56 s"},         // 56 s: lower
      {48, 40, u"1 min 12 s"},   // 72 s: higher, 11 s later
  };
  for (const Step& step : steps) {
    setSeconds(1000 + step.at);
    dialog->setOverallProgress(step.progress);
    EXPECT_EQ(timeText(), step.shown) << step.at;
  }
}

TEST_F(PendingTest, TheRemainingTimeSplitsIntoDaysHoursMinutesAndSeconds) {
  makeDialog(0);
  dialog->showRemainingTime(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
  EXPECT_EQ(timeText(), u"2 d 3 h 4 min 5 s");
  dialog->showRemainingTime(3600);
  EXPECT_EQ(timeText(), u"1 h 0 s");
}

TEST_F(PendingTest, AnEstimateTooLargeFor32BitsShowsAsTheLargestValue) {
  makeDialog(0);
  dialog->handle(dialog, fxsel(MsgCommand, FXVPendingDialog::IdSetOverallTotal),
                 reinterpret_cast<void*>(0xffffffffu));
  setSeconds(1000);
  dialog->setOverallProgress(1);
  setSeconds(1011);
  dialog->updateEstimate(4000000);
  // 0xffffffff s: 49710 days 6 h 28 min 15 s.
  EXPECT_EQ(timeText(), u"49710 d 6 h 28 min 15 s");
}

TEST_F(PendingTest, APauseMovesTheStartByItsWholeSeconds) {
  makeDialog(0);
  dialog->handle(dialog, fxsel(MsgCommand, FXVPendingDialog::IdSetOverallTotal),
                 reinterpret_cast<void*>(100));
  setSeconds(1000);
  dialog->setOverallProgress(1);
  const int64_t start = dialog->getClockStartSeconds();
  setSeconds(1002);
  dialog->pauseClock();
  setSeconds(1006.5);
  dialog->resumeClock();
  EXPECT_EQ(dialog->getClockStartSeconds(), start + 4);
  EXPECT_EQ(dialog->getPausedTotalMs(), 4500);
  dialog->resumeClock();  // not paused: nothing
  EXPECT_EQ(dialog->getPausedTotalMs(), 4500);
}

TEST_F(PendingTest, WithoutEstimateTheBarsMoveAndTheTimeStaysEmpty) {
  makeDialog(PendingNoEstimate);
  dialog->handle(dialog, fxsel(MsgCommand, FXVPendingDialog::IdSetOverallTotal),
                 reinterpret_cast<void*>(100));
  setSeconds(1000);
  dialog->setOverallProgress(1);
  dialog->pauseClock();
  setSeconds(1030);
  dialog->resumeClock();
  dialog->setOverallProgress(25);
  EXPECT_EQ(dialog->getOverallProgress(), 25u);
  EXPECT_EQ(timeText(), u"");
  EXPECT_EQ(dialog->getPausedTotalMs(), 0);
}

TEST_F(PendingTest, TheCommandsReachTheirWidgets) {
  makeDialog(0);
  const auto send = [this](uint32_t id, uintptr_t value) {
    dialog->handle(dialog, fxsel(MsgCommand, id), reinterpret_cast<void*>(value));
  };
  send(FXVPendingDialog::IdSetStepTotal, 50);
  send(FXVPendingDialog::IdSetStepProgress, 20);
  EXPECT_EQ(dialog->getStepTotal(), 50u);
  EXPECT_EQ(dialog->getStepProgress(), 20u);
  send(FXVPendingDialog::IdSetState, 2);
  EXPECT_EQ(dialog->getSwitcher()->getCurrent(), 2);
  send(FXVPendingDialog::IdEnableCancel, 0);
  EXPECT_FALSE(dialog->getCancelButton()->isEnabled());
  send(FXVPendingDialog::IdEnableCancel, 1);
  EXPECT_TRUE(dialog->getCancelButton()->isEnabled());
}

TEST_F(PendingTest, CancelAsksAndOnlyTheYesAnswerRaisesTheFlag) {
  makeDialog(0);
  dialog->show();
  struct Answer {
    uintptr_t button;
    bool cancelled;
  };
  for (const Answer& answer : {Answer{0x8, false}, Answer{0x4, true}}) {
    dialog->handle(dialog, fxsel(MsgCommand, FXDialogBox::IdCancel), nullptr);
    FXTopWindow* question = dialog->getConfirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isShown());
    EXPECT_EQ(application().getModalWindow(), question);
    // Cancel again while it is open only shows the same question.
    dialog->handle(dialog, fxsel(MsgCommand, FXDialogBox::IdCancel), nullptr);
    EXPECT_EQ(dialog->getConfirmation(), question);
    pendingtest::answerQuestion(dialog, uint32_t(answer.button));
    EXPECT_EQ(dialog->getConfirmation(), nullptr);
    EXPECT_EQ(dialog->isCancelRequested(), answer.cancelled) << answer.button;
  }
}

TEST_F(PendingTest, ADisabledCancelAsksNothingAndHideConfirmationHidesTheQuestion) {
  makeDialog(0);
  dialog->show();
  dialog->getCancelButton()->disable();
  dialog->handle(dialog, fxsel(MsgCommand, FXDialogBox::IdCancel), nullptr);
  EXPECT_EQ(dialog->getConfirmation(), nullptr);
  dialog->getCancelButton()->enable();
  dialog->handle(dialog, fxsel(MsgCommand, FXDialogBox::IdCancel), nullptr);
  FXTopWindow* question = dialog->getConfirmation();
  ASSERT_NE(question, nullptr);
  dialog->hideConfirmation();
  EXPECT_FALSE(question->isShown());
  EXPECT_NE(application().getModalWindow(), question);
  dialog->handle(dialog, fxsel(MsgCommand, FXDialogBox::IdCancel), nullptr);
  EXPECT_EQ(dialog->getConfirmation(), question) << "the same question comes back";
  EXPECT_TRUE(question->isShown());
  EXPECT_FALSE(dialog->isCancelRequested());
}

TEST_F(PendingTest, CloseWithTheCloseButtonOptionEndsTheModalLoopWithZero) {
  makeDialog(PendingCloseButton);
  ASSERT_NE(dialog->getCloseButton(), nullptr);
  pendingtest::Actor closer;
  closer.action = [this] { dialog->handle(dialog, fxsel(MsgClose, 0), nullptr); };
  application().addChore(&closer, 1, nullptr, nullptr, false);
  dialog->show();
  EXPECT_EQ(application().runModalFor(dialog), 0);
  EXPECT_FALSE(dialog->isCancelRequested());
}

TEST_F(PendingTest, TheBannerSetsTheSizeAndTakesItsColour) {
  makeDialog(0);
  EXPECT_EQ(dialog->getBannerColumn(), nullptr);
  EXPECT_EQ(dialog->getDefaultWidth(), 370);
  EXPECT_EQ(dialog->getDefaultHeight(370), 400);
  dialog->destroy();
  delete dialog;
  dialog = new FXVPendingDialog(application().getRootWindow(), FXUnicodeString(), 0, 0, 0, 0, 0,
                                4, 4, 4, 4, 4, 4);
  addResource("banner.png", apptest::PngBytes(100, 320));
  addResource("velmora.png", apptest::PngBytes(100, 60));
  dialog->create();
  ASSERT_NE(dialog->getBannerColumn(), nullptr);
  EXPECT_EQ(dialog->getDefaultWidth(), 370 + 100);
  EXPECT_EQ(dialog->getBannerColor(), 0xff00ff00u);
  dialog->setBannerColor(0xff102030);
  for (FXWindow* child = dialog->getBannerColumn()->getFirst(); child != nullptr;
       child = child->getNext())
    EXPECT_EQ(child->getBackColor().getColor(), 0xff102030u);
}

}  // namespace VELMORA_TEST_FILE
