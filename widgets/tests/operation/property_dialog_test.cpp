// The property dialog: its sheet and accept button built once on the first create, its size,
// and what accepting and closing apply: nothing unless the sheet is modified, every item in order
// otherwise, and an item's refusal keeps the dialog open.

#include <gtest/gtest.h>

#include <functional>

#include "toolkit/app/event.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/property_dialog.h"
#include "widgets/dialogs/property_view.h"
#include "widgets/tests/operation/property_fixture.h"

namespace VELMORA_TEST_FILE {

using proptest::Journal;
using proptest::RecordingItem;

constexpr uint32_t kDefaultButton = 0x4000000;

class PropertyDialogTest : public optest::OperationTest {
 protected:
  void TearDown() override {
    if (dialog != nullptr) {
      dialog->destroy();
      delete dialog;
    }
    if (browser != nullptr) browser->Release();
    OperationTest::TearDown();
  }
  FXVPropertyDialog* make() {
    if (browser == nullptr) browser = new optest::NamedBrowser(&application(), nullptr);
    dialog = new FXVPropertyDialog(application().getRootWindow(), browser,
                                   optest::u16text(u"Properties"), FXUnicodeString(), nullptr, 0);
    return dialog;
  }
  // Items A and B, the first answering apply with `aApplies`.
  void fill(bool aApplies) {
    FXVPropertyView* view = dialog->getView();
    view->addItem(nullptr, new RecordingItem(journal, "A", aApplies));
    view->addItem(nullptr, new RecordingItem(journal, "B"));
    view->rebuildTree();
  }
  // Runs the dialog modally; `step` acts from inside its loop. The loop's answer, or -1 when
  // the dialog stayed open (the step's second turn then ends the loop).
  int32_t run(std::function<void()> step) {
    hand.action = [this, step] {
      if (turns++ == 0) {
        step();
        if (dialog->isShown()) application().addChore(&hand, 1);
        return;
      }
      stayedOpen = dialog->isShown();
      application().stopModal(dialog, -1);
    };
    turns = 0;
    stayedOpen = false;
    application().addChore(&hand, 1);
    return dialog->execute(4);
  }
  void command(uint32_t type, uint32_t id) { dialog->handle(dialog, fxsel(type, id), nullptr); }

  optest::NamedBrowser* browser = nullptr;
  FXVPropertyDialog* dialog = nullptr;
  Journal journal;
  optest::Hand hand;
  int turns = 0;
  bool stayedOpen = false;
};

TEST_F(PropertyDialogTest, TheSheetAndTheAcceptButtonAreBuiltOnceAtCreate) {
  make();
  EXPECT_EQ(dialog->getView(), nullptr);
  EXPECT_EQ(dialog->getBrowser(), browser);
  dialog->create();
  FXVPropertyView* view = dialog->getView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getParent(), dialog->getContentFrame());
  EXPECT_EQ(view->getOwner(), browser);
  EXPECT_EQ(view->getOptions(), 0x10000c00u);
  EXPECT_NE(view->getTree(), nullptr);
  ASSERT_NE(dialog->getAcceptButton(), nullptr);
  EXPECT_EQ(dialog->getCancelButton(), nullptr);
  EXPECT_TRUE(dialog->getAcceptButton()->getOptions() & kDefaultButton);
  EXPECT_EQ(dialog->getButtonRow()->numChildren(), 1);
  // Run again after a destroy, the dialog keeps what it built.
  dialog->destroy();
  dialog->create();
  EXPECT_EQ(dialog->getView(), view);
  EXPECT_EQ(dialog->getContentFrame()->numChildren(), 2) << "one sheet, one button row";
  EXPECT_GE(dialog->getDefaultWidth(), 550);
  EXPECT_EQ(dialog->getMinWidth(), 550);
  EXPECT_EQ(dialog->getMinHeight(), 400);
  dialog->show();
  application().runWhileEvents(nullptr);
  EXPECT_GE(dialog->getWidth(), 550);
  EXPECT_GE(dialog->getHeight(), 400);
}

TEST_F(PropertyDialogTest, AcceptAppliesOnlyAModifiedSheetAndARefusalKeepsTheDialog) {
  struct Case {
    bool modified;
    bool aApplies;
    int32_t result;
    Journal applied;
  };
  const Case cases[] = {
      {false, true, 1, {}},
      {false, false, 1, {}},
      {true, true, 1, {"apply A", "apply B"}},
      {true, false, -1, {"apply A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.modified) * 2 + int(c.aApplies));
    make();
    dialog->create();
    fill(c.aApplies);
    dialog->getView()->setModified(c.modified);
    dialog->getView()->showStatus();
    journal.clear();
    const int32_t result = run([&] {
      dialog->handle(dialog->getAcceptButton(), fxsel(MsgCommand, 68), nullptr);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(stayedOpen, c.result == -1);
    std::erase_if(journal, [](const std::string& e) { return e.rfind("apply", 0) != 0; });
    EXPECT_EQ(journal, c.applied);
    EXPECT_FALSE(dialog->getView()->getStatusRow()->isShown()) << "accept hides the status row";
    dialog->destroy();
    delete dialog;
    dialog = nullptr;
  }
}

TEST_F(PropertyDialogTest, CloseAndEscapeApplyNothing) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    make();
    dialog->create();
    fill(true);
    dialog->getView()->setModified(true);
    dialog->getView()->showStatus();
    journal.clear();
    const int32_t result = run([&] {
      if (escape) {
        FXEvent key{};
        key.code = 0xFF1B;
        dialog->handle(dialog, fxsel(MsgKeyPress, 0), &key);
      } else {
        command(MsgClose, 0);
      }
    });
    EXPECT_EQ(result, 0);
    std::erase_if(journal, [](const std::string& e) { return e.rfind("apply", 0) != 0; });
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(dialog->getView()->getStatusRow()->isShown());
    dialog->destroy();
    delete dialog;
    dialog = nullptr;
  }
}

}  // namespace VELMORA_TEST_FILE
