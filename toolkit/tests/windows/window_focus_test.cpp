// The focus chain, the default and the initial window of a shell.

#include <gtest/gtest.h>

#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace wintest;

class WindowFocus : public WindowEventsTest {};

TEST_F(WindowFocus, ChainIsBuiltUpwardAndFocusFlowsOnlyOnceTheShellHasIt) {
  auto* group = container(shell, 0, 0, 100, 100);
  auto* first = new FocusableWindow(group, 0, 0, 0, 10, 10);
  auto* second = new FocusableWindow(group, 0, 0, 20, 10, 10);
  RecordingTarget firstTarget;
  RecordingTarget secondTarget;
  first->setTarget(&firstTarget);
  second->setTarget(&secondTarget);

  first->setFocus();
  EXPECT_EQ(shell->getFocus(), group);
  EXPECT_EQ(group->getFocus(), first);
  EXPECT_TRUE(first->getFlags() & FXWindow::FlagHelp);
  EXPECT_EQ(count(firstTarget, MsgFocusIn), 0u);
  EXPECT_FALSE(first->hasFocus());

  shell->handle(nullptr, fxsel(MsgFocusIn, 0), nullptr);
  EXPECT_TRUE(group->hasFocus());
  EXPECT_TRUE(first->hasFocus());
  EXPECT_EQ(count(firstTarget, MsgFocusIn), 1u);

  // The sibling on the chain lets go before the new one is told.
  second->setFocus();
  EXPECT_EQ(group->getFocus(), second);
  EXPECT_FALSE(first->hasFocus());
  EXPECT_FALSE(first->getFlags() & FXWindow::FlagHelp);
  EXPECT_EQ(count(firstTarget, MsgFocusOut), 1u);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(count(secondTarget, MsgFocusIn), 1u);

  // Not the focus child: only the help flag goes.
  first->handle(nullptr, fxsel(MsgEnter, 0), nullptr);
  first->killFocus();
  EXPECT_FALSE(first->getFlags() & FXWindow::FlagHelp);
  EXPECT_EQ(group->getFocus(), second);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(count(firstTarget, MsgFocusOut), 1u);

  shell->handle(nullptr, fxsel(MsgFocusOut, 0), nullptr);
  EXPECT_FALSE(group->hasFocus());
  EXPECT_FALSE(second->hasFocus());
  EXPECT_EQ(count(secondTarget, MsgFocusOut), 1u);
}

TEST_F(WindowFocus, FocusSelfTakesTheFocusOnlyWhenEnabledShownAndFocusable) {
  auto* plain = new FXWindow(shell, 0, 0, 0, 10, 10);
  auto* hidden = new FocusableWindow(shell, 0, 0, 0, 10, 10);
  auto* disabled = new FocusableWindow(shell, 0, 0, 0, 10, 10);
  auto* able = new FocusableWindow(shell, 0, 0, 0, 10, 10);
  plain->show();
  disabled->show();
  disabled->disable();
  able->show();
  struct Case {
    FXWindow* window;
    int32_t answer;
  } cases[] = {{plain, 0}, {hidden, 0}, {disabled, 0}, {able, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.window->handle(nullptr, fxsel(MsgFocusSelf, 0), nullptr), c.answer);
    EXPECT_EQ(shell->getFocus() == c.window, c.answer == 1);
  }
}

TEST_F(WindowFocus, TheShellsFocusTellsItsDefaultWindowToLookPlainWhenNoChildHasTheFocus) {
  auto* button = new FXWindow(shell, 0, 0, 0, 10, 10);
  RecordingTarget target;
  button->setTarget(&target);
  button->setDefault(1);
  shell->handle(nullptr, fxsel(MsgFocusIn, 0), nullptr);
  EXPECT_EQ(count(target, MsgFocusOut), 1u);
  EXPECT_FALSE(button->hasFocus());
}

TEST_F(WindowFocus, OneDefaultWindowPerShell) {
  auto* group = container(shell, 0, 0, 100, 100);
  auto* ok = new FXWindow(group, 0, 0, 0, 10, 10);
  auto* cancel = new FXWindow(shell, 0, 0, 0, 10, 10);
  EXPECT_EQ(shell->findDefault(), nullptr);

  ok->setDefault(1);
  EXPECT_EQ(shell->findDefault(), ok);
  cancel->setDefault(1);
  EXPECT_FALSE(ok->isDefault());
  EXPECT_EQ(shell->findDefault(), cancel);

  // Mode 0 on a window that is not the default leaves the default flagged; mode 2 changes no flag.
  ok->setDefault(0);
  ok->setDefault(2);
  EXPECT_TRUE(cancel->isDefault());
  EXPECT_FALSE(ok->isDefault());
  cancel->setDefault(2);
  EXPECT_TRUE(cancel->isDefault());
  cancel->setDefault(0);
  EXPECT_EQ(shell->findDefault(), nullptr);

  // Preorder: the first flagged window of the subtree, the window itself first.
  ok->setDefault(1);
  group->setDefault(1);
  ok->setDefault(1);
  EXPECT_EQ(shell->findDefault(), ok);
  EXPECT_EQ(group->findDefault(), ok);
}

TEST_F(WindowFocus, InitialWindowIsTheFlaggedOneElseTheFirstFocusableInTreeOrder) {
  auto* group = container(shell, 0, 0, 100, 100);
  auto* inner = new FocusableWindow(group, 0, 0, 0, 10, 10);
  auto* later = new FocusableWindow(shell, 0, 0, 0, 10, 10);
  auto* last = new FocusableWindow(shell, 0, 0, 0, 10, 10);
  EXPECT_EQ(shell->findInitial(), inner);
  EXPECT_EQ(group->findInitial(), inner);

  later->setInitial(true);
  last->setInitial(true);
  EXPECT_FALSE(later->isInitial());
  EXPECT_TRUE(last->isInitial());
  EXPECT_EQ(shell->findInitial(), last);

  last->setInitial(false);
  EXPECT_FALSE(last->isInitial());
  EXPECT_EQ(shell->findInitial(), inner);

  // A window that cannot take the focus may still be flagged.
  group->setInitial(true);
  EXPECT_EQ(shell->findInitial(), group);

  EXPECT_EQ(topLevel(0, 0, 10, 10)->findInitial(), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
