#pragma once
// The browser tests' stand-ins: items named by a path in an in-memory tree, a browser over such a
// tree, a recorder of every message it is sent, and the application on the headless screen.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/browser/browser_view.h"
#include "appframe/tests/app_fixture.h"
#include "toolkit/windows/composite.h"

namespace browsertest {

// "/" is the root; "/a/b" lies below "/a". A path ending in "/" is never used.
class PathItem : public FXVBrowserItem {
 public:
  explicit PathItem(std::u16string path, bool container = false)
      : path(std::move(path)), container(container) {}
  // 1 for the same path, 2 when this item's path is an ancestor of the other's.
  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override { return new PathItem(*this); }
  bool isContainer() const override { return container; }
  FXUnicodeString getPath() const override { return FXUnicodeString::fromUtf16(path.c_str()); }
  FXUnicodeString getName() const override;
  const FXVBrowserItem* getGroupItem() const override { return group.get(); }
  uint64_t identityKey() const override { return std::hash<std::u16string>()(path); }

  std::u16string path;
  bool container;
  // The item that stands for the item's group in views; none by default.
  std::shared_ptr<PathItem> group;
};

std::u16string PathOf(const FXVBrowserItem* item);

// Children by parent path, in the order they were added; a parent marked unlistable yields no
// iterator.
struct Tree {
  void add(const std::u16string& path, bool container = false);
  std::map<std::u16string, std::vector<PathItem>> children;
  std::vector<std::u16string> unlistable;
};

class TreeBrowser : public FXVBrowser {
 public:
  TreeBrowser(FXVelmoraApp* application, Tree& tree, const std::u16string& rootPath = u"/");
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  FXVBrowserItem* itemFromName(const FXVBrowserItem* parent, const FXUnicodeString& name) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  FXUnicodeString getItemLongText(const FXVBrowserItem* item) override;
  bool showItemMenu(const FXVBrowserItem* item, FXWindow* view, int32_t x, int32_t y) override;

  Tree& tree;
  std::vector<std::u16string> itemsFromName;  // "parent|name" asked
  std::vector<std::u16string> menusShown;     // the item of each showItemMenu
};

// Every message it gets: type, id, the data as a mask (notice 38) or the item's path, and the
// browser's last-change record when it came.
struct Received {
  uint32_t type = 0;
  uint32_t id = 0;
  uint32_t mask = 0;
  std::u16string path;
  int32_t set = 0;
  int32_t kind = 0;
  bool operator==(const Received&) const = default;
};

class Recorder : public FXObject {
 public:
  explicit Recorder(FXVBrowser* browser = nullptr) : browser(browser) {}
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  std::vector<Received> notices(uint32_t type) const;
  FXVBrowser* browser;
  std::vector<Received> log;
  int32_t answer = 0;
};

// The browser mode table's modes and keys in a test's words.
inline Received Notice(uint32_t type, uint32_t mask) { return {type, 60, mask, u"", 0, 0}; }

// A view that lays its items out in rows of 20 pixels, group after group, and counts the focus
// moves.
class RowView : public FXVBrowserView {
 public:
  using FXVBrowserView::FXVBrowserView;
  void layout() override;
  int32_t contentHeight() override { return countElements() * 20; }
  void setFocusItem(const FXVBrowserItem* item) override;
  int32_t focusMoves = 0;
};

class BrowserTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Delivers pending chores and runs the GUI-update pass.
  void turn();
  // A browser over `tree` whose listener is `recorder`; the fixture deletes it.
  TreeBrowser* makeBrowser(Tree& tree, const std::u16string& rootPath = u"/");

  Tree tree;
  Recorder recorder;
  Recorder target;
  TreeBrowser* browser = nullptr;
  FXComposite* shell = nullptr;
  std::vector<TreeBrowser*> browsers;
};

}  // namespace browsertest
