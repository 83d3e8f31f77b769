// Create, show, destroy and delete: what appears on the screen and when, and what the
// application core is left holding.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/window.h"
#include "toolkit/app/app_core.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;

class WindowAppears : public wintest::WindowModeTest {};

TEST_P(WindowAppears, AWindowCreatedShownWaitsForTheUpdateWalk) {
  auto* top = topLevel(40, 30, 200, 100);
  top->setBackColor(FXColorValue(kRed));
  auto* inner = child(top, 10, 20, 30, 40);
  inner->setBackColor(FXColorValue(kBlue));
  top->show();
  inner->show();
  const uint32_t before = screenColour(45, 35);
  top->create();
  paintExposes();
  EXPECT_FALSE(top->platformWindow()->visible());
  EXPECT_FALSE(inner->platformWindow()->visible());
  EXPECT_EQ(screenColour(45, 35), before);
  top->show();  // shown already: nothing
  EXPECT_FALSE(top->platformWindow()->visible());

  walk();
  EXPECT_TRUE(top->platformWindow()->visible());
  EXPECT_TRUE(inner->platformWindow()->visible());
  EXPECT_FALSE(top->getFlags() & FXWindow::FlagNeedsLayout);
  const uint32_t red = kRed & 0xFFFFFF, blue = kBlue & 0xFFFFFF;
  EXPECT_EQ(screenColour(40, 30), red);
  EXPECT_EQ(screenColour(239, 129), red);
  EXPECT_NE(screenColour(39, 30), red);
  EXPECT_NE(screenColour(240, 129), red);
  EXPECT_NE(screenColour(40, 130), red);
  EXPECT_EQ(screenColour(50, 50), blue);
  EXPECT_EQ(screenColour(79, 89), blue);
  EXPECT_EQ(screenColour(80, 89), red);
  EXPECT_EQ(screenColour(49, 50), red);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, WindowAppears, ::testing::ValuesIn(wintest::kScreenModes),
                         grtest::HeadlessModeName);

class WindowLifecycle : public wintest::WindowTest {};

TEST_F(WindowLifecycle, CreateNeedsACreatedParentAndOwner) {
  // The headless screen runs threads of its own: the death tests start afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* top = topLevel(0, 0, 100, 100);
  auto* inner = child(top, 0, 0, 10, 10);
  EXPECT_DEATH(inner->create(),
               "FXWindow::create: trying to create window before creating parent window\\.");
  auto* owned = new wintest::TestContainer(&application(), top, 0, 0, 0, 10, 10);
  EXPECT_DEATH(owned->create(),
               "FXComposite::create: trying to create window before creating owner window\\.");
}

TEST_F(WindowLifecycle, WindowlessWindowsStopAfterTheFlag) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* inner = child(top, 5, 5, 10, 10);
  inner->makeWindowless();
  EXPECT_TRUE(top->getFlags() & FXWindow::FlagHasWindowlessChildren);
  top->create();
  EXPECT_TRUE(inner->getFlags() & FXWindow::FlagCreated);
  EXPECT_FALSE(inner->hasPlatformWindow());
  top->makeWindowless();
  EXPECT_FALSE(top->hasPlatformWindow());
  EXPECT_TRUE(top->getFlags() & FXWindow::FlagWindowlessSubtree);
}

TEST_F(WindowLifecycle, DestroyAndDetachLeaveTheWindowNotCreated) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* inner = child(top, 5, 5, 10, 10);
  top->create();
  GrWindow* node = inner->platformWindow();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->owner(), inner);
  application().getCore()->mouseGrabWindow = inner;
  inner->detach();
  EXPECT_FALSE(inner->hasPlatformWindow());
  EXPECT_FALSE(inner->getFlags() & FXWindow::FlagCreated);
  EXPECT_EQ(application().getCore()->mouseGrabWindow, nullptr);
  EXPECT_EQ(inner->getDefaultCursor(), nullptr);
  // Detach forgets the platform window without destroying it: it is still in the tree.
  EXPECT_EQ(node->parent(), top->platformWindow());
  node->destroy();
  delete node;
  top->destroy();
  EXPECT_FALSE(top->hasPlatformWindow());
  EXPECT_FALSE(top->getFlags() & FXWindow::FlagCreated);
  top->create();
  EXPECT_TRUE(inner->hasPlatformWindow());
}

// The core's references to windows, as the input dispatch keeps them.
std::array<FXWindow**, 4> coreReferences(FXAppCore& core) {
  return {&core.focusWindow, &core.mouseGrabWindow, &core.keyboardGrabWindow, &core.cursorWindow};
}

