// A shell, a composite and a focusable leaf taken through create, show, grabs with focus and
// destroy in every order, then deleted from each level: nothing in the application core may name
// a deleted window afterwards, and the sanitizers see no use of freed memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "toolkit/app/app_core.h"
#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/windows/composite.h"
#include "toolkit/windows/shell.h"

namespace VELMORA_TEST_FILE {

namespace {

class FocusLeaf : public FXWindow {
 public:
  explicit FocusLeaf(FXWindow* parent) : FXWindow(parent, 0, 5, 5, 10, 10) { show(); }
  bool canFocus() const override { return true; }
};

struct Tree {
  FXShell* top;
  FXComposite* middle;
  FocusLeaf* leaf;
};

enum class Step { Create, Show, GrabAndFocus, Destroy };

std::string nameOf(Step step) {
  switch (step) {
    case Step::Create:
      return "create";
    case Step::Show:
      return "show";
    case Step::GrabAndFocus:
      return "grab";
    case Step::Destroy:
      return "destroy";
  }
  return "?";
}

class LifecycleOrderTest : public wintest::WindowTest {
 protected:
  Tree build() {
    auto* top = new FXShell(&application(), 0, 20, 20, 100, 80);
    auto* middle = new FXComposite(top, 0, 0, 0, 60, 60);
    middle->show();
    return {top, middle, new FocusLeaf(middle)};
  }

  void apply(const Tree& tree, Step step) {
    switch (step) {
      case Step::Create:
        tree.top->create();
        break;
      case Step::Show:
        tree.top->show();
        break;
      case Step::GrabAndFocus:
        tree.leaf->grab();
        tree.leaf->grabKeyboard();
        tree.leaf->setFocus();
        tree.top->handle(nullptr, fxsel(MsgFocusIn, 0), nullptr);
        break;
      case Step::Destroy:
        tree.top->destroy();
        break;
    }
  }

  // True when the core names none of the windows.
  bool coreForgets(std::initializer_list<const FXWindow*> gone) {
    FXAppCore& core = *application().getCore();
    for (const FXWindow* window : gone) {
      for (const FXWindow* held : {core.focusWindow, core.mouseGrabWindow, core.keyboardGrabWindow,
                                   core.cursorWindow, core.updateWindow}) {
        if (held == window) return false;
      }
    }
    return true;
  }
};

TEST_F(LifecycleOrderTest, NoGrabOrFocusOutlivesItsWindow) {
  std::array<Step, 4> steps{Step::Create, Step::Show, Step::GrabAndFocus, Step::Destroy};
  do {
    for (int level = 0; level < 3; ++level) {
      std::string trace = "level " + std::to_string(level) + ":";
      for (Step step : steps) trace += " " + nameOf(step);
      SCOPED_TRACE(trace);
      Tree tree = build();
      for (Step step : steps) apply(tree, step);
      if (level == 2) {
        delete tree.leaf;
        EXPECT_TRUE(coreForgets({tree.leaf}));
        EXPECT_EQ(tree.middle->getFocus(), nullptr);
      } else if (level == 1) {
        delete tree.middle;
        EXPECT_TRUE(coreForgets({tree.middle, tree.leaf}));
        EXPECT_EQ(tree.top->getFocus(), nullptr);
        EXPECT_EQ(tree.top->getFocusWindow(), nullptr);
      }
      // Creating and destroying what is left must not reach the deleted windows.
      if (level != 0) {
        apply(tree, Step::Create);
        apply(tree, Step::Destroy);
      }
      delete tree.top;
      EXPECT_TRUE(coreForgets({tree.top, tree.middle, tree.leaf}));
    }
  } while (std::next_permutation(steps.begin(), steps.end()));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
