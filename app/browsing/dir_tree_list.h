#pragma once
// FXVDirTreeList: the folder tree of a file browser (the file selector's left pane). On top of the
// browser tree list it watches expanded folders and applies the browser's change records to the
// nodes already there, probes quietly whether a folder has sub-folders (drives are assumed to),
// dresses new nodes one per chore, opens a link's target folder from the top, carries a typed
// file name over to a clicked folder, and applies a rebuild once, after the event that asked for
// it, with the wait cursor shown. GUI thread, except the hooks the worker calls
// (acceptsBrowserItem, createIterator).

#include <cstdint>
#include <deque>

#include "app/browsing/dir_tree_item.h"
#include "app/files/file_browser.h"
#include "widgets/browsing/tree_list.h"

// Operations of the directory tree's change records.
enum : uint32_t {
  TreeOpRemove = 0x40000,
  TreeOpAdd = 0x80000,
  TreeOpCollapse = 0x100000,
};

// Options beyond the tree list's.
enum : uint32_t {
  DirTreeShowsFiles = 0x10000000,
  DirTreeShowsHidden = 0x20000000,
};

class FXVDirTreeList : public FXVTreeList {
  FX_CLASS(FXVDirTreeList)

 public:
  enum : uint32_t {
    IdInitChore = 64,
    IdResetChore = 65,
  };
  // The file selector's options: files shown, expander boxes, selection-mode bits replaced.
  static constexpr uint32_t SelectorOptions = 0x12300c00;

  // For the class registry only.
  FXVDirTreeList();
  FXVDirTreeList(FXComposite* parent, FXVFileBrowser* browser, uint32_t options, int32_t x = 0,
                 int32_t y = 0, int32_t width = 0, int32_t height = 0);
  ~FXVDirTreeList() override;

  void destroy() override;
  void updateFromTarget(uint32_t mask) override;
  void deleteItem(FXTreeItem* item) override;
  bool prepareExpand(FXVTreeItem* node, bool notify) override;
  void decorateItem(FXVTreeItem* node) override;
  bool acceptsBrowserItem(const FXVBrowserItem* item) override;
  void selectBrowserItem(const FXVBrowserItem* item, uint32_t code, uint32_t state) override;
  bool fillContextMenu(FXMenuPane* pane, FXVTreeItem* node) override;
  void replaceBrowserItem(FXVTreeItem* node, const FXVBrowserItem* item) override;
  FXVTreeItem* newTreeItem(FXVBrowserItem* item) override;
  void initItem(FXVTreeItem* node) override;
  FXVBrowserIterator* createIterator(FXVTreeItem* node, uint32_t mode) override;
  // The browser's own ordering with keys made once per item; the listing's texts are not made
  // yet there, so the merge still checks the order against the nodes' texts.
  void orderListing(std::vector<FXVBrowserItem*>& items) override;
  // Neighbours of the same local folder are compared by their order keys, others as the sort
  // function compares them.
  bool childrenInOrder(FXVTreeItem* node) override;
  void applyOperation(FXVTreeItem* node, const FXVBrowserItem* target, uint32_t bit,
                      bool afterFill, bool notify, bool found) override;

  void watchItem(FXVTreeItem* node);
  void unwatchItem(FXVTreeItem* node);
  // The browser's order of two nodes (drives, folders, files).
  static int32_t compareNodes(const FXTreeItem* a, const FXTreeItem* b, FXVBrowser* browser);
  // Whether b goes before a under compareNodes (their order keys decide where both have them).
  static bool goesBefore(const FXTreeItem* b, const FXTreeItem* a, FXVBrowser* browser);

  FXVFileBrowser* fileBrowser() const { return static_cast<FXVFileBrowser*>(browser); }
  size_t pendingDecorations() const { return pendingInit.size(); }
  bool resetQueued() const { return bool(resetChore); }
  uint32_t getPendingMask() const { return pendingMask; }

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onExpanded(FXObject* sender, uint32_t selector, void* data);
  int32_t onCollapsed(FXObject* sender, uint32_t selector, void* data);
  int32_t onBrowserChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onInitChore(FXObject* sender, uint32_t selector, void* data);
  int32_t onResetChore(FXObject* sender, uint32_t selector, void* data);
  int32_t onDoubleClicked(FXObject* sender, uint32_t selector, void* data);

 private:
  // The sort function: the nodes' own browser orders them.
  static int32_t sortNodes(const FXTreeItem* a, const FXTreeItem* b);
  static const FXVFileBrowserItem* fileItemOf(const FXVTreeItem* node);
  // Change records: locateItem from the top without listing.
  void locateChanged(const FXVBrowserItem* item, uint32_t operation);
  void addChildFor(FXVTreeItem* node, const FXVBrowserItem* target);
  void removeNode(FXVTreeItem* node);
  // The make-current operation's file-specific part; answers the afterFill to pass on.
  bool prepareMakeCurrent(FXVTreeItem* node, const FXVBrowserItem* target, bool afterFill);
  // updateFromTarget's part after the tree list's: the current node shows the newest data.
  void refreshCurrentNode();
  // Carries the remembered file name over to the clicked folder; false when it does not apply.
  bool carryRememberedName(const FXVFileBrowserItem* clicked, uint32_t code, uint32_t state);
  void queueInitChore();
  void forgetPending(FXVTreeItem* node);

  std::deque<FXVTreeItem*> pendingInit;  // not counted
  FXChore initChore{};
  FXChore resetChore{};
  uint32_t pendingMask = 0;
};
