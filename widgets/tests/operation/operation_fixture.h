#pragma once
// The operation tests' fixture: the application on the headless screen (catalogue, theme colours
// and fonts of the application base), a hand that acts from inside a running modal loop, a
// small browser whose items answer a text, an icon and details, and a crop of the screen for the
// golden pictures. GUI thread.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "appframe/browser/browser.h"
#include "appframe/tests/app_fixture.h"
#include "toolkit/core/object.h"
#include "toolkit/draw/icon.h"

class FXWindow;

namespace optest {

// Runs `action` whenever a chore or a timer reaches it.
class Hand : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t, void*) override {
    if (action) action();
    return 1;
  }
  std::function<void()> action;
};

// Answers the next message box with OK from inside its loop, and counts the boxes. Until a box
// shows it looks again at the next turn, or after `retryMs` when that is not 0: a caller that runs
// the events while it is busy would keep a chore queued again and again running.
class BoxAnswer : public Hand {
 public:
  explicit BoxAnswer(FXApp* application, uint32_t retryMs = 0);
  // Queued before the action that may show a box.
  void arm();
  FXApp* application;
  uint32_t retryMs;
  int answered = 0;
};

// An item named by its text.
class NamedItem : public FXVBrowserItem {
 public:
  explicit NamedItem(std::u16string name) : name(std::move(name)) {}
  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override { return new NamedItem(*this); }
  FXUnicodeString getName() const override { return FXUnicodeString::fromUtf16(name.c_str()); }
  uint64_t identityKey() const override { return std::hash<std::u16string>()(name); }
  std::u16string name;
};

// Answers each item's name as its text, one icon for every item, and details by name.
class NamedBrowser : public FXVBrowser {
 public:
  NamedBrowser(FXVelmoraApp* application, FXIcon* icon) : FXVBrowser(application), icon(icon) {}
  FXUnicodeString getItemText(const FXVBrowserItem* item) override { return item->getName(); }
  FXIcon* getItemIcon(const FXVBrowserItem*, int32_t sizeKind) override {
    lastIconSize = sizeKind;
    return icon;
  }
  FXUnicodeString getItemLongText(const FXVBrowserItem* item) override;

  FXIcon* icon;
  int32_t lastIconSize = -1;
  std::map<std::u16string, std::u16string> details;
};

class OperationTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A 32 x 32 icon of the program's pictures, created, owned by the fixture.
  FXIcon* icon();
  // The screen's pixels under a window, compared with widgets/tests/golden/<name>.png.
  ::testing::AssertionResult windowMatches(const FXWindow* window, const std::string& name);

 private:
  std::unique_ptr<FXIcon> ownedIcon;
};

FXUnicodeString u16text(const char16_t* text);
std::u16string plain(const FXUnicodeString& text);

}  // namespace optest
