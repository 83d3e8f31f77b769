// The push button: scripts of pointer and key input and the commands they send; the default
// button and the enter key; the skin frame each state shows; the shared skins; greying and
// hiding without a target; tool-bar and link styles.

#include "toolkit/controls/button.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/app/app_core.h"
#include "toolkit/draw/image.h"
#include "toolkit/tests/controls/controls_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using controlstest::ControlTest;
using controlstest::kAltModifier;
using controlstest::kControlModifier;
using controlstest::kKeypadEnterSym;
using controlstest::kReturn;
using controlstest::kSpace;
using wintest::FocusableWindow;
using wintest::RecordingTarget;

// Shows the skin frame the button would paint now.
class ProbeButton : public FXButton {
 public:
  using FXButton::FXButton;
  using FXButton::skinFrame;
};

class ButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Commands only; the raw input offered first is not taken.
    target.answer = 0;
  }
  ProbeButton* button(const char16_t* text, uint32_t options = FrameOutset, int32_t x = 20,
                      int32_t y = 20) {
    return new ProbeButton(top, FXUnicodeString::fromUtf16(text), nullptr, &target, 7, options,
                           x, y, 80, 24, 4, 4, 2, 2);
  }
  size_t commands() const { return target.ofType(MsgCommand).size(); }
  // Runs a script over the button: P press and R release at its centre, r release outside,
  // o motion outside, i motion inside; S / s space down / up, E / e enter, K / k keypad enter,
  // C / c Control+space, A / a Alt+B.
  void run(FXButton* pushed, const std::string& script) {
    int x, y;
    centreOf(pushed, x, y);
    const int outX = 250, outY = 150;
    for (char step : script) {
      switch (step) {
        case 'P': leftPress(x, y); break;
        case 'R': leftRelease(x, y); break;
        case 'r': leftRelease(outX, outY); break;
        case 'o': pointerTo(outX, outY); break;
        case 'i': pointerTo(x, y); break;
        case 'S': keyPress(kSpace); break;
        case 's': keyRelease(kSpace); break;
        case 'E': keyPress(kReturn); break;
        case 'e': keyRelease(kReturn); break;
        case 'K': keyPress(kKeypadEnterSym); break;
        case 'k': keyRelease(kKeypadEnterSym); break;
        case 'C': keyPress(kSpace, kControlModifier); break;
        case 'c': keyRelease(kSpace, kControlModifier); break;
        case 'A': keyPress('b', kAltModifier); break;
        case 'a': keyRelease('b', kAltModifier); break;
        default: FAIL() << "no step " << step;
      }
    }
  }

  RecordingTarget target;
};

