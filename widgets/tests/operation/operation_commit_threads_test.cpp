// The operation dialog over a real commit: accept starts the commit of a FAT16 partition on a
// file-backed disk on a worker, and the dialog holds its close until the commit has ended,
// feeding a progress row in its content frame from the commit's record at every close check.
// The image is read back with sfdisk -d.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "appframe/tests/app_fixture.h"
#include "appframe/velmora_app.h"
#include "core/progress_record.h"
#include "disk/da_engine.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "operations/da_commit.h"
#include "operations/engine_seam.h"
#include "operations/tests/test_messenger.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/operation_dialog.h"
#include "widgets/dialogs/progress_status.h"
#include "widgets/tests/operation/commit_fixture.h"
#include "widgets/tests/operation/operation_fixture.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::ProgressRecord;

constexpr uint32_t kCylinder = 63 * 16;
constexpr auto kPatience = std::chrono::seconds(60);

// Holds the journal entry of number `holdAt` (from 1) until the test lets it go.
class HeldCommit : public Commit {
 public:
  explicit HeldCommit(int holdAt) : holdAt(holdAt) {}
  void OnJournalStep(int code) override {
    if (++steps == holdAt) {
      EXPECT_EQ(release.get_future().wait_for(kPatience), std::future_status::ready);
    }
    Commit::OnJournalStep(code);
  }
  int holdAt;
  std::atomic<int> steps{0};
  std::promise<void> release;
};

// The dialog a disk screen would build: accept commits the journal on a worker; the close waits
// for the worker; cancel while it runs cancels the commit.
class CommitDialog : public FXVOperationDialog {
 public:
  CommitDialog(FXWindow* owner, Commit& commit, Processor::Messenger& messenger)
      : FXVOperationDialog(owner, optest::u16text(u"Apply"),
                           optest::u16text(u"Creates the <b>partition</b>."), nullptr, 0),
        commit(commit),
        messenger(messenger) {
    status = new FXVProgressStatus(getContentFrame(), 0x400);
    build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
  }
  ~CommitDialog() override { join(); }

  bool canAccept() override {
    commit.SetDelegate(&messenger);
    commit.Begin(false);
    worker = std::thread([this] {
      Engine().CommitJournal();
      done = true;
    });
    return true;
  }
  bool canCancel() override {
    ++cancels;
    if (worker.joinable() && !done) commit.Cancel();
    return true;
  }
  bool canCloseNow() override {
    ++checks;
    if (whileChecking) whileChecking();
    feed();
    if (worker.joinable() && !done) return false;
    join();
    return true;
  }
  void hide() override {
    if (isShown()) ++closes;
    FXVOperationDialog::hide();
  }

  void join() {
    if (!worker.joinable()) return;
    worker.join();
    feed();
    commit.End();
  }
  // What changed in the commit's record, into the status row.
  void feed() {
    const optest::ProgressFeed::Changes changes = progress.read(commit);
    if (changes.text) status->setText(*changes.text);
    if (changes.percent) status->setProgress(int32_t(*changes.percent));
  }

  Commit& commit;
  Processor::Messenger& messenger;
  FXVProgressStatus* status;
  std::thread worker;
  std::atomic<bool> done{false};
  optest::ProgressFeed progress;
  int checks = 0;
  int cancels = 0;
  int closes = 0;
  std::function<void()> whileChecking;
};

class OperationCommitTest : public optest::CommitTest {
 protected:
  // Presses accept from inside the modal loop, with `whileChecking` run at every close check;
  // answers the loop's result.
  int32_t Run(Commit& commit, std::function<void()> whileChecking) {
    dialog = new CommitDialog(app.application().getRootWindow(), commit, messenger);
    ownedDialog = dialog;
    dialog->whileChecking = std::move(whileChecking);
    hand.action = [this] {
      dialog->handle(dialog->getAcceptButton(), fxsel(MsgCommand, FXDialogBox::IdAccept),
                     nullptr);
    };
    dialog->create();
    dialog->show();
    app.application().addChore(&hand, 1, nullptr, nullptr, false);
    return app.application().runModalFor(dialog);
  }

  CommitDialog* dialog = nullptr;
  optest::Hand hand;
};

TEST_F(OperationCommitTest, AcceptWaitsForTheCommitAndClosesOnceWithOne) {
  JournalFat16Primary(disk, 0, 0);
  HeldCommit commit(1);
  FXAppCore* core = app.application().getCore();
  bool looked = false;
  int32_t countedDown = -1;
  bool buttonsDisabled = false;
  // The second check comes from the close-check chore while the commit is held: look at the
  // waiting dialog, then let the commit go on.
  const int32_t result = Run(commit, [&] {
    if (dialog->checks != 2) return;
    countedDown = core->endWaitCursor(false);
    core->beginWaitCursor(1);
    buttonsDisabled =
        !dialog->getAcceptButton()->isEnabled() && !dialog->getCancelButton()->isEnabled();
    looked = true;
    commit.release.set_value();
  });
  EXPECT_EQ(result, 1);
  ASSERT_TRUE(looked);
  EXPECT_EQ(countedDown, 1) << "the wait cursor is on while the close waits";
  EXPECT_TRUE(buttonsDisabled);
  EXPECT_EQ(core->endWaitCursor(false), 0) << "the wait cursor was counted once";
  EXPECT_EQ(dialog->closes, 1);
  EXPECT_EQ(dialog->cancels, 0);
  EXPECT_EQ(commit.EndState(), 5u);
  // The status row shows the record: the last step's text and the full bar.
  EXPECT_FALSE(dialog->status->getTextLabel()->getText().empty());
  EXPECT_EQ(dialog->status->getBar()->getProgress(), 100u);
  EXPECT_TRUE(dialog->status->getBar()->isShown());
  const std::vector<std::string> dump = Dump(0);
  ASSERT_EQ(dump.size(), 1u);
  // FAT16, as the CHS or the LBA type.
  EXPECT_TRUE(dump[0].find("type=6,") != std::string::npos ||
              dump[0].find("type=e,") != std::string::npos)
      << dump[0];
}

// Escape while the second partition is held goes through canCancel, which cancels the commit;
// the dialog closes once with 0 when the worker has stopped.
TEST_F(OperationCommitTest, EscapeDuringTheRunCancelsTheCommit) {
  JournalFat16Primary(disk, 0, 30 * kCylinder);
  JournalFat16Primary(disk, 0, 0);
  HeldCommit commit(2);
  optest::Hand escape;
  escape.action = [&] {
    FXEvent key{};
    key.code = 0xFF1B;
    dialog->handle(dialog, fxsel(MsgKeyPress, 0), &key);
    commit.release.set_value();
  };
  bool escaped = false;
  const int32_t result = Run(commit, [&] {
    if (escaped || commit.steps.load() < 2) return;
    escaped = true;
    app.application().addChore(&escape, 1, nullptr, nullptr, false);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dialog->cancels, 1);
  EXPECT_EQ(dialog->closes, 1);
  EXPECT_EQ(commit.EndState(), 4u);
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u) << "sfdisk reads the table the first step wrote";
  EXPECT_EQ(partitions[0].start, 63u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
