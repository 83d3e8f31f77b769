// Keys in a shell: Tab and Shift+Tab wrap around, Return reaches the default window, the keypad's
// Enter acts as Return, Home and End end unhandled.

#include <gtest/gtest.h>

#include "toolkit/app/event.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace wintest;

constexpr uint32_t KeyTab = 0xFF09;
constexpr uint32_t KeyReturn = 0xFF0D;
constexpr uint32_t KeyPadEnter = 0x7F8D;
constexpr uint32_t KeyHome = 0xFF50;
constexpr uint32_t KeyEnd = 0xFF57;
// The multi-line text widget's mark: Return stays with it.
constexpr uint32_t FlagKeepsReturn = 0x100000;

class KeyWindow : public FocusableWindow {
 public:
  using FocusableWindow::FocusableWindow;
  void keepReturn() { flags |= FlagKeepsReturn; }
};

class ShellKeys : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    keys = new FXShell(&*app, 0, 50, 50, 300, 200);
    for (KeyWindow*& field : fields) {
      field = new KeyWindow(keys, 0, 10, 10 + 30 * int32_t(&field - fields), 100, 20);
      field->setTarget(&fieldTarget);
    }
    okButton = new FXWindow(keys, 0, 150, 150, 60, 20);
    okButton->setTarget(&okTarget);
    for (FXWindow* window = keys->getFirst(); window != nullptr; window = window->getNext())
      window->show();
    keys->show();
    keys->create();
    walk();
    keys->handle(nullptr, fxsel(MsgFocusIn, 0), nullptr);
  }
  int32_t press(uint32_t key, uint32_t state = 0) {
    FXEvent event;
    event.type = MsgKeyPress;
    event.code = key;
    event.state = state;
    return keys->handle(nullptr, fxsel(MsgKeyPress, 0), &event);
  }

  FXShell* keys = nullptr;
  KeyWindow* fields[3] = {};
  FXWindow* okButton = nullptr;
  RecordingTarget fieldTarget;
  RecordingTarget okTarget;
};

TEST_F(ShellKeys, TabAndShiftTabWrapAround) {
  fieldTarget.answer = 0;
  fields[2]->setFocus();
  EXPECT_EQ(press(KeyTab), 1);
  EXPECT_EQ(keys->getFocus(), fields[0]);
  EXPECT_EQ(press(KeyTab, FXStateShift), 1);
  EXPECT_EQ(keys->getFocus(), fields[2]);
  EXPECT_EQ(press(KeyTab), 1);
  EXPECT_EQ(press(KeyTab), 1);
  EXPECT_EQ(keys->getFocus(), fields[1]);
}

TEST_F(ShellKeys, ReturnReachesTheDefaultWindowAlsoAfterTheFocusChildTookIt) {
  okButton->setDefault(1);
  fields[0]->setFocus();
  fieldTarget.answer = 1;
  EXPECT_EQ(press(KeyReturn), 1);
  EXPECT_EQ(fieldTarget.ofType(MsgKeyPress).size(), 1u);
  EXPECT_EQ(okTarget.ofType(MsgKeyPress).size(), 1u);

  // Unless the focus window keeps Return for itself.
  fields[0]->keepReturn();
  EXPECT_EQ(press(KeyReturn), 1);
  EXPECT_EQ(fieldTarget.ofType(MsgKeyPress).size(), 2u);
  EXPECT_EQ(okTarget.ofType(MsgKeyPress).size(), 1u);
}

TEST_F(ShellKeys, KeypadEnterActsAsReturn) {
  okButton->setDefault(1);
  fields[0]->setFocus();
  fieldTarget.answer = 0;
  okTarget.answer = 1;
  // The composite passes Return itself; the shell passes either code and answers 0.
  struct Case {
    uint32_t key;
    int32_t answer;
  } cases[] = {{KeyReturn, 1}, {KeyPadEnter, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    size_t before = okTarget.ofType(MsgKeyPress).size();
    EXPECT_EQ(press(c.key), c.answer);
    EXPECT_EQ(okTarget.ofType(MsgKeyPress).size(), before + 1);
  }
  // Without a default window neither goes anywhere.
  okButton->setDefault(0);
  size_t before = okTarget.ofType(MsgKeyPress).size();
  EXPECT_EQ(press(KeyReturn), 0);
  EXPECT_EQ(press(KeyPadEnter), 0);
  EXPECT_EQ(okTarget.ofType(MsgKeyPress).size(), before);
}

TEST_F(ShellKeys, HomeAndEndEndUnhandled) {
  fieldTarget.answer = 0;
  fields[1]->setFocus();
  for (uint32_t key : {KeyHome, KeyEnd, 0x7F95u, 0x7F9Cu}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(press(key), 0);
    EXPECT_EQ(keys->getFocus(), fields[1]);
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
