// The window state kept in the registry under a top-level window's settings name: the round
// trip, the maximised state applied at the first show instead of the placement, a minimised
// window kept as restored, and a state saved on a larger screen brought back inside this one.

#include <gtest/gtest.h>

#include "toolkit/io/registry.h"
#include "toolkit/tests/windows/top_window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::Rect;
using layouttest::rectOf;

constexpr char16_t kSection[] = u"TopSettingsTest";

struct Kept {
  int32_t x, y, w, h, state;
};

class TopWindowSettings : public toptest::TopWindowTest {
 protected:
  FXRegistry& registry() { return *application().getRegistry(); }
  FXUnicodeString key(const char16_t* name) { return FXUnicodeString::fromUtf16(name); }
  int32_t entry(const char16_t* name) {
    return registry().readIntEntry(key(kSection), key(name), -999);
  }
  void keep(const Kept& kept) {
    registry().deleteSection(key(kSection));
    registry().writeIntEntry(key(kSection), key(u"Xnormal"), kept.x);
    registry().writeIntEntry(key(kSection), key(u"Ynormal"), kept.y);
    registry().writeIntEntry(key(kSection), key(u"Widthnormal"), kept.w);
    registry().writeIntEntry(key(kSection), key(u"Heightnormal"), kept.h);
    registry().writeIntEntry(key(kSection), key(u"TopState"), kept.state);
  }
  Kept written() {
    return {entry(u"Xnormal"), entry(u"Ynormal"), entry(u"Widthnormal"), entry(u"Heightnormal"),
            entry(u"TopState")};
  }
  toptest::ProbeWindow* named(int32_t x, int32_t y, int32_t w, int32_t h) {
    toptest::ProbeWindow* window = topWindow(u"Kept", x, y, w, h);
    window->setSettingsName(kSection);
    return window;
  }
};

bool operator==(const Kept& a, const Kept& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.state == b.state;
}

std::ostream& operator<<(std::ostream& out, const Kept& kept) {
  return out << kept.x << "," << kept.y << " " << kept.w << "x" << kept.h << " state "
             << kept.state;
}

TEST_F(TopWindowSettings, TheFramesNormalGeometryAndStateMakeTheRoundTrip) {
  toptest::ProbeWindow* window = named(100, 80, 300, 200);
  registry().deleteSection(key(kSection));
  window->create();
  window->showPlaced(FXTopWindow::PlaceAsIs);
  window->position(120, 90, 320, 210);
  settle();
  const Rect frame = rectOf(window->getFrame());
  window->destroy();
  EXPECT_EQ(window->getFrame(), nullptr);
  EXPECT_EQ(written(), (Kept{frame.x, frame.y, frame.w, frame.h, 0}));
  delete window;

  toptest::ProbeWindow* again = named(0, 0, 50, 50);
  again->create();
  again->showPlaced(FXTopWindow::PlaceOverOwner);
  settle();
  EXPECT_EQ(rectOf(again->getFrame()), frame);
  EXPECT_EQ(rectOf(again), (Rect{120, 90, 320, 210}));
}

TEST_F(TopWindowSettings, AMaximisedStateIsCreatedAtItsNormalGeometryAndMaximisedWhenShown) {
  keep({40, 30, 300, 200, 6});
  toptest::ProbeWindow* window = named(0, 0, 100, 100);
  window->create();
  EXPECT_FALSE(window->isMaximized());
  window->showPlaced(FXTopWindow::PlaceOverOwner);
  settle();
  EXPECT_TRUE(window->isMaximized());
  EXPECT_EQ(rectOf(window->getFrame()), (Rect{0, 0, 800, 600}));
  // Not placed over the root: the normal geometry is the kept one.
  FXTopWindowState state;
  window->getWindowState(state);
  EXPECT_EQ((Kept{state.x, state.y, state.width, state.height, state.state}),
            (Kept{40, 30, 300, 200, 6}));
  window->restore();
  settle();
  EXPECT_EQ(rectOf(window->getFrame()), (Rect{40, 30, 300, 200}));
  EXPECT_EQ(rectOf(window), contentOf(window->getFrame()));
  window->maximize();
  ASSERT_TRUE(window->isMaximized());
  window->destroy();
  EXPECT_EQ(written(), (Kept{40, 30, 300, 200, 6}));
}

TEST_F(TopWindowSettings, AMinimisedWindowIsWrittenAsNormal) {
  toptest::ProbeWindow* window = named(100, 80, 300, 200);
  registry().deleteSection(key(kSection));
  window->create();
  window->showPlaced(FXTopWindow::PlaceAsIs);
  settle();
  const Rect frame = rectOf(window->getFrame());
  window->minimize();
  ASSERT_TRUE(window->isMinimized());
  window->destroy();
  EXPECT_EQ(written(), (Kept{frame.x, frame.y, frame.w, frame.h, 0}));
}

TEST_F(TopWindowSettings, KeepingAStateBeforeCreationMovesTheWindowAtOnce) {
  toptest::ProbeWindow* window = topWindow(u"Kept", 5, 6, 70, 80);
  window->setWindowState(FXTopWindowState{0, 11, 12, 130, 140}, false);
  EXPECT_EQ(rectOf(window), (Rect{11, 12, 130, 140}));
  window->setWindowState(FXTopWindowState{-1, 1, 2, 3, 4}, false);
  EXPECT_EQ(rectOf(window), (Rect{11, 12, 130, 140}));
}

// Geometry saved on a 1024 x 768 screen (or damaged) comes back with the whole frame inside a
// 640 x 480 screen, title bar included.
TEST_F(TopWindowSettings, AStateFromALargerScreenComesBackInsideThisOne) {
  open(wintest::kScreen640x32);
  core().setAnimSpeed(0);
  struct Case {
    Kept kept;
    Rect frame;
  };
  for (const Case& c : {Case{{700, 500, 1024, 768, 0}, {0, 0, 640, 480}},
                        Case{{600, 400, 300, 200, 0}, {340, 280, 300, 200}},
                        Case{{-50, -20, 300, 200, 0}, {0, 0, 300, 200}}}) {
    keep(c.kept);
    toptest::ProbeWindow* window = named(0, 0, 100, 100);
    window->create();
    window->showPlaced(FXTopWindow::PlaceOverOwner);
    settle();
    EXPECT_EQ(rectOf(window->getFrame()), c.frame) << c.kept;
    const Rect content = contentOf(window->getFrame());
    EXPECT_EQ(rectOf(window), content) << c.kept;
    window->destroy();
    delete window;
  }
}

// Placed by the owner, on the screen or near the pointer, a window as large as the screen keeps
// its frame inside it; the content shrinks to fit.
TEST_F(TopWindowSettings, PlacementsKeepTheWholeFrameOnTheScreen) {
  open(wintest::kScreen640x32);
  core().setAnimSpeed(0);
  for (int32_t placement :
       {FXTopWindow::PlaceOnScreen, FXTopWindow::PlaceNearCursor, FXTopWindow::PlaceOverOwner}) {
    toptest::ProbeWindow* window = topWindow(u"Large", 30, 40, 640, 480);
    window->create();
    window->showPlaced(placement);
    settle();
    EXPECT_EQ(rectOf(window->getFrame()), (Rect{0, 0, 640, 480})) << placement;
    EXPECT_EQ(rectOf(window), contentOf(window->getFrame())) << placement;
    window->destroy();
    delete window;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
