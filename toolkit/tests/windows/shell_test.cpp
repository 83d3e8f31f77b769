// The shell: size at create, layout requests that start the update walk at the shell, the value
// table and help, the geometry the graphics layer reports, and the actions on the windows a shell
// owns.

#include "toolkit/windows/shell.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/window.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::RecordingTarget;

// A shell that notes the selection messages its owner's shell sends it.
class SelectableShell : public FXShell {
 public:
  using FXShell::FXShell;
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    if (fxseltype(selector) == MsgSelected) ++selected;
    if (fxseltype(selector) == MsgDeselected) --selected;
    return FXShell::handleUnmapped(sender, selector, data);
  }
  int32_t selected = 0;
};

class ShellTest : public wintest::WindowTest {
 protected:
  FXShell* shell(int32_t x = 0, int32_t y = 0, int32_t width = 200, int32_t height = 100) {
    return new FXShell(&application(), 0, x, y, width, height);
  }
  FXComposite* composite(FXWindow* parent) {
    auto* made = new FXComposite(parent, 0, 0, 0, 50, 50);
    made->show();
    return made;
  }
  FXAppCore& core() { return *application().getCore(); }
};

TEST_F(ShellTest, SidesBelowTwoTakeTheDefaultSizeAtCreate) {
  struct Case {
    int32_t width;
    int32_t height;
    int32_t createdWidth;
    int32_t createdHeight;
  };
  // The only child ends at 40 x 25.
  const Case cases[] = {
      {0, 0, 40, 25}, {1, 1, 40, 25}, {2, 2, 2, 2}, {1, 70, 40, 70}, {90, 0, 90, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    FXShell* top = shell(0, 0, c.width, c.height);
    child(top, 10, 5, 30, 20)->show();
    top->create();
    EXPECT_EQ(top->getWidth(), c.createdWidth);
    EXPECT_EQ(top->getHeight(), c.createdHeight);
    EXPECT_TRUE(top->platformWindow()->flags() & GrWindow::kShadowOn);
    delete top;
  }
}

TEST_F(ShellTest, LayoutRequestsStartTheUpdateWalkAtTheShell) {
  FXShell* top = shell();
  FXComposite* middle = composite(top);
  FXWindow* leaf = child(middle, 0, 0, 10, 10);
  top->create();
  root()->layout();
  top->layout();
  core().updateWindow = nullptr;

  leaf->requestLayout();
  EXPECT_EQ(core().updateWindow, top);
  EXPECT_TRUE(top->getFlags() & FXWindow::FlagNeedsLayout);
  EXPECT_TRUE(middle->getFlags() & FXWindow::FlagNeedsLayout);
  EXPECT_FALSE(root()->getFlags() & FXWindow::FlagNeedsLayout);
}

TEST_F(ShellTest, ValueTableAnswersTheSmallestKeyOfAWindow) {
  FXShell* top = shell();
  FXComposite* middle = composite(top);
  FXWindow* leaf = child(middle, 0, 0, 10, 10);
  FXWindow* other = child(middle, 0, 0, 10, 10);
  EXPECT_EQ(top->lookupShellValue(leaf), 0);
  top->addShellValue(0x90000000u, leaf, 9);
  top->addShellValue(7, leaf, 3);
  top->addShellValue(5, other, 1);
  // Keys order as unsigned numbers: 7 comes before 0x90000000.
  EXPECT_EQ(top->lookupShellValue(leaf), 3);
  EXPECT_EQ(leaf->handle(nullptr, fxsel(MsgCommand, FXWindow::IdQueryShellValue), nullptr), 3);
  top->setShellValue(7, 4);
  top->setShellValue(8, 100);
  EXPECT_EQ(top->lookupShellValue(leaf), 4);
  top->addShellValue(5, leaf, 2);
  EXPECT_EQ(top->lookupShellValue(leaf), 2);
  EXPECT_EQ(top->lookupShellValue(other), 0);
}

TEST_F(ShellTest, HelpTopicAnswersAndContextHelpStopsAtTheShell) {
  FXShell* top = shell();
  FXWindow* leaf = child(top, 0, 0, 10, 10);
  top->setHelpTopic(12);
  EXPECT_EQ(top->getHelpTopic(), 12);
  EXPECT_EQ(top->handle(nullptr, fxsel(MsgCommand, FXWindow::IdQueryHelpTopic), nullptr), 12);
  EXPECT_EQ(top->handle(nullptr, fxsel(MsgCommand, FXWindow::IdContextHelp), nullptr), 0);
  EXPECT_EQ(leaf->handle(nullptr, fxsel(MsgCommand, FXWindow::IdContextHelp), nullptr), 0);
  EXPECT_EQ(top->handle(nullptr, fxsel(MsgCommand, FXShell::IdHelp), nullptr), 0);
}

TEST_F(ShellTest, ClampToRootKeepsTheRectangleOnTheScreen) {
  struct Case {
    int32_t x, y, width, height;
    int32_t clampedX, clampedY, clampedWidth, clampedHeight;
  };
  const Case cases[] = {
      {10, 20, 100, 50, 10, 20, 100, 50},     {-10, -5, 100, 50, 0, 0, 100, 50},
      {600, 450, 100, 50, 540, 430, 100, 50}, {30, 40, 1000, 900, 0, 0, 640, 480},
      {-30, 500, 640, 10, 0, 470, 640, 10},
  };
  FXShell* top = shell();
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y, width = c.width, height = c.height;
    top->clampToRoot(x, y, width, height);
    EXPECT_EQ(x, c.clampedX);
    EXPECT_EQ(y, c.clampedY);
    EXPECT_EQ(width, c.clampedWidth);
    EXPECT_EQ(height, c.clampedHeight);
  }
}

