// The input dispatcher, the update walk and modal loops over real windows on the headless screen:
// records go straight to the dispatcher with the window the graphics layer would name.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "graphics/cursor.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/app/event.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace wintest;

struct Seen {
  std::string window;
  uint32_t type;
  int32_t clickCount;
  uint32_t state;
  uint32_t code;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> seen;

// A window that records the input and update messages it gets and takes each of them.
class ProbeWindow : public FXWindow {
  FX_CLASS(ProbeWindow)

 public:
  ProbeWindow(FXWindow* parent, const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
      : FXWindow(parent, 0, x, y, width, height), name(name) {}
  int32_t onAny(FXObject*, uint32_t selector, void* data) {
    const auto* event = static_cast<const FXEvent*>(data);
    if (fxseltype(selector) == MsgUpdate || event == nullptr)
      seen.push_back({name, fxseltype(selector), 0, 0, 0});
    else
      seen.push_back({name, fxseltype(selector), event->clickCount, event->state, event->code});
    // A copy: the reaction may delete this window, and itself with it.
    if (const auto reaction = onMessage) reaction(fxseltype(selector));
    return 1;
  }

  std::string name;
  std::function<void(uint32_t type)> onMessage;
};

const FXMapEntry kProbeMap[] = {
    fxmapentry<&ProbeWindow::onAny>(MsgMotion, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgEnter, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgLeave, 0),
    fxmaprange<&ProbeWindow::onAny>(MsgLeftButtonPress, 0, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgLeftButtonRelease, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgMiddleButtonPress, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgMiddleButtonRelease, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgKeyPress, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgKeyRelease, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgFocusSelf, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgUpdate, 0),
    fxmapentry<&ProbeWindow::onAny>(MsgClipboardRequest, 0),
};

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(ProbeWindow, FXWindow, kProbeMap);

namespace {

// Two group boxes side by side in the shell at 10, 10: a button in the first, a label in the
// second.
class Dispatch : public WindowEventsTest {
 protected:
  void SetUp() override {
    WindowEventsTest::SetUp();
    seen.clear();
    boxA = new ProbeWindow(shell, "boxA", 0, 0, 150, 200);
    button = new ProbeWindow(boxA, "button", 10, 10, 50, 20);
    boxB = new ProbeWindow(shell, "boxB", 150, 0, 150, 200);
    label = new ProbeWindow(boxB, "label", 10, 10, 50, 20);
    // The boxes are plain windows: their children are created one by one.
    shell->create();
    button->create();
    label->create();
    showTree(shell);
    core().mouseGrabWindow = nullptr;
  }
  void TearDown() override {
    // Plain windows do not delete their children.
    delete button;
    delete label;
    seen.clear();
    WindowEventsTest::TearDown();
  }
  // A record at a screen point over `window`.
  void post(int code, FXWindow* window, int x, int y, uint32_t time = 0, int modifiers = 0) {
    dispatchPointer(code, window, x, y, time, modifiers);
  }
  void key(int code, int keysym, uint32_t time = 0, int modifiers = 0, int character = 0) {
    dispatchKey(code, keysym, time, modifiers, character);
  }
  std::vector<Seen> ofType(uint32_t type) const {
    std::vector<Seen> result;
    for (const Seen& message : seen) {
      if (message.type == type) result.push_back(message);
    }
    return result;
  }

