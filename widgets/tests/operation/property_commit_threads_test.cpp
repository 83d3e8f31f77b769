// A property dialog whose item commits: accepting the modified sheet applies an item that commits
// a FAT16 partition onto a file-backed disk on a worker while the GUI keeps dispatching, and shows
// the commit's progress record in the sheet's status row. The dialog closes once the commit has
// ended in state 5; sfdisk -d reads the partition back.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "appframe/tests/app_fixture.h"
#include "appframe/velmora_app.h"
#include "core/progress_record.h"
#include "disk/tests/apply_fixture.h"
#include "operations/tests/test_messenger.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/property_dialog.h"
#include "widgets/dialogs/property_view.h"
#include "widgets/tests/operation/commit_fixture.h"
#include "widgets/tests/operation/commit_item.h"
#include "widgets/tests/operation/operation_fixture.h"
#include "widgets/tests/operation/property_fixture.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using Processor::ProgressRecord;

constexpr auto kPatience = std::chrono::seconds(60);

std::u16string plainText(const Processor::String& text) {
  return std::u16string(text.getBuffer(), size_t(text.length()));
}

// The shared committing item, whose worker holds after the first entry has posted its text until
// the GUI has looked: the loop is live and the row shows the record.
class LookingItem : public optest::CommitItem {
 public:
  static constexpr uint32_t IdLook = 2;

  LookingItem(FXVelmoraApp& application, FXVPropertyView& view, Processor::Messenger& messenger)
      : CommitItem(application, view, messenger, optest::u16text(u"Disk")) {
    commit.afterStep = [this](int step) {
      if (step != 1) return;
      this->application.addChore(this, IdLook, nullptr, nullptr, false);
      EXPECT_EQ(release.get_future().wait_for(kPatience), std::future_status::ready);
    };
  }

  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    if (fxseltype(selector) != MsgChore || fxselid(selector) != IdLook)
      return CommitItem::handleUnmapped(sender, selector, data);
    look();
    return 1;
  }

  void look() {
    ProgressRecord record;
    record.flags = Processor::kProgressStepText | Processor::kProgressState;
    commit.Read(record);
    heldState = record.state;
    heldRecordText = plainText(record.stepText);
    heldShownText = optest::plain(statusLabel()->getText());
    heldStatusShown = view.getStatusRow()->isShown() && view.getStatusRow()->getHeight() > 0 &&
                      statusLabel()->getWidth() > 0;
    heldBarShown = view.getProgressBar()->isShown();
    release.set_value();
  }

  std::promise<void> release;
  uint32_t heldState = 0;
  std::u16string heldRecordText;
  std::u16string heldShownText;
  bool heldStatusShown = false;
  bool heldBarShown = false;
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
  auto* item = new LookingItem(application, *view, messenger);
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
