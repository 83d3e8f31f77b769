// The pending dialog over a real commit: the real engine creates a FAT16 primary on a file-backed
// disk on a worker while the dialog runs modally on this thread, and a feeder thread hands the
// commit's progress to the dialog's locked setters, as the disk-administration application will.
// The images are read back with sfdisk and fsck.fat.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "appframe/messenger.h"
#include "appframe/tests/app_fixture.h"
#include "appframe/velmora_app.h"
#include "core/progress_record.h"
#include "disk/da_engine.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "operations/da_commit.h"
#include "operations/engine_seam.h"
#include "operations/tests/test_messenger.h"
#include "operations/user_operation.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/machine_needs.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/pending_dialog.h"
#include "widgets/tests/dialogs/pending_feed.h"
#include "widgets/tests/dialogs/pending_fixture.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::ProgressRecord;

constexpr uint32_t kCylinder = 63 * 16;
constexpr uint32_t kDiskSectors = 65536;
constexpr auto kPatience = std::chrono::seconds(60);

using Application = apptest::HeldApplication;

using pendingfeed::Feed;
using pendingfeed::JournalCreate;

// Reads one sector of its disk when the journal reaches it.
class ReadSectorOperation : public UserOperation {
 public:
  ReadSectorOperation(stddisk* disk, uint32_t sector) : disk_(disk), sector_(sector) {}
  int32_t EngineValue() override { return 100; }
  void Describe(Processor::String& text) override { text = u"read a sector"; }
  bool Run() override {
    std::vector<uint8_t> buffer(disk_->sector_size);
    uint32_t done = 0;
    return disk_->sector_op(kSectorRead, sector_, buffer.data(), 1, done) && done == 1;
  }

 private:
  stddisk* disk_;
  uint32_t sector_;
};

// What the application's messenger does with the engine's questions: the box request as the
// GUI messenger translates it, its owner the pending dialog, shown by showMessageBox from the
// asking thread.
class DialogMessenger : public Processor::Messenger {
 public:
  DialogMessenger(FXVelmoraApp* application, FXWindow* owner) : translator(application) {
    translator.setParentWindow(owner);
  }
  uint32_t Ask(const Processor::Message& question) override {
    ++asked;
    FXVMessageBoxParams request = translator.boxRequest(question);
    return FXVMessenger::answerFromBox(showMessageBox(request));
  }
  void Post(std::unique_ptr<Processor::PostedCall>) override {}
  void CancelPosts() override {}

  FXVMessenger translator;
  std::atomic<int> asked{0};
};

// Clicks the button of the message box on screen that answers `answer`; looks again until one
// is there.
class BoxClicker : public FXObject {
 public:
  BoxClicker(FXApp* application, uint32_t answer) : application(application), answer(answer) {}
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    auto* box = dynamic_cast<FXVMessageBoxImpl*>(application->getModalWindow());
    FXButton* button = nullptr;
    for (uint32_t bit = 0; box != nullptr && bit < 13 && button == nullptr; ++bit)
      if (FXVMessenger::answerFromBox(1u << bit) == answer) button = box->buttonFor(1u << bit);
    if (button == nullptr) {
      application->addTimeout(5, this, 1);
      return 1;
    }
    owner = box->getOwner();
    clicked = true;
    button->getTarget()->handle(button, fxsel(MsgCommand, button->getSelector()), nullptr);
    return 1;
  }
  FXApp* application;
  uint32_t answer;
  FXWindow* owner = nullptr;
  bool clicked = false;
};

// Holds the second journal entry until the user's cancel has reached the commit, and tells the
// GUI thread to press Cancel when it gets there.
class CancellingCommit : public Commit {
 public:
  void OnJournalStep(int code) override {
    if (++steps == 2) {
      atSecond();
      EXPECT_EQ(cancelled.get_future().wait_for(kPatience), std::future_status::ready);
    }
    Commit::OnJournalStep(code);
  }
  int steps = 0;
  std::function<void()> atSecond;
  std::promise<void> cancelled;
};

class PendingCommitTest : public dtest::ApplyTest {
 protected:
  void SetUp() override {
    ApplyTest::SetUp();
    if (IsSkipped()) return;
    // The disk is read before the application holds the GUI: the engine asks its questions
    // holding the disk, so no thread may take the disk while it holds the GUI.
    disk = Disk("label: dos\n", kDiskSectors);
    ASSERT_NE(disk, nullptr);
    app.start();
  }
  void TearDown() override {
    if (dialog != nullptr) {
      dialog->destroy();
      delete dialog;
    }
    if (!IsSkipped()) app.stop();
    ApplyTest::TearDown();
  }

  void MakeDialog() {
    if (dialog != nullptr) return;
    dialog = new FXVPendingDialog(app.application().getRootWindow(),
                                  FXUnicodeString::fromUtf16(u"Applying"), 0, 0, 0, 0, 0, 4, 4,
                                  4, 4, 4, 4);
    dialog->create();
  }