  ProbeWindow* boxA = nullptr;
  ProbeWindow* button = nullptr;
  ProbeWindow* boxB = nullptr;
  ProbeWindow* label = nullptr;
};

TEST_F(Dispatch, CrossingBetweenGroupBoxesLeavesTheButtonAndItsBoxThenEntersTheOtherBoxAndLabel) {
  post(GrEventMotion, button, 25, 25);
  EXPECT_EQ(core().pointerWindow, button);
  seen.clear();
  post(GrEventMotion, label, 175, 25);
  std::vector<std::pair<std::string, uint32_t>> order;
  for (const Seen& message : seen) order.push_back({message.window, message.type});
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"button", MsgLeave}, {"boxA", MsgLeave}, {"boxB", MsgEnter}, {"label", MsgEnter},
      {"label", MsgMotion}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(core().getCurrentEvent()->winX, 5);
  EXPECT_EQ(core().getCurrentEvent()->rootX, 175);
}

TEST_F(Dispatch, ThePointerTakesTheCursorOfTheWindowUnderItOnlyWhileNoWaitCursorShows) {
  label->setDefaultCursor(app->getCursor(2));
  button->setDefaultCursor(app->getCursor(3));
  post(GrEventMotion, label, 175, 25);
  EXPECT_EQ(GrCurrentCursor(), app->getCursor(2)->getShape());
  app->beginWaitCursor();
  GrCursor* waiting = GrCurrentCursor();
  post(GrEventMotion, button, 25, 25);
  EXPECT_EQ(core().pointerWindow, button);
  EXPECT_EQ(GrCurrentCursor(), waiting);
  app->endWaitCursor();
  post(GrEventMotion, label, 175, 25);
  EXPECT_EQ(GrCurrentCursor(), app->getCursor(2)->getShape());
}

TEST_F(Dispatch, WithAGrabMotionGoesToTheGrabWhichIsToldWhenThePointerLeavesAndComesBack) {
  post(GrEventMotion, button, 25, 25);
  core().mouseGrabWindow = button;
  seen.clear();
  post(GrEventMotion, label, 175, 25);
  post(GrEventMotion, label, 176, 25);
  post(GrEventMotion, button, 26, 26);
  std::vector<std::pair<std::string, uint32_t>> order;
  for (const Seen& message : seen) order.push_back({message.window, message.type});
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"button", MsgLeave}, {"button", MsgMotion}, {"button", MsgMotion},
      {"button", MsgEnter}, {"button", MsgMotion}};
  EXPECT_EQ(order, expected);
  core().mouseGrabWindow = nullptr;
}

TEST_F(Dispatch, FlushingRunsTheWalkAndPaintsEveryExposeButLeavesInputQueued) {
  app->refresh(nullptr);
  GrInputEvent press;
  press.code = GrEventLeftPress;
  press.x = 25;
  press.y = 25;
  GrPostInputEvent(press);
  EXPECT_FALSE(app->flushInputEvents());
  EXPECT_EQ(core().updateWindow, nullptr);
  EXPECT_FALSE(core().refreshRequested);
  EXPECT_FALSE(GrTakeExpose(nullptr));
  EXPECT_TRUE(GrEventPending());
  GrDropPostedEvents();
}

struct ClickStep {
  int code;
  int x;
  uint32_t time;
};

struct ClickCase {
  const char* name;
  std::vector<ClickStep> steps;
  std::vector<int32_t> counts;
};

TEST_F(Dispatch, ClickCountsFollowTimeButtonAndMovement) {
  const ClickCase cases[] = {
      {"300 ms apart", {{2, 25, 0}, {4, 25, 10}, {2, 25, 300}}, {1, 2}},
      {"400 ms apart", {{2, 25, 0}, {4, 25, 10}, {2, 25, 400}}, {1, 1}},
      {"a button change",
       {{2, 25, 0}, {4, 25, 10}, {32, 25, 100}, {64, 25, 110}, {2, 25, 200}},
       {1, 1, 1}},
      {"a 5-pixel move", {{2, 25, 0}, {1, 30, 0}, {4, 30, 10}, {2, 25, 100}}, {1, 2}},
      {"a 6-pixel move", {{2, 25, 0}, {1, 31, 0}, {4, 31, 10}, {2, 25, 100}}, {1, 1}},
  };
  uint32_t base = 10000;
  for (const ClickCase& c : cases) {
    seen.clear();
    for (const ClickStep& step : c.steps) post(step.code, button, step.x, 25, base + step.time);
    std::vector<int32_t> counts;
    for (const Seen& message : seen) {
      if (message.type == MsgLeftButtonPress || message.type == MsgMiddleButtonPress)
        counts.push_back(message.clickCount);
    }
    EXPECT_EQ(counts, c.counts) << c.name;
    base += 10000;
  }
}

TEST_F(Dispatch, AKeyWithoutAFocusGoesToTheActiveWindowAfterItsFocusSelf) {
  core().focusWindow = nullptr;
  core().keyboardGrabWindow = nullptr;
  core().activeWindow = boxA;
  key(GrEventKeyPress, 'a', 5, 0, 'a');
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (Seen{"boxA", MsgFocusSelf, 0, 0, 0}));
  EXPECT_EQ(seen[1].window, "boxA");
  EXPECT_EQ(seen[1].type, uint32_t(MsgKeyPress));
  EXPECT_EQ(core().getCurrentEvent()->text, FXUnicodeString::fromUtf16(u"a"));
  EXPECT_EQ(core().getCurrentEvent()->time, 5u);
}