TEST_F(ShellTest, ReportedGeometryMovesAndLaysOutOnlyOnANewSize) {
  FXShell* top = shell(0, 0, 100, 80);
  top->create();
  top->layout();
  RecordingTarget target;
  top->setTarget(&target);
  FXEvent notice;
  notice.rect = FXRectangle(30, 40, 100, 80);
  top->requestLayout();
  core().updateWindow = nullptr;
  EXPECT_EQ(top->handle(nullptr, fxsel(MsgConfigure, 0), &notice), 1);
  EXPECT_EQ(target.ofType(MsgConfigure).size(), 1u);
  EXPECT_EQ(top->getX(), 30);
  EXPECT_EQ(top->getY(), 40);
  EXPECT_TRUE(top->getFlags() & FXWindow::FlagNeedsLayout);

  notice.rect = FXRectangle(30, 40, 120, 60);
  EXPECT_EQ(top->handle(nullptr, fxsel(MsgConfigure, 0), &notice), 1);
  EXPECT_EQ(top->getWidth(), 120);
  EXPECT_EQ(top->getHeight(), 60);
  EXPECT_FALSE(top->getFlags() & FXWindow::FlagNeedsLayout);
}

TEST_F(ShellTest, ANewPlaceAndSizeTogetherLandWhereAskedThoughTheReshapeReportsTheOldPlace) {
  // The reports go to the shell as in the program: the reshape's, at the old place, comes first.
  dispatchReportsToApplication();
  struct Case {
    const char* name;
    bool shownBefore;
  };
  const Case cases[] = {{"shown: at once", true}, {"hidden: at the show", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FXShell* top = shell(0, 0, 100, 80);
    top->create();
    if (c.shownBefore) top->show();
    top->position(200, 150, 120, 60);
    top->show();
    EXPECT_EQ(top->getX(), 200);
    EXPECT_EQ(top->getY(), 150);
    const GrRect& platform = top->platformWindow()->rect();
    EXPECT_EQ(platform.x1, 200);
    EXPECT_EQ(platform.y1, 150);
    EXPECT_EQ(platform.x2, 320);
    EXPECT_EQ(platform.y2, 210);
    delete top;
  }
}

TEST_F(ShellTest, OwnedWindowsHiddenWithTheOwnerComeBackWithoutThoseHiddenBefore) {
  FXShell* owner = shell();
  FXWindow* ownerChild = child(owner, 0, 0, 10, 10);
  auto* shownOwned = new SelectableShell(ownerChild, 0, 0, 0, 50, 50);
  shownOwned->show();
  auto* hiddenOwned = new SelectableShell(owner, 0, 0, 0, 50, 50);
  auto* stranger = new SelectableShell(&application(), 0, 0, 0, 50, 50);
  stranger->show();
  owner->create();
  shownOwned->create();
  hiddenOwned->create();
  stranger->create();
  constexpr uint32_t hiddenWithOwner = FXWindow::FlagHiddenWithOwner;
  auto act = [&](uintptr_t action) {
    return owner->handle(nullptr, fxsel(MsgCommand, FXWindow::IdOwnedWindows),
                         reinterpret_cast<void*>(action));
  };

  EXPECT_EQ(act(0), 0);
  EXPECT_FALSE(shownOwned->isShown());
  EXPECT_TRUE(shownOwned->getFlags() & hiddenWithOwner);
  EXPECT_FALSE(hiddenOwned->getFlags() & hiddenWithOwner);
  EXPECT_TRUE(stranger->isShown());

  act(1);
  EXPECT_TRUE(shownOwned->isShown());
  EXPECT_FALSE(shownOwned->getFlags() & hiddenWithOwner);
  EXPECT_FALSE(hiddenOwned->isShown());

  act(4);
  EXPECT_EQ(shownOwned->selected, 1);
  EXPECT_EQ(hiddenOwned->selected, 1);
  EXPECT_EQ(stranger->selected, 0);
  act(5);
  EXPECT_EQ(shownOwned->selected, 0);

  act(2);
  EXPECT_FALSE(shownOwned->hasPlatformWindow());
  EXPECT_FALSE(hiddenOwned->hasPlatformWindow());
  EXPECT_TRUE(stranger->hasPlatformWindow());
}

TEST_F(ShellTest, FocusAsAWholeGoesBackToTheOwnersShell) {
  FXShell* owner = shell();
  FXWindow* ownerChild = child(owner, 0, 0, 10, 10);
  auto* dialog = new FXShell(ownerChild, 0, 0, 0, 50, 50);
  owner->create();
  dialog->create();
  dialog->setFocus();
  EXPECT_EQ(core().focusWindow, nullptr) << "a hidden shell does not take the focus";
  owner->show();
  dialog->show();
  owner->setFocus();
  dialog->setFocus();
  EXPECT_EQ(core().focusWindow, dialog);
  EXPECT_TRUE(dialog->getFlags() & FXWindow::FlagHelp);

  dialog->killFocus();
  EXPECT_EQ(core().focusWindow, owner);
  EXPECT_FALSE(dialog->getFlags() & FXWindow::FlagHelp);
  EXPECT_TRUE(dialog->getFlags() & FXWindow::FlagUpdate);
  // Without an owner the shell keeps the application's focus.
  owner->killFocus();
  EXPECT_EQ(core().focusWindow, owner);
}

TEST_F(ShellTest, RaisingAndModalEndsBringTheOwnersShellUp) {
  FXShell* owner = shell();
  auto* dialog = new FXShell(child(owner, 0, 0, 10, 10), 0, 0, 0, 50, 50);
  FXShell* other = shell();
  owner->create();
  dialog->create();
  other->create();
  auto stacking = [] {
    std::vector<void*> owners;
    for (GrWindow* node : wintest::shellPlatformWindows()) owners.push_back(node->owner());
    return owners;
  };
  ASSERT_EQ(stacking(), (std::vector<void*>{other, dialog, owner}));
  dialog->raise();
  EXPECT_EQ(stacking(), (std::vector<void*>{dialog, owner, other}));

  owner->lower();
  EXPECT_EQ(dialog->handle(nullptr, fxsel(MsgModalChange, 0), reinterpret_cast<void*>(1)), 1);
  EXPECT_EQ(stacking(), (std::vector<void*>{dialog, other, owner}));
  EXPECT_EQ(dialog->handle(nullptr, fxsel(MsgModalChange, 0), nullptr), 1);
  EXPECT_EQ(stacking(), (std::vector<void*>{owner, dialog, other}));
}

TEST_F(ShellTest, PendingUpdateBitsAskTheTargetsAtOnceOnlyOnDemand) {
  FXShell* top = shell();
  FXWindow* leaf = child(top, 0, 0, 10, 10);
  leaf->enableTargetUpdate();
  RecordingTarget target;
  leaf->setTarget(&target);
  leaf->clearPendingUpdate(~0u);
  void* bits = reinterpret_cast<void*>(uintptr_t(0x6));

  EXPECT_EQ(top->handle(nullptr, fxsel(MsgChanged, FXWindow::IdPendingUpdate), bits), 0);
  EXPECT_EQ(top->getPendingUpdate() & 0x6, 0x6u);
  EXPECT_TRUE(target.ofType(MsgUpdate).empty());

  top->enableTargetUpdate();
  leaf->addPendingUpdate(0xF);
  EXPECT_EQ(top->handle(nullptr, fxsel(MsgChanged, FXWindow::IdPendingUpdate), bits), 1);
  EXPECT_EQ(target.ofType(MsgUpdate).size(), 1u);
  EXPECT_EQ(leaf->getPendingUpdate(), 0x9u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
