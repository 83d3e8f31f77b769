// The base of the mover wizards over the scripted engine: which page shows a step, the journal
// marks put in and taken out again, the disk clearing behind a lock, and the start check.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "disk/da_ids.h"
#include "toolkit/windows/root_window.h"
#include "wizards/mover/mover_callback.h"
#include "wizards/tests/mover/mover_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using movertest::MoverTest;
using movertest::Sent;

constexpr intptr_t kDisk = 0x210;

TEST_F(MoverTest, StepsShowTheirPages) {
  struct Case {
    int32_t step;
    int32_t page;
  };
  const Case cases[] = {{0, 0},       {1, 10},       {2, 11},       {3, 12},
                        {4, INT_MAX}, {-1, INT_MAX}, {-7, INT_MAX}, {12, INT_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(wizard().mapPageId(c.step), c.page);
  }
}

TEST_F(MoverTest, FileSystemKindTable) {
  const int32_t kinds[] = {0, 8, 9, 6, 4, 3, 10, 1, 5, 2};
  for (int32_t row = 0; row < FXVMoverWizard::FsKindRows; ++row) {
    EXPECT_EQ(FXVMoverWizard::fsKindAt(row), kinds[row]);
    EXPECT_EQ(FXVMoverWizard::fsKindIndex(kinds[row]), row);
  }
  EXPECT_EQ(FXVMoverWizard::fsKindIndex(7), 10);
  EXPECT_EQ(FXVMoverWizard::fsKindIndex(-1), 10);
}

TEST_F(MoverTest, SetJournalMarkSwitchesJournalingOnForTheMarkOnly) {
  wizard();
  take();
  wizard().setJournalMark(257);
  const std::vector<Sent> expected{{da_cmd::kPushValue, da_cmd::kJournalOff},
                                   {da_cmd::kJournalOff, 0},
                                   {da_cmd::kStepMark, 257},
                                   {da_cmd::kPopValue, da_cmd::kJournalOff}};
  EXPECT_EQ(take(), expected);
}

TEST_F(MoverTest, RollBackTakesOutTheMarkAndEverythingAfterIt) {
  const std::vector<intptr_t> all{255, 256, 257, 258, 259, 261, 262};
  for (size_t at = 0; at < all.size(); ++at) {
    SCOPED_TRACE(all[at]);
    journal.marks = all;
    wizard();
    take();
    wizard().rollBackToMark(int32_t(all[at]));
    EXPECT_EQ(journal.marks, std::vector<intptr_t>(all.begin(), all.begin() + long(at)));
    const std::vector<Sent> sent = take();
    size_t undos = 0;
    for (const Sent& each : sent) undos += each.first == DaProcessor::testing::kUndoToMark;
    EXPECT_EQ(undos, all.size() - at);
    // Journaling on around the undo steps, and the pending operation ended afterwards.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], Sent(da_cmd::kPushValue, da_cmd::kJournalOff));
    EXPECT_EQ(sent[1], Sent(da_cmd::kJournalOff, 0));
    EXPECT_NE(std::find(sent.begin(), sent.end(), Sent(da_cmd::kPopValue, da_cmd::kJournalOff)),
              sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), Sent(da_cmd::kFinishPending, 0)), sent.end());
  }
}

TEST_F(MoverTest, RollBackStopsWhenTheJournalNoLongerMoves) {
  // No mark 258 in the journal, and an undo step that changes nothing.
  journal.marks = {255, 256};
  engine.command_effects[DaProcessor::testing::kUndoToMark] = [](intptr_t) {};
  wizard();
  take();
  wizard().rollBackToMark(258);
  size_t undos = 0;
  for (const Sent& each : take()) undos += each.first == DaProcessor::testing::kUndoToMark;
  EXPECT_EQ(undos, 2u);
  EXPECT_EQ(journal.marks, (std::vector<intptr_t>{255, 256}));
}

TEST_F(MoverTest, ClearDiskQueuesNothingWhenTheLockIsRefused) {
  struct Case {
    int lockAnswer;
    bool cleared;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.lockAnswer);
    engine.command_answers[da_cmd::kLockDiskPartitions] = c.lockAnswer;
    wizard();
    take();
    journal.marks.clear();
    EXPECT_EQ(wizard().clearDisk(kDisk), c.cleared);
    const std::vector<Sent> sent = take();
    const bool erased =
        std::find(sent.begin(), sent.end(), Sent(da_cmd::kEraseDisk, 0)) != sent.end();
    EXPECT_EQ(erased, c.cleared);
    EXPECT_EQ(journal.marks, c.cleared ? std::vector<intptr_t>{256} : std::vector<intptr_t>{});
    // The settings saved at the start come back whatever happened.
    EXPECT_EQ(sent.front(), Sent(da_cmd::kPushValue, 139));
    EXPECT_EQ(sent.back(), Sent(da_cmd::kPopValue, 139));
  }
}