TEST_F(Dispatch, ControlRightAfterAKeyPressCarries0x800AndKeypadKeysTakeTheToolkitCodes) {
  core().focusWindow = label;
  struct Step {
    int code;
    int keysym;
    uint32_t state;
    uint32_t keyCode;
  };
  const Step steps[] = {
      {GrEventKeyPress, 'a', 0, 'a'},
      {GrEventKeyPress, 0xFFE3, 0x800, 0xFFE3},
      {GrEventKeyRelease, 0xFFE3, 0x800, 0xFFE3},
      {GrEventKeyPress, 0xFFE3, 0, 0xFFE3},
      {GrEventKeyPress, 0xFF8D, 0, 0x7F8D},
      {GrEventKeyPress, 0xFFB0, 0, 0x7FB0},
      {GrEventKeyPress, 0xFFBE, 0, 0xFFBE},
  };
  for (const Step& step : steps) {
    seen.clear();
    key(step.code, step.keysym);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, step.state) << std::hex << step.keysym;
    EXPECT_EQ(seen[0].code, step.keyCode);
  }
}

TEST_F(Dispatch, DragTypesAndDataRequests) {
  EXPECT_EQ(app->registerDragType(FXUnicodeString::fromUtf16(u"*** STRING ***")), 1u);
  const FXUnicodeString name = FXUnicodeString::fromUtf16(u"text/uri-list");
  EXPECT_EQ(app->registerDragType(name), 2u);
  EXPECT_EQ(app->registerDragType(name), 2u);
  EXPECT_EQ(core().getDragTypeName(2), name);
  EXPECT_TRUE(core().getDragTypeName(99).empty());

  // Without an owner: nothing and no message.
  uint8_t* data = reinterpret_cast<uint8_t*>(1);
  uint32_t size = 9;
  core().requestData(FXChannelClipboard, button, 1, data, size);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(seen.empty());

  core().clipboardOwner = label;
  label->onMessage = [this](uint32_t) {
    EXPECT_EQ(core().getCurrentEvent()->requestedType, 1u);
    uint8_t* block = nullptr;
    fxmemdup(&block, 3, "abc");
    core().supplyData(label, 1, block, 3);
  };
  core().requestData(FXChannelClipboard, button, 1, data, size);
  ASSERT_EQ(size, 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), "abc");
  EXPECT_EQ(core().transferData, nullptr);
  fxfree(&data);
  const uint32_t offered[] = {1, 2};
  core().setChannelTypes(FXChannelClipboard, offered, 2);
  uint32_t* types = nullptr;
  uint32_t count = 0;
  core().copyTypes(FXChannelClipboard, button, types, count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(types[1], 2u);
  fxfree(&types);
  // The owner goes: so do its channel and its list.
  delete label;
  label = nullptr;
  EXPECT_EQ(core().clipboardOwner, nullptr);
  core().copyTypes(FXChannelClipboard, button, types, count);
  EXPECT_EQ(count, 0u);
}

TEST_F(Dispatch, ADestroyedWindowTakesItsTimersAndChoresAlong) {
  const FXTimer timer = app->addTimeout(0, label, 1);
  app->addChore(label, 2);
  app->addChore(boxB, 3);
  delete label;
  label = nullptr;
  app->handleTimeouts();
  app->handleChores();
  EXPECT_EQ(ofType(MsgChore).size(), 0u);
  testing::internal::CaptureStderr();
  app->removeTimeout(timer);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " FXAppCore::removeTimeout timer not found!\r\n");
}

TEST_F(Dispatch, TheUpdateWalkIsPreOrderOneWindowPerStepThenAWholeWalkFromTheRoot) {
  while (core().updateStep()) {
  }
  seen.clear();
  app->refresh(boxB);
  ASSERT_TRUE(core().updateStep());
  EXPECT_EQ(seen.size(), 1u);
  while (core().updateStep()) {
  }
  std::vector<std::string> order;
  for (const Seen& message : ofType(MsgUpdate)) order.push_back(message.window);
  EXPECT_EQ(order, (std::vector<std::string>{"boxB", "label", "boxA", "button", "boxB", "label"}));
}

TEST_F(Dispatch, AnUpdateHandlerThatDeletesItsWindowMovesTheWalkToTheParent) {
  while (core().updateStep()) {
  }
  core().updateWindow = label;
  core().windowDestroyed(label);
  EXPECT_EQ(core().updateWindow, boxB);
  // Deleted from its own update handler: the walk goes on from where the deletion left it.
  label->onMessage = [this](uint32_t type) {
    if (type != MsgUpdate) return;
    ProbeWindow* gone = label;
    label = nullptr;
    delete gone;
  };
  app->refresh(label);
  core().refreshRequested = false;
  ProbeWindow* deleted = label;
  EXPECT_TRUE(core().updateStep());
  EXPECT_EQ(label, nullptr);
  EXPECT_NE(core().updateWindow, static_cast<FXWindow*>(deleted));
  while (core().updateStep()) {
  }
}

