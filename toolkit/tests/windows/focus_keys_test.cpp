// Keys and focus moves in composites and shells: the focus chain first, Return also to the
// default window, the target, then navigation; Tab and Shift+Tab that end in a composite and wrap
// in a shell; the initial focus of a created shell.

#include <gtest/gtest.h>

#include "toolkit/app/event.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

class FocusLeaf : public FXWindow {
 public:
  explicit FocusLeaf(FXWindow* parent) : FXWindow(parent, 0, 0, 0, 10, 10) { show(); }
  bool canFocus() const override { return true; }
};

// The window at the end of the focus chain, whether the shell holds the focus or not.
const FXWindow* focusEnd(const FXWindow* window) {
  while (window->getFocus()) window = window->getFocus();
  return window;
}

FXEvent keyEvent(uint32_t code, uint32_t state = 0) {
  FXEvent event;
  event.type = MsgKeyPress;
  event.code = code;
  event.state = state;
  return event;
}

class FocusKeysTest : public wintest::WindowTest {
 protected:
  FXShell* shell() { return new FXShell(&application(), 0, 0, 0, 200, 100); }
  FXComposite* composite(FXWindow* parent) {
    auto* made = new FXComposite(parent, 0, 0, 0, 50, 50);
    made->show();
    return made;
  }
  int32_t press(FXWindow* window, uint32_t code, uint32_t state = 0) {
    FXEvent event = keyEvent(code, state);
    return window->handle(nullptr, fxsel(MsgKeyPress, 0), &event);
  }
};

TEST_F(FocusKeysTest, TabMovesAmongChildrenAndAnswersZeroPastTheLast) {
  FXShell* top = shell();
  FXComposite* parent = composite(top);
  FocusLeaf* a = new FocusLeaf(parent);
  FXWindow* hidden = new FocusLeaf(parent);
  hidden->hide();
  FocusLeaf* b = new FocusLeaf(parent);
  FocusLeaf* c = new FocusLeaf(parent);
  top->create();
  FXEvent tab = keyEvent(0xFF09);
  FXEvent backTab = keyEvent(0xFF09, FXStateShift);

  a->setFocus();
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &tab), 1);
  EXPECT_EQ(parent->getFocus(), b);
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &tab), 1);
  EXPECT_EQ(parent->getFocus(), c);
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &tab), 0);
  EXPECT_EQ(parent->getFocus(), c);
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &backTab), 1);
  EXPECT_EQ(parent->getFocus(), b);
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &backTab), 1);
  EXPECT_EQ(parent->getFocus(), a);
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &backTab), 0);
}

TEST_F(FocusKeysTest, KeysGoToTheFocusChildThenTheTargetThenNavigation) {
  FXShell* top = shell();
  FXComposite* parent = composite(top);
  FocusLeaf* leaf = new FocusLeaf(parent);
  RecordingTarget leafTarget;
  leaf->setTarget(&leafTarget);
  RecordingTarget parentTarget;
  parentTarget.answer = 0;
  parent->setTarget(&parentTarget);
  parent->setSelector(7);
  top->create();
  leaf->setFocus();

  FXEvent letter = keyEvent('a');
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &letter), 1);
  EXPECT_EQ(leafTarget.ofType(MsgKeyPress).size(), 1u);
  EXPECT_TRUE(parentTarget.received.empty());

  // The focus child refuses: the target is asked with the composite's identifier, then the
  // navigation keys; Home and End have no handler anywhere.
  leafTarget.answer = 0;
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &letter), 0);
  ASSERT_EQ(parentTarget.ofType(MsgKeyPress).size(), 1u);
  EXPECT_EQ(parentTarget.ofType(MsgKeyPress)[0].identifier, 7u);
  for (uint32_t code : {0xFF50u, 0x7F95u, 0xFF57u, 0x7F9Cu}) {
    FXEvent key = keyEvent(code);
    EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyPress, 0), &key), 0) << std::hex << code;
  }
  FXEvent release = keyEvent(0xFF09);
  EXPECT_EQ(parent->handle(nullptr, fxsel(MsgKeyRelease, 0), &release), 0);
}

