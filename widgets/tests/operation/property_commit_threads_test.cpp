// A property dialog whose item commits: accepting the modified sheet applies an item that commits
// a FAT16 partition onto a file-backed disk on a worker while the GUI keeps dispatching, and shows
// the commit's progress record in the sheet's status row. The dialog closes once the commit has
// ended in state 5; sfdisk -d reads the partition back.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

#include "appframe/tests/app_fixture.h"
#include "appframe/velmora_app.h"
#include "core/progress_record.h"
#include "disk/tests/apply_fixture.h"
#include "operations/da_commit.h"
#include "operations/engine_seam.h"
#include "operations/tests/test_messenger.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/property_dialog.h"
#include "widgets/dialogs/property_view.h"
#include "widgets/tests/operation/commit_fixture.h"
#include "widgets/tests/operation/operation_fixture.h"
#include "widgets/tests/operation/property_fixture.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::ProgressRecord;

constexpr auto kPatience = std::chrono::seconds(60);
constexpr uint32_t kIdFeed = 1;
constexpr uint32_t kIdLook = 2;

std::u16string plainText(const Processor::String& text) {
  return std::u16string(text.getBuffer(), size_t(text.length()));
}

// The commit tells the GUI of every change to its record with a chore, and holds its worker after
// the first entry has posted its text until the GUI has looked.
class TellingCommit : public Commit {
 public:
  TellingCommit(FXVelmoraApp& application, FXObject& listener)
      : application(application), listener(listener) {}
  void OnJournalStep(int code) override {
    Commit::OnJournalStep(code);
    if (++steps != 1) return;
    application.addChore(&listener, kIdLook, nullptr, nullptr, false);
    EXPECT_EQ(release.get_future().wait_for(kPatience), std::future_status::ready);
  }
  std::promise<void> release;

 protected:
  void Changed(const ProgressRecord& record) override {
    Commit::Changed(record);
    application.addChore(&listener, kIdFeed, nullptr, nullptr, true);
  }

 private:
  FXVelmoraApp& application;
  FXObject& listener;
  std::atomic<int> steps{0};
};

// Applies by committing the engine's journal; the status row follows the commit's record.
class CommitItem : public FXVPropertyItem {
 public:
  CommitItem(FXVelmoraApp& application, FXVPropertyView& view, Processor::Messenger& messenger)
      : FXVPropertyItem(nullptr, optest::u16text(u"Disk")),
        application(application),
        view(view),
        commit(application, *this),
        messenger(messenger) {}

  bool apply() override {
    view.showStatus();
    commit.SetDelegate(&messenger);
    commit.Begin(false);
    application.runInWorkerThread(
        [](void*) {
          Engine().CommitJournal();
          return 1;
        },
        nullptr);
    feed();
    commit.End();
    application.removeChores(this, kIdFeed);
    endState = commit.EndState();
    shownAtEnd = view.getShell()->isShown();
    return endState == Processor::kRunEnded;
  }

  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) != MsgChore) return 0;
    if (fxselid(selector) == kIdFeed) feed();
    if (fxselid(selector) == kIdLook) look();
    return 1;
  }

  // What changed in the record, into the status row: the step's text and the overall share.
  void feed() {
    const optest::ProgressFeed::Changes changes = progress.read(commit);
    if (changes.text) label()->setText(*changes.text);
    if (changes.percent) view.setProgress(*changes.percent);
  }

  // On the GUI thread while the worker is held: the loop is live and the row shows the record.
  void look() {
    ProgressRecord record;
    record.flags = Processor::kProgressStepText | Processor::kProgressState;
    commit.Read(record);
    heldState = record.state;
    heldRecordText = plainText(record.stepText);
    heldShownText = optest::plain(label()->getText());
    heldStatusShown = view.getStatusRow()->isShown() && view.getStatusRow()->getHeight() > 0 &&
                      label()->getWidth() > 0;
    heldBarShown = view.getProgressBar()->isShown();
    commit.release.set_value();
  }

  FXLabel* label() const { return static_cast<FXLabel*>(view.getStatusRow()->getFirst()); }

  FXVelmoraApp& application;
  FXVPropertyView& view;
  TellingCommit commit;
  Processor::Messenger& messenger;
  optest::ProgressFeed progress;
  uint32_t heldState = 0;
  std::u16string heldRecordText;
  std::u16string heldShownText;
  bool heldStatusShown = false;
  bool heldBarShown = false;
  uint32_t endState = 0;
  bool shownAtEnd = false;
};

class PropertyCommitTest : public optest::CommitTest {
 protected:
  optest::Hand hand;
};

TEST_F(PropertyCommitTest, AcceptCommitsUnderTheStatusRowAndClosesAfterTheEnd) {
  JournalFat16Primary(disk, 0, 0);
  FXVelmoraApp& application = app.application();
  auto* dialog = new FXVPropertyDialog(application.getRootWindow(), nullptr,
                                       optest::u16text(u"Properties"), FXUnicodeString(), nullptr,
                                       0);
  ownedDialog = dialog;
  dialog->create();
  FXVPropertyView* view = dialog->getView();
  auto* item = new CommitItem(application, *view, messenger);
  view->addItem(nullptr, item);
  view->rebuildTree();
  view->setModified(true);
  hand.action = [&] {
    dialog->handle(dialog->getAcceptButton(), fxsel(MsgCommand, FXDialogBox::IdAccept), nullptr);
  };
  application.addChore(&hand, 1);
  EXPECT_EQ(dialog->execute(4), 1);

  // While the worker was held the GUI ran and the status row showed the record's text.
  EXPECT_EQ(item->heldState, uint32_t(Processor::kRunStarted));
  EXPECT_FALSE(item->heldRecordText.empty());
  EXPECT_EQ(item->heldShownText, item->heldRecordText);
  EXPECT_TRUE(item->heldStatusShown);
  EXPECT_TRUE(item->heldBarShown);
  // The dialog was still open when the commit ended in state 5, and closed after it.
  EXPECT_EQ(item->endState, uint32_t(Processor::kRunEnded));
  EXPECT_TRUE(item->shownAtEnd);
  EXPECT_FALSE(dialog->isShown());
  EXPECT_EQ(view->getProgress(), 100u);
  const std::vector<std::string> dump = Dump(0);
  ASSERT_EQ(dump.size(), 1u);
  // FAT16, as the CHS or the LBA type.
  EXPECT_TRUE(dump[0].find("type=6,") != std::string::npos ||
              dump[0].find("type=e,") != std::string::npos)
      << dump[0];
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
