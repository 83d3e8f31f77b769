// The root window over the graphics layer's root: the screen's size whatever it is asked.

#include <gtest/gtest.h>

#include "graphics/window.h"
#include "toolkit/app/app_core.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class RootWindow : public wintest::WindowModeTest {};

TEST_P(RootWindow, KeepsTheScreensSizeAndPlace) {
  FXRootWindow* root = this->root();
  const int32_t width = GetParam().width, height = GetParam().height;
  ASSERT_TRUE(root->hasPlatformWindow());
  EXPECT_EQ(root->platformWindow(), GrRootWindow());
  EXPECT_EQ(GrRootWindow()->owner(), root);
  EXPECT_EQ(root->getWidth(), width);
  EXPECT_EQ(root->getHeight(), height);
  EXPECT_EQ(root->getDefaultWidth(), width);
  EXPECT_EQ(root->getDefaultHeight(0), height);
  root->move(10, 10);
  root->position(5, 5, 20, 20);
  root->resize(30, 30);
  EXPECT_EQ(root->getX(), 0);
  EXPECT_EQ(root->getY(), 0);
  EXPECT_EQ(root->getWidth(), width);
  EXPECT_EQ(root->getHeight(), height);
  EXPECT_TRUE(root->allowsInputWhenModal());
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_EQ(root->getShell(), root);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RootWindow, ::testing::ValuesIn(wintest::kScreenModes),
                         grtest::HeadlessModeName);

class RootWindowTree : public wintest::WindowTest {};

TEST_F(RootWindowTree, CreatesAndDestroysTheTopLevelWindows) {
  auto* top = topLevel(10, 10, 50, 50);
  root()->destroy();
  EXPECT_FALSE(root()->hasPlatformWindow());
  EXPECT_EQ(GrRootWindow()->owner(), nullptr);
  root()->create();
  EXPECT_EQ(GrRootWindow()->owner(), root());
  EXPECT_TRUE(top->hasPlatformWindow());
  EXPECT_EQ(top->platformWindow()->parent(), GrRootWindow());
  root()->destroy();
  EXPECT_FALSE(top->hasPlatformWindow());
  EXPECT_EQ(GrRootWindow()->firstChild(), nullptr);
}

TEST_F(RootWindowTree, LayoutRequestsStartTheUpdateWalkAtTheRoot) {
  FXAppCore& core = *application().getCore();
  auto* top = topLevel(10, 10, 50, 50);
  core.updateWindow = top;
  core.refreshRequested = false;
  top->requestLayout();
  EXPECT_EQ(core.updateWindow, root());
  EXPECT_TRUE(core.refreshRequested);
  EXPECT_TRUE(root()->getFlags() & FXWindow::FlagNeedsLayout);
}

// Counts the invalidations and layout requests that the broadcast messages cause.
class CountingWindow : public wintest::TestContainer {
 public:
  using TestContainer::TestContainer;
  void invalidate() override {
    ++invalidations;
    TestContainer::invalidate();
  }
  int invalidations = 0;
};

TEST_F(RootWindowTree, ScreenAndResourceChangesReachEveryWindow) {
  auto* top = new CountingWindow(&application(), nullptr, 0, 0, 0, 50, 50);
  auto* inner = new CountingWindow(top, 0, 0, 0, 10, 10);
  top->create();
  for (uint32_t type : {uint32_t(MsgScreenChange), uint32_t(MsgChangeList)}) {
    top->layout();
    inner->layout();
    top->invalidations = inner->invalidations = 0;
    EXPECT_EQ(root()->handle(&application(), fxsel(type, 0), nullptr), 1);
    EXPECT_EQ(top->invalidations, 1) << type;
    EXPECT_EQ(inner->invalidations, 1) << type;
    EXPECT_TRUE(inner->getFlags() & FXWindow::FlagNeedsLayout) << type;
  }
  wintest::RecordingTarget sender;
  EXPECT_EQ(root()->handle(&sender, fxsel(MsgKeyboardLayout, 0), &sender), 1);
}

TEST_F(RootWindowTree, DestroyedMessageDropsGrabsAndThePlatformWindow) {
  FXAppCore& core = *application().getCore();
  auto* top = topLevel(10, 10, 50, 50);
  top->create();
  GrWindow* node = top->platformWindow();
  core.mouseGrabWindow = top;
  core.keyboardGrabWindow = top;
  EXPECT_EQ(top->handle(nullptr, fxsel(MsgDestroyed, 0), nullptr), 1);
  EXPECT_EQ(core.mouseGrabWindow, nullptr);
  EXPECT_EQ(core.keyboardGrabWindow, nullptr);
  EXPECT_FALSE(top->hasPlatformWindow());
  node->destroy();
  delete node;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