TEST_F(WindowLifecycle, EveryOrderOfCreateShowDestroyAndDeleteLeavesNoReferenceBehind) {
  enum Step { Create, Show, Destroy, DeleteLeaf, DeleteMiddle, DeleteTop };
  std::array<int, 6> steps{Create, Show, Destroy, DeleteLeaf, DeleteMiddle, DeleteTop};
  FXAppCore& core = *application().getCore();
  int orders = 0;
  do {
    wintest::TestContainer* top = topLevel(10, 10, 200, 200);
    wintest::TestContainer* middle = container(top, 5, 5, 100, 100);
    FXWindow* leaf = child(middle, 5, 5, 10, 10);
    leaf->setFocus();
    core.focusWindow = top;
    core.mouseGrabWindow = leaf;
    core.keyboardGrabWindow = middle;
    core.cursorWindow = leaf;
    std::vector<FXWindow*> gone;
    auto alive = [&](FXWindow* window) {
      return std::find(gone.begin(), gone.end(), window) == gone.end();
    };
    // Deleting a window takes its subtree with it.
    auto remove = [&](FXWindow* window, std::initializer_list<FXWindow*> subtree) {
      if (!alive(window)) return;
      delete window;
      gone.insert(gone.end(), subtree);
    };
    for (int step : steps) {
      switch (step) {
        case Create:
          if (alive(top)) top->create();
          break;
        case Show:
          for (FXWindow* window :
               {static_cast<FXWindow*>(top), static_cast<FXWindow*>(middle), leaf})
            if (alive(window)) window->show();
          if (alive(top)) walk(top);
          break;
        case Destroy:
          if (alive(top)) top->destroy();
          break;
        case DeleteLeaf:
          remove(leaf, {leaf});
          break;
        case DeleteMiddle:
          remove(middle, {middle, leaf});
          break;
        case DeleteTop:
          remove(top, {top, middle, leaf});
          break;
      }
      for (FXWindow* window : gone) {
        for (FXWindow** reference : coreReferences(core))
          ASSERT_NE(*reference, window) << "order " << orders;
        ASSERT_NE(root()->getFocus(), window);
      }
      for (FXWindow* window : {static_cast<FXWindow*>(top), static_cast<FXWindow*>(middle), leaf}) {
        if (!alive(window)) continue;
        const FXWindow* focus = window->getFocus();
        ASSERT_TRUE(focus == nullptr || alive(const_cast<FXWindow*>(focus))) << "order " << orders;
      }
    }
    ++orders;
    // The graphics layer holds no window of the deleted tree.
    EXPECT_TRUE(wintest::shellPlatformWindows().empty()) << "order " << orders;
  } while (std::next_permutation(steps.begin(), steps.end()));
  EXPECT_EQ(orders, 720);
}

TEST_F(WindowLifecycle, ShowAndHideCommandsAnswerByTheWindowsState) {
  struct Case {
    bool enabled, shown;
    int32_t enableAnswer, disableAnswer;
  };
  const Case cases[] = {
      {true, true, 0, 1}, {true, false, 1, 0}, {false, true, 1, 0}, {false, false, 1, 0}};
  auto* top = topLevel(0, 0, 100, 100);
  for (const Case& c : cases) {
    for (uint32_t id : {uint32_t(FXWindow::IdEnable), uint32_t(FXWindow::IdDisable)}) {
      FXWindow* window = child(top, 0, 0, 10, 10);
      if (!c.enabled) window->disable();
      if (c.shown) window->show();
      const int32_t answer = window->handle(nullptr, fxsel(MsgCommand, id), nullptr);
      EXPECT_EQ(answer, id == FXWindow::IdEnable ? c.enableAnswer : c.disableAnswer)
          << "enabled " << c.enabled << " shown " << c.shown << " id " << id;
      delete window;
    }
  }
}

TEST_F(WindowLifecycle, ShowHideAndToggleCommandsRequestLayout) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* window = child(top, 0, 0, 10, 10);
  top->layout();
  window->layout();
  EXPECT_EQ(window->handle(nullptr, fxsel(MsgCommand, FXWindow::IdShow), nullptr), 1);
  EXPECT_TRUE(window->isShown());
  EXPECT_TRUE(top->getFlags() & FXWindow::FlagNeedsLayout);
  EXPECT_EQ(window->handle(nullptr, fxsel(MsgCommand, FXWindow::IdToggleShown), nullptr), 1);
  EXPECT_FALSE(window->isShown());
  EXPECT_EQ(window->handle(nullptr, fxsel(MsgCommand, FXWindow::IdHide), nullptr), 1);
  EXPECT_FALSE(window->isShown());
  // The update of IdToggleShown answers the sender with its state.
  wintest::RecordingTarget sender;
  window->handle(&sender, fxsel(MsgUpdate, FXWindow::IdToggleShown), nullptr);
  ASSERT_EQ(sender.received.size(), 2u);
  EXPECT_EQ(sender.received[0].identifier, uint32_t(FXWindow::IdEnable));
  EXPECT_EQ(sender.received[1].identifier, uint32_t(FXWindow::IdSetValue));
  EXPECT_EQ(sender.received[1].data, nullptr);
}

TEST_F(WindowLifecycle, AncestorShownOnlyMarksShownWindows) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* window = child(top, 0, 0, 10, 10);
  const uint32_t selector = fxsel(MsgCommand, FXWindow::IdAncestorShown);
  EXPECT_EQ(window->handle(top, selector, nullptr), 1);
  EXPECT_FALSE(window->getFlags() & FXWindow::FlagAncestorHidden);
  window->show();
  window->handle(top, selector, nullptr);
  EXPECT_TRUE(window->getFlags() & FXWindow::FlagAncestorHidden);
  window->handle(top, selector, reinterpret_cast<void*>(1));
  EXPECT_FALSE(window->getFlags() & FXWindow::FlagAncestorHidden);
}

TEST_F(WindowLifecycle, DeleteCommandDeletesTheWindow) {
  auto* top = topLevel(0, 0, 100, 100);
  FXWindow* window = child(top, 0, 0, 10, 10);
  EXPECT_EQ(window->handle(nullptr, fxsel(MsgCommand, FXWindow::IdDelete), nullptr), 1);
  EXPECT_EQ(top->getFirst(), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
