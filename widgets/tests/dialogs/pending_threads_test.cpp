// The pending dialog's setters from two worker threads while the GUI thread runs it modally:
// every update holds the GUI lock, and the cancel flag is read without one.

#include <gtest/gtest.h>

#include <thread>

#include "appframe/velmora_app.h"
#include "toolkit/app/app.h"
#include "widgets/tests/dialogs/pending_fixture.h"

namespace VELMORA_TEST_FILE {

using pendingtest::PendingTest;

constexpr uint32_t kRounds = 300;

void feed(FXVPendingDialog* dialog, uint32_t offset) {
  const FXUnicodeString caption = FXUnicodeString::fromUtf16(u"Copying");
  const FXUnicodeString text = FXUnicodeString::fromUtf16(u"<b>Step</b> of the run");
  for (uint32_t round = 1; round <= kRounds; ++round) {
    dialog->setTotalLocked(kRounds);
    dialog->setProgressLocked(round);
    dialog->setOverallProgressLocked(round + offset);
    dialog->setElapsedLocked(round);
    dialog->setCaptionLocked(caption);
    dialog->setTextLocked(text);
    if (round % 50 == 0) dialog->setStateLocked1();
    if (round % 50 == 25) dialog->setStateLocked0();
    dialog->setCancelEnabledLocked(round % 2 == 0);
    pendingtest::fakeMilliseconds += 100;
    if (dialog->isCancelRequested()) return;
  }
}

TEST_F(PendingTest, SettersFromTwoThreadsWhileTheDialogRunsModally) {
  makeDialog(0);
  dialog->setOverallTotalLocked(2 * kRounds);
  pendingtest::Actor starter;
  std::thread first, second, stopper;
  starter.action = [&] {
    first = std::thread(feed, dialog, 0);
    second = std::thread(feed, dialog, kRounds);
    stopper = std::thread([&] {
      first.join();
      second.join();
      FXVelmoraApp::lockGui();
      dialog->getApp()->stopModal(dialog, 7);
      FXVelmoraApp::unlockGui(true);
    });
  };
  application().addChore(&starter, 1, nullptr, nullptr, false);
  dialog->show();
  EXPECT_EQ(application().runModalFor(dialog), 7);
  stopper.join();
  EXPECT_EQ(dialog->getStepTotal(), kRounds);
  EXPECT_EQ(dialog->getStepProgress(), kRounds);
  EXPECT_FALSE(dialog->isCancelRequested());
}

}  // namespace VELMORA_TEST_FILE
