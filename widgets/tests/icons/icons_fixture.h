#pragma once
// The icon tests' stand-ins: a browser that yields N items in G groups, named from a table or
// generated (so that 100,000 can be made), and a list of them in a top shell on the view tests'
// screen (640x480, 32 bits, deterministic font, fake clock) with the message catalogue loaded.
// The browser has no application: its notices are not delivered, tests call the list's update.
// GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appframe/browser/browser.h"
#include "widgets/elements/icon_list.h"
#include "widgets/tests/view/view_fixture.h"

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
  GridBrowser(int32_t count, int32_t groups, std::vector<std::u16string> names = {});
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  void setMode(uint32_t bits) { mode = bits; }

  int32_t count;
  int32_t groups;
  std::vector<std::u16string> names;
};

// A list that puts each item into the group its browser gives it, as owners do.
class GroupedList : public FXVIconList {
 public:
  using FXVIconList::FXVIconList;
  int32_t groupIdOf(const FXVBrowserItem* item) override;
};

// Records what the list tells its target.
class ListTarget : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  struct Notice {
    uint32_t type;
    uint32_t id;
    intptr_t data;
    bool operator==(const Notice&) const = default;
  };
  std::vector<Notice> notices;
};

class IconTest : public viewtest::ViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A browser of `count` items in `groups` groups, deleted by the fixture.
  GridBrowser* makeBrowser(int32_t count, int32_t groups, std::vector<std::u16string> names = {});
  // A list over a new browser filling a top shell of `width` x `height`, target `target`, not
  // created; `modes` pushed in order.
  FXVIconList* makeList(int32_t count, int32_t groups, uint32_t options,
                        std::initializer_list<int32_t> modes, int32_t width = 300,
                        int32_t height = 200);
  // Creates and shows the shell, fills the list from its browser, lays out and paints.
  void showList();

  FXVIconList* list = nullptr;
  GridBrowser* browser = nullptr;
  ListTarget target;
  std::vector<GridBrowser*> browsers;
};

}  // namespace icontest