TEST_F(MoverTest, DiskTests) {
  engine.queries[200] = 66;
  EXPECT_TRUE(wizard().hasLayoutB(kDisk));
  EXPECT_FALSE(wizard().isDiskEmpty(kDisk));
  engine.queries[200] = 0;
  EXPECT_FALSE(wizard().hasLayoutB(kDisk));
  // Two free regions and no partition.
  int steps = 0;
  engine.command_effects[da_cmd::kNextViewNode] = [&](intptr_t) { ++steps; };
  engine.query_functions[50] = [&]() -> intptr_t { return steps <= 2 ? 0x500 + steps : 0; };
  engine.queries[36] = 0x100;
  take();
  EXPECT_TRUE(wizard().isDiskEmpty(kDisk));
  // The walk keeps to the disk: its computer's filter is set with the disk's.
  const std::vector<Sent> walked = take();
  EXPECT_NE(std::find(walked.begin(), walked.end(), Sent(da_cmd::kListComputerFilter, 0x100)),
            walked.end());
  EXPECT_NE(std::find(walked.begin(), walked.end(), Sent(da_cmd::kListDiskFilter, kDisk)),
            walked.end());
  EXPECT_EQ(walked.back(), Sent(da_cmd::kPopValue, 139));
  // A partition after the first region.
  steps = 0;
  engine.query_functions[231] = [&]() -> intptr_t { return steps == 2 ? 1 : 0; };
  EXPECT_FALSE(wizard().isDiskEmpty(kDisk));
}

TEST_F(MoverTest, OneDiskStaysOnTheWelcomePage) {
  engine.queries[36] = 0x100;
  engine.queries[201] = 1;
  EXPECT_FALSE(wizard().startWizard());
  const std::vector<datest::AskedBox> boxes = askedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 1u);
  EXPECT_EQ(boxes[0].text, datest::catalogueText(1634));
  // The callback is on the engine's stack from here on, and leaves it with the window.
  EXPECT_TRUE(wizard().isCallbackPushed());
  wizard().destroy();
  EXPECT_FALSE(wizard().isCallbackPushed());
}

TEST_F(MoverTest, CancelDropsTheJournal) {
  engine.queries[36] = 0x100;
  engine.queries[201] = 1;
  journal.marks = {256, 257};
  wizard().onCancel(nullptr, 0, nullptr);
  EXPECT_FALSE(journal.rewound);
  wizard().startWizard();
  wizard().onCancel(nullptr, 0, nullptr);
  EXPECT_TRUE(journal.rewound);
  wizard().destroy();
}

// A pass the engine refused keeps its edit open with recording on: Cancel ends the edit and puts
// recording back off before the rewind, so nothing of the pass survives the wizard.
TEST_F(MoverTest, CancelEndsTheRefusedEditBeforeTheRewind) {
  engine.queries[36] = 0x100;
  engine.queries[201] = 2;
  wizard().startWizard();
  wizard().queueStatus = {FXVMoverWizard::QueueRefused, 5};
  take();
  wizard().onCancel(nullptr, 0, nullptr);
  EXPECT_TRUE(journal.rewound);
  const std::vector<Sent> expected{
      {da_cmd::kFinishPending, 0}, {da_cmd::kJournalOff, 1}, {da_cmd::kFinishPending, 0}};
  EXPECT_EQ(take(), expected);
  EXPECT_EQ(wizard().queueStatus.status, 0);
  wizard().destroy();
}

TEST_F(MoverTest, EndPagesOnlyClose) {
  wizard().onEnterPage(FXVMoverWizard::StepNothingQueued);
  EXPECT_FALSE(wizard().commitsOnFinish());
  wizard().onEnterPage(FXVMoverWizard::StepSummary);
  EXPECT_FALSE(wizard().commitsOnFinish());
  EXPECT_TRUE(wizard().canFinish());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE

namespace VELMORA_TEST_FILE {
namespace {

// Every shared page as a step of its own, so each can be entered.
class EveryPage : public FXVMoverWizard {
 public:
  explicit EveryPage(FXWindow* owner)
      : FXVMoverWizard(owner, FXUnicodeString(), nullptr, nullptr, nullptr) {}
  int32_t mapPageId(int32_t step) override {
    return step >= PageLoop && step <= PageNothingQueued ? step : FXVMoverWizard::mapPageId(step);
  }
};

TEST_F(MoverTest, EverySharedPageShows) {
  auto owned = std::make_unique<EveryPage>(da().getRootWindow());
  EveryPage& pages = *owned;
  pages.create();
  for (int32_t id = FXVMoverWizard::PageLoop; id <= FXVMoverWizard::PageNothingQueued; ++id) {
    SCOPED_TRACE(id);
    pages.switchToPage(id);
    EXPECT_EQ(pages.getCurrentPageId(), id);
    ASSERT_NE(pages.findPage(id), nullptr);
    EXPECT_NE(pages.findPage(id)->pageWindow, nullptr);
  }
  // The loop page's notice is the item the loop shows from its second pass on.
  EXPECT_NE(pages.noticeItem, nullptr);
  // The wizard goes while a page with the browsers' views is up.
  pages.switchToPage(FXVMoverWizard::PageTargetDisk);
  owned.reset();
}

}  // namespace
}  // namespace VELMORA_TEST_FILE

namespace VELMORA_TEST_FILE {
namespace {

TEST_F(MoverTest, LinuxWarningGoesOnOnlyWithTheFirstButton) {
  for (uint32_t pressed : {1u, 2u}) {
    SCOPED_TRACE(pressed);
    answerBox = [&](const datest::AskedBox&) { return pressed; };
    EXPECT_EQ(wizard().confirmLinuxWarning(&wizard()), pressed == 1);
    const datest::AskedBox box = askedBoxes().back();
    EXPECT_EQ(box.kind, 12u);
    EXPECT_EQ(box.buttons, 0x10000003u);
    EXPECT_EQ(box.key, u"LinuxWarning");
    EXPECT_EQ(box.text, datest::catalogueText(1304));
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
