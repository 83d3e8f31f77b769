// A top-level window in its frame on an 800 x 600 screen: placement, the window menu, moving by
// the title bar, the minimum size, the title, help and the focus of one window at a time.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "graphics/input_event.h"
#include "graphics/mouse.h"
#include "graphics/window.h"
#include "toolkit/app/event.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_client.h"
#include "toolkit/mdi/mdi_menu.h"
#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/tests/windows/top_window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;

constexpr int kAltSpace = 0x20;
constexpr int kMenuKey = 0xFF67;
constexpr int kF1 = 0xFFBE;

class TopWindowFrame : public toptest::TopWindowTest {
 protected:
  toptest::ProbeWindow* shown(const char16_t* title, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t placement = FXTopWindow::PlaceAsIs,
                              FXWindow* owner = nullptr) {
    toptest::ProbeWindow* window = topWindow(title, x, y, w, h, owner);
    window->create();
    window->showPlaced(placement);
    settle();
    return window;
  }
  FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }
};

TEST_F(TopWindowFrame, PlacedOverTheRootItStandsCentredInsideItsFrame) {
  toptest::ProbeWindow* probe = shown(u"Probe", 0, 0, 300, 200, FXTopWindow::PlaceOverOwner);
  FXTopMDIChild* frame = probe->getFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getParent(), rootClient());
  EXPECT_EQ(rectOf(probe), (Rect{250, 200, 300, 200}));
  EXPECT_EQ(contentOf(frame), (Rect{250, 200, 300, 200}));
  EXPECT_TRUE(frame->isShown());
  EXPECT_TRUE(frame->platformWindow()->visible());
  EXPECT_EQ(frame->getTitle(), text(u"Probe"));
  EXPECT_GT(frame->frameTitleHeight(), 0);
  for (FXWindow* button : {static_cast<FXWindow*>(frame->getWindowButton()),
                           static_cast<FXWindow*>(frame->getMinimizeButton()),
                           static_cast<FXWindow*>(frame->getMaximizeButton()),
                           static_cast<FXWindow*>(frame->getCloseButton())})
    EXPECT_TRUE(button->isShown());
  // The window draws on the placeholder's platform window; only the frame casts a shadow.
  EXPECT_EQ(probe->platformWindow()->owner(), probe);
  EXPECT_EQ(probe->platformWindow()->parent(), frame->platformWindow());
  EXPECT_NE(frame->platformWindow()->shadow(), nullptr);
  EXPECT_EQ(probe->platformWindow()->shadow(), nullptr);
  EXPECT_EQ(core().getFocusWindow(), probe);
}