  // The journal committed on a worker, its progress fed to the dialog from a third thread while
  // this one runs the dialog modally; the commit's final state.
  uint32_t Run(Commit& commit, Processor::Messenger* asking = nullptr) {
    MakeDialog();
    commit.SetDelegate(asking != nullptr ? asking : &messenger);
    commit.Begin(false);
    std::atomic<bool> done{false};
    std::thread worker([&] {
      Engine().CommitJournal();
      done = true;
    });
    std::thread feeder([&] {
      bool cancelSent = false;
      ProgressRecord record;
      const auto poll = [&] {
        record.flags = pendingfeed::RecordFlags();
        commit.Read(record);
        Feed(*dialog, record);
      };
      while (!done) {
        poll();
        if (dialog->isCancelRequested() && !cancelSent) {
          cancelSent = true;
          commit.Cancel();
          if (onCancel) onCancel();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      worker.join();
      poll();
      FXVelmoraApp::lockGui();
      dialog->getApp()->stopModal(dialog, 1);
      FXVelmoraApp::unlockGui(true);
    });
    dialog->show();
    EXPECT_EQ(app.application().runModalFor(dialog), 1);
    feeder.join();
    commit.End();
    return commit.EndState();
  }

  Application app;
  stddisk* disk = nullptr;
  testing::ScriptedMessenger messenger;
  FXVPendingDialog* dialog = nullptr;
  std::function<void()> onCancel;
};

TEST_F(PendingCommitTest, AFat16PartitionIsCreatedUnderTheDialog) {
  if (!vtest::HaveTool("fsck.fat")) return vtest::MachineLacks("fsck.fat");
  JournalCreate(disk, 0);
  Commit commit;
  EXPECT_EQ(Run(commit), 5u);
  EXPECT_GT(dialog->getOverallTotal(), 0u);
  EXPECT_EQ(dialog->getOverallProgress(), dialog->getOverallTotal());
  // The commit's last record opens its final step (0 of 1) and names it.
  EXPECT_EQ(dialog->getStepTotal(), 1u);
  EXPECT_FALSE(dialog->isCancelRequested());
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u);
  EXPECT_TRUE(partitions[0].type == 0x06 || partitions[0].type == 0x0E)
      << int(partitions[0].type);
  const vtest::CheckerResult check =
      vtest::RunChecker({"fsck.fat", "-n", Region(0, partitions[0].start, partitions[0].size)});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
}

// The user presses Cancel when the second partition is about to be made and confirms.
TEST_F(PendingCommitTest, ACancelConfirmedInTheDialogStopsAfterTheFirstStep) {
  JournalCreate(disk, 30 * kCylinder);
  JournalCreate(disk, 0);
  CancellingCommit commit;
  pendingtest::Actor user;
  user.action = [this] {
    dialog->handle(dialog, fxsel(MsgCommand, FXDialogBox::IdCancel), nullptr);
    FXTopWindow* question = dialog->getConfirmation();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isShown());
    pendingtest::answerQuestion(dialog, 0x4);
  };
  commit.atSecond = [&] {
    app.application().addChore(&user, 1, nullptr, nullptr, false);
    FXVelmoraApp::wakeEventLoop();
  };
  onCancel = [&] { commit.cancelled.set_value(); };
  EXPECT_EQ(Run(commit), 4u);
  EXPECT_TRUE(dialog->isCancelRequested());
  const std::vector<dtest::listed> partitions = dtest::SfdiskPartitions(Image(0));
  ASSERT_EQ(partitions.size(), 1u) << "sfdisk reads the table the first step wrote";
  EXPECT_EQ(partitions[0].start, 63u);
}

// The engine's sector-error question comes up as a message box over the dialog; retry reads the
// sector again and the run ends well.
TEST_F(PendingCommitTest, ASectorErrorIsAskedOverTheDialogAndRetried) {
  JournalCreate(disk, 30 * kCylinder);
  JournalCreate(disk, 0);
  Select(disk, 0);
  constexpr uint32_t kSecondStart = 31 * kCylinder;
  (new ReadSectorOperation(disk, kSecondStart + 1))->Enqueue();
  // The whole request fails, then the sector alone: the question; then the retry reads it.
  static_cast<vtest::FileDisk&>(*disk).FailReads(kSecondStart + 1, 2);
  MakeDialog();
  DialogMessenger asking(&app.application(), dialog);
  BoxClicker user(&app.application(), Processor::kButtonRetry);
  app.application().addTimeout(5, &user, 1);
  Commit commit;
  EXPECT_EQ(Run(commit, &asking), 5u);
  EXPECT_EQ(asking.asked.load(), 1);
  EXPECT_TRUE(user.clicked);
  EXPECT_EQ(user.owner, dialog) << "the box belongs to the pending dialog";
  EXPECT_EQ(dtest::SfdiskPartitions(Image(0)).size(), 2u);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