// Test-only shells: a dialog owned by the main window, and a pop-up that takes input whatever
// loop runs.
class PopupShell : public FXShell {
 public:
  using FXShell::FXShell;
  bool allowsInputWhenModal() const override { return true; }
};

class ModalLoops : public Dispatch {
 protected:
  void SetUp() override {
    Dispatch::SetUp();
    dialog = new FXShell(shell, 0, 40, 40, 100, 80);
    inDialog = new ProbeWindow(dialog, "inDialog", 0, 0, 50, 50);
    popupA = new PopupShell(dialog, 0, 60, 60, 40, 40);
    inPopup = new ProbeWindow(popupA, "inPopup", 0, 0, 40, 40);
    popupB = new PopupShell(popupA, 0, 80, 80, 40, 40);
    for (FXWindow* top : {static_cast<FXWindow*>(dialog), static_cast<FXWindow*>(popupA),
                          static_cast<FXWindow*>(popupB)}) {
      top->create();
      showTree(top);
    }
    driver.reaction = [this](uint32_t step) {
      const std::function<int32_t()> run = steps.at(step);
      run();
      // Handled: the refresh it asks for ends the turn instead of a wait for input.
      return 1;
    };
  }
  // Each chore runs the step of its identifier.
  void then(std::function<int32_t()> step) {
    steps.push_back(std::move(step));
    app->addChore(&driver, uint32_t(steps.size() - 1));
  }

  // Runs the chores' steps in order: each step schedules the next one.
  class StepDriver : public FXObject {
   public:
    int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
      return reaction(fxselid(selector));
    }
    std::function<int32_t(uint32_t)> reaction;
  };

  FXShell* dialog = nullptr;
  ProbeWindow* inDialog = nullptr;
  PopupShell* popupA = nullptr;
  ProbeWindow* inPopup = nullptr;
  PopupShell* popupB = nullptr;
  StepDriver driver;
  std::deque<std::function<int32_t()>> steps;
  std::vector<int32_t> codes;
};

TEST_F(ModalLoops, StopModalThroughTwoPopupLoopsEndsAllThree) {
  then([this] {
    then([this] {
      then([this] { return app->stopModal(dialog, 9), 0; });
      codes.push_back(core().runPopup(popupB));
      return 0;
    });
    codes.push_back(core().runPopup(popupA));
    return 0;
  });
  codes.push_back(app->runModalFor(dialog));
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 0, 9}));
  EXPECT_EQ(core().getInvocation(), nullptr);
}

TEST_F(ModalLoops, RunModalForReusesTheRecordOfAWindowAlreadyModal) {
  then([this] {
    then([this] {
      EXPECT_EQ(core().getInvocation()->previous, nullptr);
      app->stopModal(dialog, 5);
      return 0;
    });
    codes.push_back(app->runModalFor(dialog));
    return 0;
  });
  codes.push_back(app->runModalFor(dialog));
  EXPECT_EQ(codes, (std::vector<int32_t>{5, 5}));
}

TEST_F(ModalLoops, RunModalWhileShownAnswersWhyItEnded) {
  then([this] {
    dialog->hide();
    return 0;
  });
  EXPECT_EQ(app->runModalWhileShown(dialog), 0);
  dialog->show();
  then([this] {
    app->stopModal(dialog, 2);
    return 0;
  });
  EXPECT_EQ(app->runModalWhileShown(dialog), 1);
}

TEST_F(ModalLoops, AClickOnTheMainWindowIsRefusedWhileOneInAPopupOfTheDialogGetsThrough) {
  then([this] {
    seen.clear();
    post(GrEventLeftPress, button, 25, 25, 100);
    post(GrEventLeftRelease, button, 25, 25, 110);
    post(GrEventLeftPress, inPopup, 65, 65, 1000);
    post(GrEventLeftPress, inDialog, 45, 45, 2000);
    EXPECT_FALSE(core().isModalAllowed(button));
    app->stopModal(dialog, 1);
    return 0;
  });
  EXPECT_EQ(app->runModalFor(dialog), 1);
  std::vector<std::string> pressed;
  for (const Seen& message : ofType(MsgLeftButtonPress)) pressed.push_back(message.window);
  EXPECT_EQ(pressed, (std::vector<std::string>{"inPopup", "inDialog"}));
  EXPECT_TRUE(core().isModalAllowed(button));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