TEST_F(TopWindowFrame, AltSpaceAndTheOwnedWindowsMenuKeyOpenTheSharedWindowMenu) {
  toptest::ProbeWindow* main = shown(u"Main", 40, 60, 300, 200, FXTopWindow::PlaceOnScreen);
  toptest::ProbeWindow* owned =
      shown(u"Owned", 400, 300, 200, 100, FXTopWindow::PlaceOnScreen, main);
  FXMDIMenu* menu = core().windowMenu;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(main->getFrame()->getMenu(), menu);
  EXPECT_EQ(owned->getFrame()->getMenu(), menu);
  EXPECT_EQ(menu->getOwner(), root());
  ASSERT_NE(menu->getFirst(), nullptr);
  EXPECT_EQ(menu->getFirst()->getTarget(), rootClient());
  struct Case {
    toptest::ProbeWindow* window;
    int key;
    int modifiers;
  };
  for (const Case& c : {Case{main, kAltSpace, FXStateAlt}, Case{owned, kAltSpace, FXStateAlt},
                        Case{owned, kMenuKey, 0}}) {
    c.window->setFocus();
    ASSERT_FALSE(menu->isShown());
    dispatchKey(GrEventKeyPress, c.key, 100, c.modifiers);
    EXPECT_TRUE(menu->isShown()) << c.window->name() << " " << c.key;
    menu->handle(nullptr, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
    menu->popdown();
    settle();
  }
}

TEST_F(TopWindowFrame, DraggingTheTitleBarMovesFrameAndWindow) {
  toptest::ProbeWindow* probe = shown(u"Probe", 0, 0, 300, 200, FXTopWindow::PlaceOverOwner);
  FXTopMDIChild* frame = probe->getFrame();
  const Rect before = rectOf(frame);
  const int titleY = before.y + frame->getFrameBorder() + frame->frameTitleHeight() / 2;
  dispatchPointer(GrEventLeftPress, frame, before.x + 60, titleY, 100);
  dispatchPointer(GrEventMotion, frame, before.x + 100, titleY + 30, 120);
  dispatchPointer(GrEventLeftRelease, frame, before.x + 100, titleY + 30, 140);
  settle();
  EXPECT_EQ(rectOf(frame), (Rect{before.x + 40, before.y + 30, before.w, before.h}));
  EXPECT_EQ(rectOf(probe), (Rect{290, 230, 300, 200}));
}

TEST_F(TopWindowFrame, TheMinimumSizeIsFiftyByTwentyOnceCreatedAndOneByOneBefore) {
  toptest::ProbeWindow* probe = topWindow(u"Probe", 10, 10, 300, 200);
  probe->resize(0, -5);
  EXPECT_EQ(rectOf(probe), (Rect{10, 10, 1, 1}));
  probe->resize(10, 10);
  EXPECT_EQ(rectOf(probe), (Rect{10, 10, 10, 10}));
  probe->position(10, 40, 300, 200);
  probe->create();
  probe->showPlaced(FXTopWindow::PlaceOnScreen);
  probe->resize(10, 10);
  settle();
  EXPECT_EQ(rectOf(probe), (Rect{10, 40, 50, 20}));
  EXPECT_EQ(contentOf(probe->getFrame()), (Rect{10, 40, 50, 20}));
  probe->position(30, 60, 0, 0);
  settle();
  EXPECT_EQ(rectOf(probe), (Rect{30, 60, 50, 20}));
  EXPECT_EQ(contentOf(probe->getFrame()), (Rect{30, 60, 50, 20}));
}

TEST_F(TopWindowFrame, AnEmptyTitleLeavesTheFramesTitleAsItWas) {
  toptest::ProbeWindow* probe = shown(u"Probe", 10, 10, 300, 200);
  FXUnicodeString other = text(u"Other");
  probe->handle(nullptr, fxsel(MsgCommand, FXWindow::IdSetStringValue), &other);
  EXPECT_EQ(probe->getFrame()->getTitle(), other);
  probe->setTitle(FXUnicodeString());
  EXPECT_TRUE(probe->getTitle().empty());
  EXPECT_EQ(probe->getFrame()->getTitle(), other);
}

// The pointer stays where the screen put it (its centre): the owner is placed so that centring
// over it puts the window to one side of the pointer.
TEST_F(TopWindowFrame, NearTheCursorTheWindowEdgeStandsTwentyPixelsPastThePointer) {
  int px = 0, py = 0;
  GrQueryPointer(&px, &py, nullptr);
  struct Case {
    int32_t ownerX, ownerY;
    Rect placed;
  };
  // Pointer 100 pixels left of the centred window, then 100 pixels right of it, then inside.
  for (const Case& c : {Case{px + 100, py - 50, Rect{px - 20, py - 50, 200, 100}},
                        Case{px - 300, py - 50, Rect{px - 200 + 20, py - 50, 200, 100}},
                        Case{px - 100, py - 50, Rect{px - 100, py - 50, 200, 100}}}) {
    toptest::ProbeWindow* owner = topWindow(u"Owner", c.ownerX, c.ownerY, 200, 100);
    toptest::ProbeWindow* window = topWindow(u"Near", 0, 0, 200, 100, owner);
    owner->create();
    window->create();
    window->showPlaced(FXTopWindow::PlaceNearCursor);
    settle();
    EXPECT_EQ(rectOf(window), c.placed) << c.ownerX;
    window->destroy();
    owner->destroy();
    delete window;
    delete owner;
  }
}

TEST_F(TopWindowFrame, FOneWithoutAFocusedChildAsksTheShellForHelp) {
  shown(u"Probe", 10, 10, 300, 200);
  toptest::journal.clear();
  dispatchKey(GrEventKeyPress, kF1, 100);
  dispatchKey(GrEventKeyRelease, kF1, 110);
  EXPECT_EQ(toptest::journal, (std::vector<std::string>{"Probe help"}));
}

TEST_F(TopWindowFrame, FocusLeavesTheFirstWindowAndItsFrameBeforeTheSecondGetsIt) {
  toptest::ProbeWindow* first = shown(u"First", 10, 10, 300, 200);
  toptest::ProbeWindow* second = shown(u"Second", 400, 300, 300, 200);
  EXPECT_EQ(core().getFocusWindow(), second);
  toptest::journal.clear();
  first->setFocus();
  EXPECT_EQ(toptest::journal, (std::vector<std::string>{"Second out", "First in"}));
  EXPECT_TRUE(first->hasFocus());
  EXPECT_TRUE(first->getFrame()->hasFocus());
  EXPECT_FALSE(second->hasFocus());
  EXPECT_FALSE(second->getFrame()->hasFocus());
  toptest::journal.clear();
  second->getFrame()->setFocus();
  EXPECT_EQ(toptest::journal, (std::vector<std::string>{"First out", "Second in"}));
}

// The frame's close button asks the window, which hides without a target and stays with one
// that objects; the frame is never deleted by it.
TEST_F(TopWindowFrame, TheCloseButtonAsksTheWindowAndNeverDeletesTheFrame) {
  wintest::RecordingTarget objecting;
  for (FXObject* target : {static_cast<FXObject*>(nullptr), static_cast<FXObject*>(&objecting)}) {
    toptest::ProbeWindow* probe = shown(u"Probe", 100, 100, 300, 200, FXTopWindow::PlaceOnScreen);
    probe->setTarget(target);
    FXTopMDIChild* frame = probe->getFrame();
    frame->handle(nullptr, fxsel(MsgCommand, FXWindow::IdMdiClose), nullptr);
    settle();
    ASSERT_EQ(probe->getFrame(), frame);
    EXPECT_EQ(frame->getParent(), rootClient());
    EXPECT_EQ(probe->isShown(), target != nullptr);
    EXPECT_EQ(frame->isShown(), target != nullptr);
    probe->destroy();
    delete probe;
  }
  ASSERT_EQ(objecting.ofType(MsgClose).size(), 1u);
}

// Deleted while created, in any state of its frame, the window takes its frame out of the root
// client; the next turn and the teardown must not reach it again.
TEST_F(TopWindowFrame, AWindowDeletedWithoutDestroyTakesItsFrameAlong) {
  const std::vector<std::pair<const char*, std::function<void(FXTopWindow*)>>> states = {
      {"normal", [](FXTopWindow*) {}},
      {"with a child", [](FXTopWindow* window) { new FXWindow(window, 0, 0, 0, 20, 20); }},
      {"maximised", [](FXTopWindow* window) { window->maximize(); }},
      {"minimised", [](FXTopWindow* window) { window->minimize(); }},
      {"hidden", [](FXTopWindow* window) { window->hide(); }},
  };
  toptest::ProbeWindow* owner = shown(u"Owner", 10, 10, 200, 100, FXTopWindow::PlaceOnScreen);
  for (const auto& [name, change] : states) {
    toptest::ProbeWindow* probe = shown(u"Probe", 100, 100, 300, 200, FXTopWindow::PlaceOnScreen,
                                        owner);
    change(probe);
    settle();
    delete probe;
    EXPECT_EQ(rootClient()->getMDIChildFirst(), owner->getFrame()) << name;
    EXPECT_EQ(owner->getFrame()->getNext(), nullptr) << name;
    settle();
  }
  // The owner, and one it owns, left shown go with the application.
  shown(u"Left", 100, 100, 300, 200, FXTopWindow::PlaceOnScreen, owner);
}

// The exposes the graphics layer sends while the object lives, handed on to the fixture's painter.
class ExposeLog {
 public:
  ExposeLog() : before(GrGetEventCallback()) {
    current = this;
    GrSetEventCallback(record);
  }
  ~ExposeLog() {
    GrSetEventCallback(before);
    current = nullptr;
  }
  // The areas exposed on a window's platform window, in its own coordinates.
  std::vector<Rect> of(const FXWindow* window) const {
    std::vector<Rect> areas;
    for (const auto& [owner, area] : seen)
      if (owner == window) areas.push_back(area);
    return areas;
  }

 private:
  static void record(GrInputEvent* event) {
    if (event->code == GrEventExpose && event->window != nullptr)
      current->seen.push_back({event->window->owner(),
                               Rect{event->x1, event->y1, event->x2 - event->x1,
                                    event->y2 - event->y1}});
    current->before(event);
  }
  static inline ExposeLog* current = nullptr;
  GrEventCallback before;
  std::vector<std::pair<const void*, Rect>> seen;
};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Showing a window takes the active look from the frame that had it: its title bar repaints, its
// content, which looks the same, does not.
TEST_F(TopWindowFrame, AFrameLosingTheActiveLookRepaintsItsTitleBarNotItsContent) {
  toptest::ProbeWindow* first = shown(u"First", 100, 100, 300, 200, FXTopWindow::PlaceOnScreen);
  FXTopMDIChild* frame = first->getFrame();
  ASSERT_TRUE(frame->isActive());
  const Rect outer = rectOf(frame), inner = contentOf(frame);
  const Rect content{inner.x - outer.x, inner.y - outer.y, inner.w, inner.h};
  // The notices of the application's start repaint everything once; they are out of the way.
  while (core().deliverChangeNotices()) settle();
  ExposeLog log;
  shown(u"Second", 500, 400, 200, 100, FXTopWindow::PlaceOnScreen);
  EXPECT_FALSE(frame->isActive());
  EXPECT_TRUE(log.of(first).empty());
  const std::vector<Rect> areas = log.of(frame);
  EXPECT_FALSE(areas.empty());
  bool titleBar = false;
  for (const Rect& area : areas) {
    EXPECT_FALSE(overlap(area, content)) << area;
    titleBar = titleBar || overlap(area, Rect{0, 0, outer.w, content.y});
  }
  EXPECT_TRUE(titleBar);
}

// Minimising the frame hides the windows the framed one owns; restoring shows them again.
TEST_F(TopWindowFrame, TheFramesStatesReachTheOwnedWindows) {
  toptest::ProbeWindow* main = shown(u"Main", 40, 60, 300, 200, FXTopWindow::PlaceOnScreen);
  toptest::ProbeWindow* owned =
      shown(u"Owned", 400, 300, 200, 100, FXTopWindow::PlaceOnScreen, main);
  main->minimize();
  settle();
  EXPECT_TRUE(main->isMinimized());
  EXPECT_FALSE(owned->isShown());
  EXPECT_TRUE(owned->getFlags() & FXWindow::FlagHiddenWithOwner);
  main->restore();
  settle();
  EXPECT_FALSE(main->isMinimized());
  EXPECT_TRUE(owned->isShown());
  main->maximize();
  settle();
  EXPECT_TRUE(main->isMaximized());
  EXPECT_EQ(rectOf(main->getFrame()), (Rect{0, 0, 800, 600}));
  // Maximised, the frame keeps its title bar and drops its border.
  const Rect content = rectOf(main);
  EXPECT_EQ(content.x, 0);
  EXPECT_GT(content.y, 0);
  EXPECT_EQ(content.w, 800);
  EXPECT_EQ(content.y + content.h, 600);
}

// Destroyed and made again, the window gets a new frame around the same content rectangle,
// shown when the window is.
TEST_F(TopWindowFrame, AWindowMadeAgainGetsAFreshFrame) {
  toptest::ProbeWindow* probe = shown(u"Probe", 100, 100, 300, 200, FXTopWindow::PlaceOnScreen);
  const Rect frameBefore = rectOf(probe->getFrame());
  probe->destroy();
  EXPECT_EQ(probe->getFrame(), nullptr);
  EXPECT_FALSE(probe->hasPlatformWindow());
  EXPECT_EQ(rootClient()->getMDIChildFirst(), nullptr);
  probe->create();
  settle();
  ASSERT_NE(probe->getFrame(), nullptr);
  EXPECT_EQ(rectOf(probe->getFrame()), frameBefore);
  EXPECT_TRUE(probe->getFrame()->isShown());
  EXPECT_TRUE(probe->getFrame()->platformWindow()->visible());
  EXPECT_EQ(rectOf(probe), (Rect{100, 100, 300, 200}));
}

// Raising a window raises its frame and then the frames of the windows it owns, and does
// nothing when only those lie above it already.
TEST_F(TopWindowFrame, RaisingKeepsTheOwnedWindowsAboveTheirOwner) {
  toptest::ProbeWindow* main = shown(u"Main", 40, 60, 300, 200, FXTopWindow::PlaceOnScreen);
  toptest::ProbeWindow* owned =
      shown(u"Owned", 100, 100, 200, 100, FXTopWindow::PlaceOnScreen, main);
  toptest::ProbeWindow* other = shown(u"Other", 400, 300, 200, 100, FXTopWindow::PlaceOnScreen);
  const auto stacking = [this] {
    std::vector<std::string> names;
    for (GrWindow* node = rootClient()->platformWindow()->firstChild(); node;
         node = node->nextSibling()) {
      // The client's scroll bars stand among the frames.
      auto* frame = dynamic_cast<FXTopMDIChild*>(static_cast<FXWindow*>(node->owner()));
      if (frame != nullptr)
        names.push_back(static_cast<toptest::ProbeWindow*>(frame->getTopWindow())->name());
    }
    return names;
  };
  ASSERT_EQ(stacking(), (std::vector<std::string>{"Other", "Owned", "Main"}));
  main->raise();
  EXPECT_EQ(stacking(), (std::vector<std::string>{"Owned", "Main", "Other"}));
  main->raise();
  EXPECT_EQ(stacking(), (std::vector<std::string>{"Owned", "Main", "Other"}));
  other->raise();
  owned->raise();
  EXPECT_EQ(stacking(), (std::vector<std::string>{"Owned", "Other", "Main"}));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
