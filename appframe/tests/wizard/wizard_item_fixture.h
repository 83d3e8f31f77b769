#pragma once
// The item and subitem tests' stand-ins: the application on the headless screen with a top
// window, and a choice page's double that builds a list of items into it as the wizard's choice
// page does, reads a widget's report back through its item and refreshes every item, recording
// what it was told. GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "appframe/tests/app_fixture.h"
#include "appframe/wizard/wizard_item.h"
#include "toolkit/core/object.h"

class FXComposite;
class FXWindow;

namespace wizardtest {

inline FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

class PageDouble : public FXObject {
 public:
  struct Report {
    uint32_t type;
    uint32_t id;
    // The item's answer: the variable changed.
    int32_t changed;
  };

  PageDouble(FXComposite* window, FXVWizardBaseItem* items) : window(window), items(items) {}
  // Items of container kind 0 build their caption, frame and subitems into the current frame;
  // packers open a frame for the items after them, kind 5 goes back to the top frame.
  void build();
  // Every item shows its values, then refreshes.
  void show();
  // Every item forgets its widgets.
  void leave();
  FXVWizardBaseItem* itemAt(int32_t index) const;
  // Widget reports (types 33 and 38 with choice ids) are applied as the page applies them.
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;

  FXComposite* window;
  FXVWizardBaseItem* items;
  FXComposite* topFrame = nullptr;
  FXWindow* focus = nullptr;
  std::vector<Report> reports;
};

class WizardItemTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the items into the top window, creates and shows it, lays it out and shows the values.
  void showPage(FXVWizardBaseItem* first);
  void turn();
  // A left click in the middle of a window.
  void click(FXWindow* target);

  FXComposite* top = nullptr;
  PageDouble* page = nullptr;
  // Owned by the test as the descriptor owns them.
  std::vector<FXVWizardBaseItem*> owned;
};

}  // namespace wizardtest
