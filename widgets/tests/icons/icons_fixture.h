#pragma once
// The icon tests' stand-ins: a browser that yields N items in G groups, named from a table or
// generated (so that 100,000 can be made), each with a size, and the application on the headless
// screen with a shell window to hold a list. GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/tests/app_fixture.h"
#include "toolkit/windows/composite.h"

namespace icontest {

// Item i of the flat list, in group i % groups; a negative index stands for group -index - 1.
class GridItem : public FXVBrowserItem {
 public:
  GridItem(int32_t index, int32_t groups);
  ~GridItem() override;
  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override { return new GridItem(index, groups); }
  const FXVBrowserItem* getGroupItem() const override;
  uint64_t identityKey() const override { return uint64_t(int64_t(index)) + 1; }
  int32_t groupIndex() const { return index < 0 ? -index - 1 : index % groups; }

  int32_t index;
  int32_t groups;

 private:
  mutable GridItem* groupItem = nullptr;
};

class GridBrowser : public FXVBrowser {
 public:
  // Names come from `names` while it lasts, then "Item N"; groups are named "Group N".
  GridBrowser(FXVelmoraApp* application, int32_t count, int32_t groups,
              std::vector<std::u16string> names = {});
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  void setMode(uint32_t bits) { mode = bits; }

  int32_t count;
  int32_t groups;
  std::vector<std::u16string> names;
};

class IconTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Delivers pending chores and runs the GUI-update pass.
  void turn();
  // A browser of `count` items in `groups` groups, deleted by the fixture.
  GridBrowser* makeBrowser(int32_t count, int32_t groups, std::vector<std::u16string> names = {});

  FXComposite* shell = nullptr;
  std::vector<GridBrowser*> browsers;
};

}  // namespace icontest