TEST_F(FocusKeysTest, CreateFocusesTheInitialWindowUnlessAChildHasTheFocus) {
  FXShell* top = shell();
  child(top, 0, 0, 10, 10)->show();
  FocusLeaf* first = new FocusLeaf(top);
  FocusLeaf* second = new FocusLeaf(top);
  top->create();
  EXPECT_EQ(top->getFocus(), first);
  delete top;

  top = shell();
  new FocusLeaf(top);
  second = new FocusLeaf(top);
  FocusLeaf* third = new FocusLeaf(top);
  third->setInitial(true);
  top->create();
  EXPECT_EQ(top->getFocus(), third);
  delete top;

  top = shell();
  new FocusLeaf(top);
  second = new FocusLeaf(top);
  second->setFocus();
  third = new FocusLeaf(top);
  third->setInitial(true);
  top->create();
  EXPECT_EQ(top->getFocus(), second);
}

TEST_F(FocusKeysTest, TabAndShiftTabWrapAroundThroughNestedComposites) {
  FXShell* top = shell();
  FocusLeaf* a = new FocusLeaf(top);
  FXComposite* group = composite(top);
  FocusLeaf* b1 = new FocusLeaf(group);
  FocusLeaf* b2 = new FocusLeaf(group);
  FXWindow* disabled = new FocusLeaf(top);
  disabled->disable();
  FocusLeaf* c = new FocusLeaf(top);
  top->create();
  top->show();
  ASSERT_EQ(top->getFocus(), a);

  const FXWindow* forwards[] = {b1, b2, c, a, b1};
  for (const FXWindow* expected : forwards) {
    EXPECT_EQ(press(top, 0xFF09), 1);
    EXPECT_EQ(focusEnd(top), expected);
  }
  const FXWindow* backwards[] = {a, c, b2, b1, a};
  for (const FXWindow* expected : backwards) {
    EXPECT_EQ(press(top, 0xFF09, FXStateShift), 1);
    EXPECT_EQ(focusEnd(top), expected);
  }
}

class ReturnTest : public FocusKeysTest {
 protected:
  void SetUp() override {
    FocusKeysTest::SetUp();
    top = shell();
    field = new FocusLeaf(top);
    field->setTarget(&fieldTarget);
    button = new FocusLeaf(top);
    button->setTarget(&buttonTarget);
    button->setDefault(1);
    top->create();
    top->show();
    field->setFocus();
  }
  FXShell* top = nullptr;
  FocusLeaf* field = nullptr;
  FocusLeaf* button = nullptr;
  RecordingTarget fieldTarget;
  RecordingTarget buttonTarget;
};

TEST_F(ReturnTest, ReachesTheDefaultWindowAlsoAfterTheFocusChildTookIt) {
  EXPECT_EQ(press(top, 0xFF0D), 1);
  EXPECT_EQ(fieldTarget.ofType(MsgKeyPress).size(), 1u);
  EXPECT_EQ(buttonTarget.ofType(MsgKeyPress).size(), 1u);
}

TEST_F(ReturnTest, StaysWithAFocusWindowThatKeepsReturn) {
  top->handle(nullptr, fxsel(MsgFocusIn, 0), nullptr);
  ASSERT_EQ(top->getFocusWindow(), field);
  field->setFlagBits(0x100000, true);
  EXPECT_EQ(press(top, 0xFF0D), 1);
  EXPECT_EQ(fieldTarget.ofType(MsgKeyPress).size(), 1u);
  EXPECT_TRUE(buttonTarget.ofType(MsgKeyPress).empty());
}

TEST_F(ReturnTest, KeypadEnterActsAsReturnWhenNobodyTookIt) {
  fieldTarget.answer = 0;
  buttonTarget.answer = 0;
  for (uint32_t code : {0xFF0Du, 0x7F8Du}) {
    buttonTarget.received.clear();
    EXPECT_EQ(press(top, code), 0);
    EXPECT_EQ(buttonTarget.ofType(MsgKeyPress).size(), code == 0xFF0D ? 2u : 1u)
        << std::hex << code;
  }
}

TEST_F(ReturnTest, WithoutDefaultWindowGoesNowhere) {
  button->setDefault(0);
  fieldTarget.answer = 0;
  EXPECT_EQ(press(top, 0xFF0D), 0);
  EXPECT_TRUE(buttonTarget.received.empty());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
