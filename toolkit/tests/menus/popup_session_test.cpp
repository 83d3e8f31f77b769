// A pop-up's session on the headless screen, driven through the input dispatcher as the user
// would: opening with its grabs or under a grab owner (a plain window standing for a menu bar),
// presses outside and on its border, highlight moves, hot keys and the keys and events that
// close it; and the mouse grab handed between the grab holder and the entries.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/input_event.h"
#include "graphics/mouse.h"
#include "toolkit/app/event.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/layout/frame.h"
#include "toolkit/menus/popup.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

struct Unpost {
  uint32_t type;
  uint32_t identifier;
  uintptr_t data;
  friend bool operator==(const Unpost&, const Unpost&) = default;
};

// A window that keeps every message no map entry takes (the unpost requests among them).
class UnmappedRecorder : public FXWindow {
 public:
  using FXWindow::FXWindow;
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    kept.push_back({fxseltype(selector), fxselid(selector), reinterpret_cast<uintptr_t>(data)});
    return 1;
  }
  std::vector<Unpost> kept;
};

// A pop-up entry of 60 x 20 that accepts the highlight or refuses it.
class Entry : public UnmappedRecorder {
  FX_CLASS(Entry)

 public:
  Entry(FXWindow* parent, const char* name, bool accepts)
      : UnmappedRecorder(parent, 0, 0, 0, 0, 0), name(name), accepts(accepts) {
    flags |= FlagShown;
  }
  int32_t getDefaultWidth() override { return 60; }
  int32_t getDefaultHeight(int32_t) override { return 20; }
  // Data 1 asks whether the entry can be highlighted; data 0 highlights it.
  int32_t onActivate(FXObject*, uint32_t, void* data) {
    if (data != nullptr) return accepts ? 1 : 0;
    setFlagBits(FlagActive, true);
    return 1;
  }
  int32_t onDeactivate(FXObject*, uint32_t, void*) {
    setFlagBits(FlagActive, false);
    return 1;
  }

  std::string name;
  bool accepts;
};

const FXMapEntry kEntryMap[] = {
    fxmapentry<&Entry::onActivate>(MsgActivate, 0),
    fxmapentry<&Entry::onDeactivate>(MsgDeactivate, 0),
};

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(Entry, UnmappedRecorder, kEntryMap);

namespace {

constexpr uint32_t KeyDown = 0xFF54;
constexpr uint32_t KeyUp = 0xFF52;

// The shell of the window tests at 10, 10 holds a receiver of re-delivered presses at screen
// 30, 30 (100 x 100) and the grab owner at screen 210, 10 (100 x 20). The pop-up belongs to the
// shell and holds three entries; with its one-pixel outline it is 62 x 62.
class PopupSession : public wintest::WindowEventsTest {
 protected:
  void SetUp() override {
    WindowEventsTest::SetUp();
    receiver = child(shell, 20, 20, 100, 100);
    receiver->setTarget(&receiverTarget);
    grabOwner = new UnmappedRecorder(shell, 0, 200, 0, 100, 20);
    grabOwner->setTarget(&ownerTarget);
    shell->create();
    showTree(shell);
    popup = new FXPopup(shell, FrameOutline, 0, 0, 0, 0);
    entries = {new Entry(popup, "A", true), new Entry(popup, "B", false),
               new Entry(popup, "C", true)};
    popup->create();
    core().mouseGrabWindow = nullptr;
    core().keyboardGrabWindow = nullptr;
  }
  void key(int code, int keysym, int modifiers = 0, int character = 0) {
    dispatchKey(code, keysym, 0, modifiers, character);
  }
  std::string highlighted() const {
    const auto* active = static_cast<const Entry*>(popup->getActiveChild());
    return active != nullptr ? active->name : "none";
  }
  // Forgets the buttons held and the grab a re-delivered press left.
  void releaseEverything() {
    core().event.state = 0;
    core().mouseGrabWindow = nullptr;
    core().keyboardGrabWindow = nullptr;
  }