TEST_F(ButtonTest, ScriptsOfPointerAndKeysSendTheCommandOnlyForACompletedPush) {
  struct Case {
    const char* name;
    std::string script;
    bool engaged;
    size_t commands;
    uint8_t finalState;
  } cases[] = {
      {"click", "iPR", false, 1, StateUp},
      {"press, drag out, release outside", "iPor", false, 0, StateUp},
      {"press, drag out and back in, release", "iPoiR", false, 1, StateUp},
      {"pressed and dragged out shows up", "iPo", false, 0, StateUp},
      {"pressed shows down", "iP", false, 0, StateDown},
      {"space", "Ss", false, 1, StateUp},
      {"enter", "Ee", false, 1, StateUp},
      {"keypad enter", "Kk", false, 1, StateUp},
      {"Control+space is not a push", "Cc", false, 0, StateUp},
      {"the hot key sends on the press", "A", false, 1, StateUp},
      {"holding the hot key sends once", "AAAa", false, 1, StateUp},
      {"an engaged button clicked", "iPR", true, 1, StateEngaged},
      {"an engaged button by key", "Ss", true, 1, StateEngaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeTop();
    ProbeButton* pushed = button(u"&Button");
    showShell();
    pushed->handle(pushed, fxsel(MsgFocusSelf, 0), nullptr);
    ASSERT_TRUE(pushed->hasFocus());
    if (c.engaged) pushed->handle(nullptr, fxsel(MsgCommand, FXWindow::IdCheck), nullptr);
    target.received.clear();
    run(pushed, c.script);
    EXPECT_EQ(commands(), c.commands);
    EXPECT_EQ(pushed->getState(), c.finalState);
    for (const wintest::Received& command : target.ofType(MsgCommand))
      EXPECT_EQ(command.identifier, 7u);
    core().mouseGrabWindow = nullptr;
    delete top;
  }
}

TEST_F(ButtonTest, TheTargetThatTakesTheRawInputStopsThePush) {
  ProbeButton* pushed = button(u"Go");
  showShell();
  target.answer = 1;
  run(pushed, "iP");
  EXPECT_EQ(target.ofType(MsgLeftButtonPress).size(), 1u);
  EXPECT_TRUE(pushed->grabbed());
  // Not pressed, the button leaves the release alone; the grab goes.
  run(pushed, "R");
  EXPECT_EQ(target.ofType(MsgLeftButtonRelease).size(), 0u);
  EXPECT_FALSE(pushed->grabbed());
  EXPECT_EQ(commands(), 0u);
  EXPECT_EQ(pushed->getState(), StateUp);
}

TEST_F(ButtonTest, ADefaultButtonTakesEnterUnlessTheFocusWindowKeepsIt) {
  struct Case {
    const char* name;
    bool keepsReturn;
    size_t defaultCommands;
  } cases[] = {
      {"focus window passes enter on", false, 1},
      {"focus window keeps enter", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeTop();
    ProbeButton* defaultButton = button(u"OK", FrameOutset | ButtonDefault);
    auto* field = new FocusableWindow(top, 0, 20, 60, 80, 20);
    RecordingTarget fieldTarget;
    field->setTarget(&fieldTarget);
    field->setFlagBits(FXButton::FlagKeepsReturn, c.keepsReturn);
    showShell();
    EXPECT_TRUE(defaultButton->isDefault());
    field->handle(field, fxsel(MsgFocusSelf, 0), nullptr);
    target.received.clear();
    typeKey(kReturn);
    EXPECT_EQ(fieldTarget.ofType(MsgKeyPress).size(), 1u);
    EXPECT_EQ(commands(), c.defaultCommands);
    delete top;
  }
}

TEST_F(ButtonTest, AnotherFocusedPushButtonTakesEnterItself) {
  ProbeButton* defaultButton = button(u"OK", FrameOutset | ButtonDefault);
  RecordingTarget otherTarget;
  otherTarget.answer = 0;
  auto* other = new FXButton(top, FXUnicodeString::fromUtf16(u"Other"), nullptr, &otherTarget, 9,
                             FrameOutset, 20, 60, 80, 24, 4, 4, 2, 2);
  showShell();
  other->handle(other, fxsel(MsgFocusSelf, 0), nullptr);
  typeKey(kReturn);
  EXPECT_EQ(otherTarget.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(commands(), 0u);
  EXPECT_TRUE(defaultButton->isDefault());
}

TEST_F(ButtonTest, TheSkinFrameFollowsStateFocusAndTheDefaultWindow) {
  ProbeButton* defaultButton = button(u"OK", FrameOutset | ButtonDefault);
  ProbeButton* other = button(u"Other", FrameOutset, 20, 60);
  ProbeButton* flat = button(u"Flat", ButtonToolbar, 20, 100);
  showShell();
  // The shell holds the focus, nothing inside it: the default button shows it.
  EXPECT_EQ(defaultButton->skinFrame(), 4);
  EXPECT_EQ(other->skinFrame(), 0);
  // Another push button takes the focus: it shows frame 4, the default frame 0.
  other->handle(other, fxsel(MsgFocusSelf, 0), nullptr);
  EXPECT_EQ(other->skinFrame(), 4);
  EXPECT_EQ(defaultButton->skinFrame(), 0);
  // The default button focused.
  defaultButton->handle(defaultButton, fxsel(MsgFocusSelf, 0), nullptr);
  EXPECT_EQ(defaultButton->skinFrame(), 4);
  // Under the pointer, pushed, disabled.
  core().cursorWindow = other;
  EXPECT_EQ(other->skinFrame(), 1);
  other->changeState(StateDown);
  EXPECT_EQ(other->skinFrame(), 2);
  other->changeState(StateUp);
  other->disable();
  EXPECT_EQ(other->skinFrame(), 3);
  // A shell without the application's focus shows every button plain.
  core().focusWindow = nullptr;
  EXPECT_EQ(defaultButton->skinFrame(), 0);
  // The tool-bar look: nothing until pointed at or pushed.
  EXPECT_EQ(flat->skinFrame(), -1);
  core().cursorWindow = flat;
  EXPECT_EQ(flat->skinFrame(), 1);
  flat->changeState(StateEngaged);
  core().cursorWindow = nullptr;
  EXPECT_EQ(flat->skinFrame(), 2);
  EXPECT_FALSE(flat->canFocus());
}

TEST_F(ButtonTest, TheSkinsAreSharedAndGoWithTheLastCreatedButton) {
  ProbeButton* first = button(u"One");
  ProbeButton* second = button(u"Two", FrameOutset, 20, 60);
  showShell();
  ASSERT_EQ(FXButton::createdCount(), 2);
  FXImage* skin = FXButton::pushSkin(&application());
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->getWidth(), 20);
  EXPECT_EQ(skin->getHeight(), 115);
  EXPECT_EQ(FXButton::toolbarSkin(&application())->getHeight(), 138);
  EXPECT_EQ(FXButton::pushSkin(&application()), skin);
  first->destroy();
  EXPECT_TRUE(FXButton::skinsLoaded());
  // A deleted button counts as destroyed.
  delete second;
  EXPECT_EQ(FXButton::createdCount(), 0);
  EXPECT_FALSE(FXButton::skinsLoaded());
}

TEST_F(ButtonTest, WithoutATargetAnsweringUpdatesAButtonGreysOrHidesItself) {
  RecordingTarget silent;
  silent.answer = 0;
  ProbeButton* greyed = button(u"Grey", FrameOutset | ButtonAutoGray);
  ProbeButton* hidden = button(u"Hide", FrameOutset | ButtonAutoHide, 20, 60);
  ProbeButton* answered = button(u"Kept", FrameOutset | ButtonAutoGray, 20, 100);
  greyed->setTarget(&silent);
  hidden->setTarget(&silent);
  RecordingTarget answering;
  answered->setTarget(&answering);
  showShell();
  walk();
  EXPECT_FALSE(greyed->isEnabled());
  EXPECT_FALSE(hidden->isShown());
  EXPECT_TRUE(answered->isEnabled());
  // Enabling a hiding button shows it again.
  hidden->enable();
  EXPECT_TRUE(hidden->isShown());
}

TEST_F(ButtonTest, ALinkUnderlinesItsTextAndShowsTheHandUnderThePointer) {
  ProbeButton* link = button(u"Site", ButtonLink);
  showShell();
  EXPECT_EQ(link->getBackColor().getColor(), 0xffffffffu);
  int x, y;
  centreOf(link, x, y);
  pointerTo(x, y);
  EXPECT_TRUE(link->getLabelState() & LabelUnderlineAll);
  EXPECT_EQ(link->getDefaultCursor(), application().getCursor(1));
  pointerTo(250, 150);
  EXPECT_FALSE(link->getLabelState() & LabelUnderlineAll);
  EXPECT_EQ(link->getDefaultCursor(), application().getCursor(0));
}

TEST_F(ButtonTest, TheClassicLookRaisesSinksAndFlattensByState) {
  if (controlstest::kSkinnedLook) GTEST_SKIP() << "the skinned look is this program's";
  ProbeButton* pushed = button(u"Push");
  ProbeButton* flat = button(u"Flat", FrameOutset | ButtonToolbar, 20, 60);
  showShell();
  struct Corners {
    uint32_t topLeft, bottomRight, inside;
  };
  auto corners = [&](FXWindow* window) {
    int16_t x = 0, y = 0;
    window->translateToScreen(x, y);
    return Corners{screenColour(x, y), screenColour(x + window->getWidth() - 1,
                                                    y + window->getHeight() - 1),
                   screenColour(x + 2, y + 2)};
  };
  const Corners up = corners(pushed);
  EXPECT_NE(up.topLeft, up.bottomRight);
  pushed->changeState(StateDown);
  walk();
  const Corners down = corners(pushed);
  EXPECT_EQ(down.topLeft, up.bottomRight);
  EXPECT_EQ(down.bottomRight, up.topLeft);
  EXPECT_EQ(down.inside, up.inside);
  // Engaged, the face takes the hilite colour of the raised edge.
  pushed->changeState(StateEngaged);
  walk();
  EXPECT_EQ(corners(pushed).inside, up.topLeft);
  // A tool-bar button shows no border until the pointer is over it.
  const Corners idle = corners(flat);
  EXPECT_EQ(idle.topLeft, idle.inside);
  int x, y;
  centreOf(flat, x, y);
  pointerTo(x, y);
  const Corners pointed = corners(flat);
  EXPECT_EQ(pointed.topLeft, up.topLeft);
  EXPECT_EQ(pointed.bottomRight, up.bottomRight);
}

TEST_F(ButtonTest, DefaultAndInitialOptionsMarkTheButtonInItsShell) {
  ProbeButton* initial = button(u"Start", FrameOutset | ButtonInitial);
  ProbeButton* plain = button(u"Other", FrameOutset, 20, 60);
  EXPECT_TRUE(initial->isInitial());
  EXPECT_TRUE(initial->isDefault());
  EXPECT_EQ(top->findInitial(), initial);
  EXPECT_FALSE(plain->isDefault());
  // Every push button keeps enter to itself.
  EXPECT_TRUE(plain->getFlags() & FXButton::FlagKeepsReturn);
  // A default button that gains the focus becomes its shell's default again.
  ProbeButton* later = button(u"Later", FrameOutset | ButtonDefault, 20, 100);
  showShell();
  EXPECT_EQ(top->findDefault(), later);
  later->setFlagBits(FXWindow::FlagDefault, false);
  later->handle(later, fxsel(MsgFocusSelf, 0), nullptr);
  EXPECT_TRUE(later->isDefault());
}

TEST_F(ButtonTest, ValueCommandsSetAndReadTheState) {
  ProbeButton* pushed = button(u"Toggle");
  int32_t value = 2;
  pushed->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetIntValue), &value);
  EXPECT_EQ(pushed->getState(), StateEngaged);
  pushed->handle(nullptr, fxsel(MsgCommand, FXWindow::IdUncheck), nullptr);
  EXPECT_EQ(pushed->getState(), StateUp);
  pushed->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetValue), reinterpret_cast<void*>(1));
  pushed->handle(nullptr, fxsel(MsgCommand, FXWindow::IdGetIntValue), &value);
  EXPECT_EQ(value, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
