// The GUI update: asking the target, on demand through the pending-update mask, and a target
// deleted under its window.

#include <gtest/gtest.h>

#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class WindowUpdate : public wintest::WindowTest {
 protected:
  int32_t update(FXWindow* window) { return window->handle(nullptr, fxsel(MsgUpdate, 0), nullptr); }
};

TEST_F(WindowUpdate, AsksTheTargetWithTheMessageAndUserData) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* window = child(top, 0, 0, 10, 10);
  EXPECT_EQ(update(window), 0);  // no target
  wintest::RecordingTarget target;
  target.answer = 7;
  window->setTarget(&target);
  window->setSelector(0x10042);
  int userData = 0;
  window->setUserData(&userData);
  EXPECT_EQ(update(window), 7);
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].sender, window);
  EXPECT_EQ(target.received[0].type, uint32_t(MsgUpdate));
  EXPECT_EQ(target.received[0].identifier, 0x42u);
  EXPECT_EQ(target.received[0].data, &userData);
}

TEST_F(WindowUpdate, LaysOutAPendingLayoutOnlyAtAUsableSize) {
  auto* top = topLevel(0, 0, 100, 100);
  struct Case {
    int32_t width, height;
    bool laidOut;
  };
  for (const Case& c : {Case{2, 1, true}, Case{1, 5, false}, Case{5, 0, false}}) {
    auto* window = child(top, 0, 0, 10, 10);
    window->resize(c.width, c.height);
    window->requestLayout();
    update(window);
    EXPECT_EQ((window->getFlags() & FXWindow::FlagNeedsLayout) == 0, c.laidOut)
        << c.width << "x" << c.height;
    delete window;
  }
}

TEST_F(WindowUpdate, WithoutTheUpdateFlagTheTargetIsNotAsked) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* window = child(top, 0, 0, 10, 10);
  wintest::RecordingTarget target;
  window->setTarget(&target);
  // The root's form has the update flag too; a window made without it by a subclass answers 1.
  struct NoUpdate : FXWindow {
    using FXWindow::FXWindow;
    void clearUpdate() { flags &= ~uint32_t(FlagUpdate); }
  };
  auto* quiet = new NoUpdate(top, 0, 0, 0, 10, 10);
  quiet->clearUpdate();
  quiet->setTarget(&target);
  EXPECT_EQ(update(quiet), 1);
  EXPECT_TRUE(target.received.empty());
}

TEST_F(WindowUpdate, OnDemandWindowsAskOncePerPendingBit) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* window = child(top, 0, 0, 10, 10);
  wintest::RecordingTarget target;
  window->setTarget(&target);
  window->enableTargetUpdate();
  window->show();
  // The mask starts all ones: the first walk asks.
  EXPECT_EQ(update(window), 1);
  EXPECT_EQ(target.ofType(MsgUpdate).size(), 1u);
  EXPECT_EQ(window->getPendingUpdate(), 0u);
  EXPECT_TRUE(window->getFlags() & FXWindow::FlagUpdateOnDemand);
  update(window);
  EXPECT_EQ(target.ofType(MsgUpdate).size(), 1u);
  EXPECT_EQ(window->handle(nullptr, fxsel(MsgChanged, FXWindow::IdPendingUpdate),
                           reinterpret_cast<void*>(uintptr_t(4))),
            0);
  EXPECT_EQ(window->getPendingUpdate(), 4u);
  update(window);
  update(window);
  EXPECT_EQ(target.ofType(MsgUpdate).size(), 2u);
  // Hidden, or under a hidden ancestor, the bits wait.
  window->addPendingUpdate(1);
  window->handle(top, fxsel(MsgCommand, FXWindow::IdAncestorShown), nullptr);
  update(window);
  EXPECT_EQ(target.ofType(MsgUpdate).size(), 2u);
  EXPECT_EQ(window->getPendingUpdate(), 1u);
}

TEST_F(WindowUpdate, ForceRefreshReachesEveryDescendant) {
  auto* top = topLevel(0, 0, 100, 100);
  auto* middle = container(top, 0, 0, 50, 50);
  auto* leaf = child(middle, 0, 0, 5, 5);
  wintest::RecordingTarget target;
  for (FXWindow* window : {static_cast<FXWindow*>(top), static_cast<FXWindow*>(middle), leaf})
    window->setTarget(&target);
  top->forceRefresh();
  EXPECT_EQ(target.ofType(MsgUpdate).size(), 3u);
}

// Deletes itself in its update handler.
class SelfDeletingTarget : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) == MsgUpdate) delete this;
    return 1;
  }
};

TEST_F(WindowUpdate, ATargetDeletedInItsOwnHandlerIsReportedNeverCalled) {
  // The headless screen runs threads of its own: the death tests start afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* top = topLevel(0, 0, 100, 100);
  auto* window = child(top, 0, 0, 10, 10);
  auto* target = new SelfDeletingTarget;
  window->setTarget(target);
  EXPECT_EQ(update(window), 1);  // the handler deletes the target
  EXPECT_EQ(window->getTarget(), nullptr);
  // A death test starts afresh, where the addresses differ: any address is taken.
  EXPECT_DEATH(
      update(window),
      "FXWindow::onUpdate: 0x[0-9a-f]+ references a deleted target object at 0x[0-9a-f]+\\.");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