  FXWindow* receiver = nullptr;
  UnmappedRecorder* grabOwner = nullptr;
  RecordingTarget receiverTarget;
  RecordingTarget ownerTarget;
  FXPopup* popup = nullptr;
  std::vector<Entry*> entries;
};

class RecordingShell : public wintest::TestContainer {
 public:
  using TestContainer::TestContainer;
  void setPopupOpen(bool open) override { opens.push_back(open); }
  std::vector<bool> opens;
};

TEST_F(PopupSession, OpensWithBothGrabsOrNoneUnderAGrabOwnerAndTellsItsOwnersShell) {
  auto* ownerShell = new RecordingShell(&application(), nullptr, 0, 400, 300, 50, 50);
  ownerShell->create();
  auto* owned = new FXPopup(ownerShell, 0, 0, 0, 0, 0);
  new Entry(owned, "A", true);
  owned->create();

  owned->popup(nullptr, 100, 100, 0, 0);
  EXPECT_TRUE(owned->isShown());
  EXPECT_EQ(core().mouseGrabWindow, owned);
  EXPECT_EQ(core().keyboardGrabWindow, owned);
  EXPECT_EQ(owned->getGrabOwner(), owned);
  owned->popdown();
  EXPECT_FALSE(owned->isShown());
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  EXPECT_EQ(core().keyboardGrabWindow, nullptr);

  owned->popup(grabOwner, 100, 100, 0, 0);
  EXPECT_TRUE(owned->isShown());
  EXPECT_EQ(core().mouseGrabWindow, nullptr);
  EXPECT_EQ(core().keyboardGrabWindow, nullptr);
  EXPECT_EQ(owned->getGrabOwner(), grabOwner);
  owned->popdown();
  EXPECT_EQ(owned->getGrabOwner(), owned);
  EXPECT_EQ(ownerShell->opens, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PopupSession, APressOutsideClosesItAndTheWindowThereGetsAnEntryAndTheLeftOrRightPress) {
  struct Case {
    int code;
    uint32_t redelivered;
  };
  // Only the left button's state bit makes a left press; any other becomes a right press.
  const Case cases[] = {{GrEventLeftPress, MsgLeftButtonPress},
                        {GrEventRightPress, MsgRightButtonPress},
                        {GrEventMiddlePress, MsgRightButtonPress}};
  for (const Case& c : cases) {
    receiverTarget.received.clear();
    popup->popup(nullptr, 200, 100, 0, 0);
    dispatchPointer(c.code, receiver, 50, 60);
    EXPECT_FALSE(popup->isShown());
    std::vector<uint32_t> types;
    for (const auto& message : receiverTarget.received) types.push_back(message.type);
    EXPECT_EQ(types, (std::vector<uint32_t>{MsgEnter, c.redelivered})) << c.code;
    // In the receiver's own coordinates.
    EXPECT_EQ(core().getCurrentEvent()->winX, 20);
    EXPECT_EQ(core().getCurrentEvent()->winY, 30);
    releaseEverything();
  }
}

TEST_F(PopupSession, APressOnItsBorderOrOnAnEntryWhileItHoldsTheGrabOnlyClosesIt) {
  // The pop-up lies over the receiver: closing must not hand the press to what lay beneath.
  const int points[][2] = {{100, 100}, {161, 161}, {120, 125}};
  for (const auto& point : points) {
    receiverTarget.received.clear();
    popup->popup(nullptr, 100, 100, 0, 0);
    dispatchPointer(GrEventLeftPress, popup, point[0], point[1]);
    EXPECT_FALSE(popup->isShown());
    EXPECT_TRUE(receiverTarget.received.empty()) << point[0] << ", " << point[1];
    EXPECT_EQ(core().mouseGrabWindow, nullptr);
    releaseEverything();
  }
}

TEST_F(PopupSession, ArrowKeysMoveTheHighlightOverRefusingEntriesAndWrapAround) {
  popup->popup(nullptr, 100, 100, 0, 0);
  struct Step {
    uint32_t key;
    const char* highlighted;
  };
  // The keypad's arrows too (the layouts' 0xFF99 and 0xFF97).
  const Step steps[] = {{KeyDown, "A"}, {KeyDown, "C"}, {KeyDown, "A"}, {KeyUp, "C"},
                        {KeyUp, "A"},   {0xFF99, "C"},  {0xFF97, "A"}};
  for (const Step& step : steps) {
    key(GrEventKeyPress, int(step.key));
    EXPECT_EQ(highlighted(), step.highlighted) << std::hex << step.key;
    int active = 0;
    for (const Entry* entry : entries) active += entry->isActive() ? 1 : 0;
    EXPECT_EQ(active, 1);
  }
  // The only entry left that accepts keeps the highlight when Down comes round to it again.
  entries[0]->accepts = false;
  key(GrEventKeyPress, KeyDown);
  EXPECT_EQ(highlighted(), "C");
  key(GrEventKeyPress, KeyDown);
  EXPECT_EQ(highlighted(), "C");
  EXPECT_FALSE(entries[0]->isActive());
  EXPECT_TRUE(popup->isShown());
}

TEST_F(PopupSession, WhenEveryEntryRefusesTheHighlightTheMovesAnswer0) {
  for (Entry* entry : entries) entry->accepts = false;
  popup->popup(nullptr, 100, 100, 0, 0);
  EXPECT_EQ(popup->handle(popup, fxsel(MsgFocusNext, 0), nullptr), 0);
  EXPECT_EQ(popup->handle(popup, fxsel(MsgFocusPrev, 0), nullptr), 0);
  EXPECT_EQ(highlighted(), "none");
}

TEST_F(PopupSession, APlainLetterFiresTheAltAcceleratorButNotWithControlHeld) {
  FXAccelTable table;
  RecordingTarget fired;
  table.addAccel('x' | (FXStateAlt << 16), &fired, fxsel(MsgCommand, 7), 0);
  table.addAccel('x' | (FXStateControl << 16), &fired, fxsel(MsgCommand, 8), 0);
  popup->setAccelTable(&table);
  popup->popup(nullptr, 100, 100, 0, 0);
  key(GrEventKeyPress, 'x', 0, 'x');
  key(GrEventKeyRelease, 'x', 0, 'x');
  // With Control held the key stays as typed.
  key(GrEventKeyPress, 'x', FXStateControl, 'x');
  std::vector<uint32_t> identifiers;
  for (const auto& message : fired.ofType(MsgCommand)) identifiers.push_back(message.identifier);
  EXPECT_EQ(identifiers, (std::vector<uint32_t>{7, 8}));
  EXPECT_TRUE(popup->isShown());
  popup->popdown();
  popup->setAccelTable(nullptr);
}

TEST_F(PopupSession, EveryWayOfClosingAsksTheGrabOwnerWithItsDataAndClosesTheEntriesToo) {
  struct Case {
    const char* name;
    std::function<void()> act;
    uintptr_t data;
  };
  FXEvent dragged;
  dragged.moved = 1;
  const Case cases[] = {
      {"Help pressed", [&] { key(GrEventKeyPress, 0xFF69); }, 1},
      {"left Alt pressed", [&] { key(GrEventKeyPress, 0xFFE9); }, 1},
      {"right Alt pressed", [&] { key(GrEventKeyPress, 0xFFEA); }, 1},
      {"Escape released", [&] { key(GrEventKeyRelease, 0xFF1B); }, 0},
      {"Help released", [&] { key(GrEventKeyRelease, 0xFF69); }, 0},
      {"a release after dragging",
       [&] { popup->handle(&application(), fxsel(MsgLeftButtonRelease, 0), &dragged); }, 0},
      {"the mouse grab lost", [&] { popup->handle(nullptr, fxsel(MsgUngrabbed, 0), nullptr); }, 0},
  };
  const Unpost unpost{MsgCommand, FXWindow::IdUnpost, 0};
  for (const Case& c : cases) {
    popup->popup(grabOwner, 100, 100, 0, 0);
    core().keyboardGrabWindow = popup;
    grabOwner->kept.clear();
    entries[1]->kept.clear();
    c.act();
    EXPECT_EQ(grabOwner->kept, (std::vector<Unpost>{{MsgCommand, FXWindow::IdUnpost, c.data}}))
        << c.name;
    EXPECT_EQ(entries[1]->kept, (std::vector<Unpost>{unpost})) << c.name;
    // The grab owner decides when the pop-up goes.
    EXPECT_TRUE(popup->isShown()) << c.name;
    popup->popdown();
    releaseEverything();
  }
  // The Alt key that follows another key carries the after-key bit, which the pop-up clears.
  popup->popup(grabOwner, 100, 100, 0, 0);
  core().keyboardGrabWindow = popup;
  key(GrEventKeyPress, 'a', 0, 'a');
  key(GrEventKeyPress, 0xFFE9);
  EXPECT_EQ(core().getCurrentEvent()->state & FXStateModifierAfterKey, 0u);
}

TEST_F(PopupSession, TheMouseGrabGoesBetweenTheGrabHolderAndTheEntriesAsThePointerMoves) {
  int pointerX = 0;
  int pointerY = 0;
  GrQueryPointer(&pointerX, &pointerY, nullptr);
  enum Holder { Own, Owner, Both };
  struct Case {
    const char* name;
    Holder holder;
    uint32_t type;
    uint32_t crossing;
    // Screen point; "inside" is the pointer, over the pop-up.
    bool inside;
    int x, y;
    bool grabbedBefore;
    bool grabbedAfter;
    size_t ownerLeaves;
  };
  const Case cases[] = {
      {"entering: the holder lets go", Both, MsgEnter, 0, true, 0, 0, true, false, 0},
      {"an entry a grab caused: kept", Both, MsgEnter, 1, true, 0, 0, true, true, 0},
      {"leaving to outside: the pop-up grabs", Own, MsgLeave, 0, false, 5, 400, false, true, 0},
      {"leaving to a point inside: no grab", Own, MsgLeave, 0, true, 0, 0, false, false, 0},
      {"leaving: the grab owner is told", Owner, MsgLeave, 0, false, 5, 400, false, false, 1},
      {"leaving while the holder grabs: nothing", Owner, MsgLeave, 0, false, 5, 400, true, true, 0},
      {"moving over the pop-up: the holder lets go", Both, MsgMotion, 0, true, 0, 0, true, false,
       0},
      {"moving outside both: the holder grabs", Both, MsgMotion, 0, false, 5, 400, false, true, 0},
      {"moving over the grab owner: no grab", Owner, MsgMotion, 0, false, 250, 20, false, false, 0},
      {"mapped under the pointer: the holder lets go", Both, MsgMapped, 0, true, 0, 0, true, false,
       0},
  };
  for (const Case& c : cases) {
    for (const Holder holder : {Own, Owner}) {
      if (c.holder != Both && c.holder != holder) continue;
      const std::string name = std::string(c.name) + (holder == Own ? " (own)" : " (owner)");
      popup->popup(holder == Owner ? grabOwner : nullptr, pointerX - 20, pointerY - 20, 0, 0);
      FXWindow* grabHolder = popup->getGrabOwner();
      core().mouseGrabWindow = nullptr;
      if (c.grabbedBefore) grabHolder->grab();
      ownerTarget.received.clear();
      FXEvent event;
      event.code = c.crossing;
      event.rootX = int16_t(c.inside ? pointerX : c.x);
      event.rootY = int16_t(c.inside ? pointerY : c.y);
      popup->handle(&application(), fxsel(c.type, 0), &event);
      EXPECT_EQ(core().mouseGrabWindow, c.grabbedAfter ? grabHolder : nullptr) << name;
      EXPECT_EQ(ownerTarget.ofType(MsgLeave).size(), c.ownerLeaves) << name;
      core().mouseGrabWindow = nullptr;
      popup->popdown();
      releaseEverything();
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
