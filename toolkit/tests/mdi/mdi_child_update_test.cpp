// What the frame answers to the GUI update of its commands in each state, messages it passes on
// to its content, and the window menu it opens from the keyboard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/menus/popup.h"
#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

class MdiUpdate : public mditest::MdiTest {
 protected:
  // The commands the frame sent back to an update request, as letters: E enable, D disable,
  // S show, H hide.
  static std::string answersTo(FXMDIChild* child, uint32_t identifier) {
    RecordingTarget sender;
    child->handle(&sender, fxsel(MsgUpdate, identifier), nullptr);
    std::string letters;
    for (const wintest::Received& record : sender.ofType(MsgCommand)) {
      switch (record.identifier) {
        case FXWindow::IdEnable: letters += 'E'; break;
        case FXWindow::IdDisable: letters += 'D'; break;
        case FXWindow::IdShow: letters += 'S'; break;
        case FXWindow::IdHide: letters += 'H'; break;
        default: letters += '?';
      }
    }
    return letters;
  }
};

TEST_F(MdiUpdate, EachStateEnablesItsCommands) {
  struct Case {
    const char* name;
    uint32_t decorations;
    uint32_t command;  // brings the state, 0 for normal
    // Close, maximise, minimise, restore, window; then the menu bar's close and window button.
    std::vector<std::string> answers;
  };
  const uint32_t all = DecorMask;
  const Case cases[] = {
      {"normal", all, 0, {"E", "E", "E", "D", "E", "H", "H"}},
      {"maximised", all, FXWindow::IdMdiMaximize, {"E", "D", "E", "E", "E", "SE", "ES"}},
      {"minimised", all, FXWindow::IdMdiMinimize, {"E", "E", "D", "E", "E", "H", "H"}},
      {"bare", MdiTitle | MdiBorder, 0, {"D", "D", "D", "D", "D", "H", "H"}},
  };
  const uint32_t identifiers[] = {FXWindow::IdMdiClose,     FXWindow::IdMdiMaximize,
                                  FXWindow::IdMdiMinimize,  FXWindow::IdMdiRestore,
                                  FXWindow::IdMdiWindow,    FXWindow::IdMdiMenuClose,
                                  FXWindow::IdMdiMenuWindow};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FXMDIChild* child = frame(u"Updated", 10, 10, 200, 150);
    child->setDecorations(test.decorations);
    showAll();
    if (test.command != 0) command(child, test.command);
    std::vector<std::string> answers;
    for (uint32_t identifier : identifiers) answers.push_back(answersTo(child, identifier));
    EXPECT_EQ(answers, test.answers);
    child->destroy();
    delete child;
  }
}

TEST_F(MdiUpdate, TheMaximisedFramesMenuBarButtonGetsItsMenuAndIcon) {
  FXMDIChild* child = frame(u"Menu", 10, 10, 200, 150);
  auto* menu = new FXPopup(shell, 0, 0, 0, 50, 40);
  child->setMenu(menu);
  auto* barButton = new FXMenuButton(shell, FXUnicodeString(), nullptr, nullptr, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0);
  showAll();
  command(child, FXWindow::IdMdiMaximize);
  child->handle(barButton, fxsel(MsgUpdate, FXWindow::IdMdiMenuWindow), nullptr);
  EXPECT_TRUE(barButton->isShown());
  EXPECT_TRUE(barButton->isEnabled());
  EXPECT_EQ(child->getMenu(), menu);
  // The pane the button posts is the frame's window menu.
  menu->create();
  barButton->handle(nullptr, fxsel(MsgCommand, FXWindow::IdPost), nullptr);
  EXPECT_TRUE(menu->isShown());
  barButton->handle(nullptr, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
  // Restored, the frame hides the button again.
  command(child, FXWindow::IdMdiRestore);
  child->handle(barButton, fxsel(MsgUpdate, FXWindow::IdMdiMenuWindow), nullptr);
  EXPECT_FALSE(barButton->isShown());
}

TEST_F(MdiUpdate, TheContextMenuCommandPostsTheWindowMenu) {
  FXMDIChild* child = frame(u"Keys", 10, 10, 200, 150);
  auto* menu = new FXPopup(shell, 0, 0, 0, 50, 40);
  child->setMenu(menu);
  showAll();
  menu->create();
  command(child, FXWindow::IdContextMenu);
  EXPECT_TRUE(menu->isShown());
  child->getWindowButton()->handle(nullptr, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
}

// A content window that answers what no entry of its own takes.
class AnsweringContent : public FXWindow {
 public:
  using FXWindow::FXWindow;
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void*) override {
    from = sender;
    heard = selector;
    return 7;
  }
  FXObject* from = nullptr;
  uint32_t heard = 0;
};

TEST_F(MdiUpdate, UnmatchedMessagesGoToTheContent) {
  constexpr uint32_t kUnknown = 900;
  auto* bare = new FXMDIChild(client, FXUnicodeString(), nullptr, nullptr, 0, 10, 10, 200, 150);
  EXPECT_EQ(bare->handle(nullptr, fxsel(MsgCommand, kUnknown), nullptr), 0);
  auto* content = new AnsweringContent(bare, 0, 0, 0, 10, 10);
  RecordingTarget sender;
  EXPECT_EQ(bare->handle(&sender, fxsel(MsgCommand, kUnknown), nullptr), 7);
  EXPECT_EQ(content->from, &sender);
  EXPECT_EQ(content->heard, fxsel(MsgCommand, kUnknown));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
