#pragma once
// The explorer tool-bar tests' stand-ins: the application on the headless screen with a top
// window that holds one panel, tool bars of blocks of a fixed size (so that every width is
// known), explorer buttons with three small icons each, and a browser to bind the tool bars to.
// GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "appframe/shell/explorer_button.h"
#include "appframe/shell/explorer_combo_button.h"
#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/explorer_toolbar_panel.h"
#include "appframe/tests/browser/browser_fixture.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/icon.h"
#include "toolkit/windows/composite.h"

namespace toolbartest {

inline FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

// A child of a fixed default size.
class Block : public FXWindow {
 public:
  Block(FXComposite* parent, int32_t width, int32_t height)
      : FXWindow(parent, 0, 0, 0, 0, 0), blockWidth(width), blockHeight(height) {
    flags |= FlagShown | FlagEnabled;
  }
  int32_t getDefaultWidth() override { return blockWidth; }
  int32_t getDefaultHeight(int32_t) override { return blockHeight; }
  int32_t blockWidth;
  int32_t blockHeight;
};

// Records every message it gets and answers 1, as a shell window answers its verbs' updates.
class Hands : public FXObject {
 public:
  struct Message {
    uint32_t type;
    uint32_t id;
    bool operator==(const Message&) const = default;
  };
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    received.push_back({fxseltype(selector), fxselid(selector)});
    return 1;
  }
  // How many messages of (type, id) came.
  int32_t count(uint32_t type, uint32_t id) const;
  std::vector<Message> received;
};

// The icons of one button: 8, 16 and 24 pixels square.
struct IconSet {
  std::unique_ptr<FXIcon> small, medium, large;
};

class ToolbarTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A panel of `width` x 40 in the top window (not created).
  FXVExplorerToolbarPanel* makePanel(int32_t width, uint32_t options = 0);
  // A tool bar in the panel holding one block of `width`: its default width is `width`.
  FXVExplorerToolbar* addBar(int32_t width, uint32_t options = 0);
  // An explorer button in `bar` with a fresh icon set, aimed at `target`.
  FXVExplorerButton* addButton(FXComposite* bar, const char16_t* caption, uint32_t selector,
                               uint32_t style = 0);
  FXVExplorerComboButton* addComboButton(FXComposite* bar, const char16_t* caption,
                                         uint32_t selector);
  const IconSet& iconsOf(size_t button) const { return *icons.at(button); }
  // Creates and shows the top window and lays it out.
  void showAll();
  // Delivers pending chores and runs the update pass.
  void turn();
  // A press and release of the left (GrEventLeftPress) or right button at a window's point.
  void clickAt(FXWindow* window, int32_t press, int32_t x, int32_t y);
  // The x of each scrolled tool bar, in child order.
  std::vector<int32_t> barXs() const;
  std::vector<int32_t> barWidths() const;

  FXComposite* top = nullptr;
  FXVExplorerToolbarPanel* panel = nullptr;
  std::vector<FXVExplorerToolbar*> bars;
  std::vector<std::unique_ptr<IconSet>> icons;
  Hands target;
  browsertest::Tree tree;
  browsertest::TreeBrowser* browser = nullptr;
};

}  // namespace toolbartest
