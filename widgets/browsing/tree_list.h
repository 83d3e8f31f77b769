#pragma once
// The browser tree list: the items of a browser document shown as a toolkit tree that fills
// itself lazily. A node's children are listed only when it expands, when an item below it must be
// shown, or when the browser reports a change; listing runs on the list's own worker thread
// (tree_task.h) and the results are merged on the GUI thread. Selection, the current item and the
// check marks belong to the browser: the tree mirrors them and hands clicks and keys back to it.
// The virtual operations decide which browser items become nodes, how a node looks and what each
// operation does; subclasses refine them. GUI thread only, except where tree_task.h says.

#include <cstdint>
#include <vector>

#include "toolkit/app/loop_queue.h"
#include "toolkit/controls/tree_list.h"
#include "widgets/browsing/tree_item.h"

struct Mutex;
class FXMenuPane;
class FXVelmoraApp;
class FXVBrowser;
class FXVBrowserItem;
class FXVBrowserIterator;

// Operation bits of the tree list's tasks.
enum : uint32_t {
  TreeOpExpandRequest = 0x1,
  TreeOpSelect = 0x2,
  TreeOpDeselect = 0x4,
  TreeOpMakeCurrent = 0x20,
  TreeOpExpand = 0x40,
  TreeOpRefreshExpand = 0x80,
  TreeOpRefresh = 0x100,
  TreeOpUpdateChildren = 0x200,
  TreeOpUpdateSelf = 0x400,
  TreeOpProbe = 0x10000000,
  TreeOpRelist = 0x20000000,
  TreeOpNoList = 0x40000000,
};

// Options of the browser tree list beyond the toolkit tree's.
enum : uint32_t {
  // Check changes also update the browser's selection of the item.
  TreeListSyncsSelection = 0x400000,
  // Every browser item becomes a node, not only containers.
  TreeListAllItems = 0x10000000,
};

// createIterator modes.
enum : uint32_t {
  TreeIterateStart = 0x1,
  TreeIterateQuiet = 0x2,
};

class FXVTreeList : public FXTreeList {
  FX_CLASS(FXVTreeList)

 public:
  struct _tagItemTask;
  class _taskManager;
  class choreFilledParam;

  enum : uint32_t {
    IdSelectionChore = 0,
    IdContextMenuChore = 35,
  };
  // checkPropagation bits.
  static constexpr uint32_t PropagateToParent = 0x1;
  static constexpr uint32_t PropagateToChildren = 0x2;
  // Window flags set by the constructor: the list asks its target for updates, and 0x8000.
  static constexpr uint32_t ListFlags = 0x20008000;
  // The application's standard cursors shown while tasks are pending and after.
  static constexpr uint32_t BusyCursor = 22;
  static constexpr uint32_t IdleCursor = 0;

  // For the class registry only.
  FXVTreeList();
  FXVTreeList(FXComposite* parent, FXVBrowser* browser, uint32_t options, int32_t x = 0,
              int32_t y = 0, int32_t width = 0, int32_t height = 0);
  ~FXVTreeList() override;

  void create() override;
  void destroy() override;
  int32_t getDefaultWidth() override;
  void updateFromTarget(uint32_t mask) override;

  // The toolkit list's hooks.
  FXTreeItem* createItem(const FXUnicodeString& text, FXIcon* openIcon, FXIcon* closedIcon,
                         void* data) override;
  void deleteItem(FXTreeItem* item) override;
  // Forwards to prepareExpand.
  bool canExpand(FXTreeItem* item, bool notify) override;

  // Queues an expand task and answers false: expansion happens when the task is delivered.
  virtual bool prepareExpand(FXVTreeItem* node, bool notify);
  // Takes ownership of the browser item.
  virtual FXVTreeItem* createItemFor(FXVBrowserItem* item);
  virtual void decorateItem(FXVTreeItem* node);
  // Called on the worker thread too (under the manager's proxy lock).
  virtual bool acceptsBrowserItem(const FXVBrowserItem* item);
  virtual void selectBrowserItem(const FXVBrowserItem* item, uint32_t code, uint32_t state);
  virtual bool fillContextMenu(FXMenuPane* pane, FXVTreeItem* node);
  virtual void updateHasChildren(FXVTreeItem* node);
  virtual void replaceBrowserItem(FXVTreeItem* node, const FXVBrowserItem* item);
  virtual bool isBrowserItemSelected(FXVTreeItem* node);
  virtual bool isBrowserItemEnabled(FXVTreeItem* node);
  virtual bool isBrowserItemCurrent(FXVTreeItem* node);
  virtual bool isBrowserItemChecked(FXVTreeItem* node);
  virtual void showCurrent(const FXVBrowserItem* item);
  virtual void toggleExpansion(FXVTreeItem* node);
  virtual bool isCheckable(const FXVBrowserItem* item);
  // Takes ownership of the browser item.
  virtual FXVTreeItem* newTreeItem(FXVBrowserItem* item);
  virtual void initItem(FXVTreeItem* node);
  // Called on the worker thread too (under the manager's proxy lock, with the node's lock).
  virtual FXVBrowserIterator* createIterator(FXVTreeItem* node, uint32_t mode);
  virtual void applyOperation(FXVTreeItem* node, const FXVBrowserItem* target, uint32_t bit,
                              bool afterFill, bool notify, bool found);
  // Worker thread, under the manager's proxy lock: may put a listing into the order the sort
  // function gives its nodes, so that the merge finds the children in order. The plain list
  // leaves the listing as it came.
  virtual void orderListing(std::vector<FXVBrowserItem*>& items);
  // Whether no neighbouring children of the node would trade places under the sort function;
  // subclasses may answer from keys worked out once per node, as long as they answer alike.
  virtual bool childrenInOrder(FXVTreeItem* node);

  // Queues work for a node (or none) on the list's worker; nothing after destroy.
  void requestTask(FXVTreeItem* node, const FXVBrowserItem* target, uint32_t operations,
                   bool notify);
  // The manager with a reference added, or null after destroy.
  _taskManager* acquireManager();
  void locateItem(FXVTreeItem* start, const FXVBrowserItem* item, uint32_t operation,
                  bool allowFill);
  FXVTreeItem* findTreeItem(FXVTreeItem* start, const FXVBrowserItem* item, FXVTreeItem* except,
                            bool exactOnly, bool skipStart, bool fillNow);
  void fillNow(FXVTreeItem* node);
  void toggleCheck(FXVTreeItem* node, FXVTreeItem* from);
  void checkChildren(FXVTreeItem* node, FXVTreeItem* except, bool check);
  void checkInBrowser(FXVTreeItem* node, bool syncSelection);

  FXVBrowser* getBrowser() const { return browser; }
  FXVTreeItem* getRootItem() const { return rootItem; }
  uint32_t getCheckPropagation() const { return checkPropagation; }
  FXMenuPane* getContextMenu() const { return contextMenu; }
  // The context-menu chore's node and screen position: from its event when it has one (data
  // set), else the current node's row.
  void contextMenuTarget(void* data, FXVTreeItem*& node, int16_t& x, int16_t& y);

  // Message handlers; subclasses that replace one call these for the common part.
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onExpanded(FXObject* sender, uint32_t selector, void* data);
  int32_t onCollapsed(FXObject* sender, uint32_t selector, void* data);
  int32_t onIgnored(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onBrowserSelection(FXObject* sender, uint32_t selector, void* data);
  int32_t onClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onDoubleClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onContextMenuChore(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionChore(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Delivery of a task on the GUI thread (tree_task.cpp).
  friend class _taskManager;
  void mergeChildren(FXVTreeItem* node, std::vector<FXVBrowserItem*>& results);
  // sortChildItems, skipped when the children are in order already: the sort is stable and
  // would leave them where they are.
  void sortChildren(FXVTreeItem* node);
  void applyTask(_tagItemTask* task);
  // Removes every child node of a node.
  void removeChildNodes(FXVTreeItem* node, bool notify);
  bool holdsCurrent(FXTreeItem* node) const;
  void moveCurrentAbove();
  // Appends a node under a parent (none: top level) without notification.
  void appendChild(FXVTreeItem* parentNode, FXVTreeItem* node);
  // Sets or clears flag 0x20 and repaints the row with its box when it changed.
  void setHasItems(FXVTreeItem* node, bool hasItems);
  // Stops the worker and drops the manager: destroy's part, also run by the destructor.
  void endManager();
  FXVelmoraApp* velmoraApp() const;
  // The check parts.
  void checkNode(FXVTreeItem* node, FXVTreeItem* from);
  void uncheckNode(FXVTreeItem* node, FXVTreeItem* from);
  void dropCheckEntry(const FXVBrowserItem* item);
  void dropListedCheckEntries(FXVTreeItem* node);
  // applyOperation's parts.
  void markSelected(FXVTreeItem* node, bool selected);
  void updateChildren(FXVTreeItem* node, bool notify);
  void updateSelf(FXVTreeItem* node, const FXVBrowserItem* target, bool afterFill);
  // locateItem's parts.
  bool startFromCurrent(const FXVBrowserItem* item, uint32_t operation, FXVTreeItem*& start);
  bool startFromDelegate(const FXVBrowserItem* item, uint32_t operation, FXVTreeItem*& start);
  void descend(FXVTreeItem* start, const FXVBrowserItem* item, uint32_t operation,
               bool allowFill);
  // updateFromTarget's parts.
  void rebuildFromBrowser();
  void clearBusyMarks();
  void followBrowserCurrent();
  // The check-box image is loaded and the option asks for boxes.
  bool showsCheckBoxes() const;
  // The click handling shared by the left press and the right release.
  void clickChecks(FXVTreeItem* node);
  // Makes the node current and visible (operation 0x20 after any fill).
  void makeNodeCurrent(FXVTreeItem* node);
  // Key navigation: the destination of a moving key, or null; `handled` tells whether it acted.
  FXVTreeItem* keyDestination(FXVTreeItem* node, uint32_t code, bool& handled);
  FXVTreeItem* previousVisible(FXVTreeItem* node) const;
  FXVTreeItem* nextVisible(FXVTreeItem* node, bool intoChildren) const;
  FXVTreeItem* lastVisible() const;
  FXVTreeItem* leftKey(FXVTreeItem* node);
  FXVTreeItem* rightKey(FXVTreeItem* node);
  bool returnPressed();
  int32_t pageHeight() const;
  bool showsChildren(const FXTreeItem* node) const;

  // Fields in the order of the data model.
  FXVBrowser* browser = nullptr;  // one reference
  FXVTreeItem* rootItem = nullptr;
  FXMenuPane* contextMenu = nullptr;
  FXChore selectionChore{};
  std::vector<FXVBrowserItem*> pendingSelection;  // owned clones
  Mutex* managerLock = nullptr;                   // owned
  _taskManager* manager = nullptr;                // one reference
  uint32_t checkPropagation = PropagateToParent | PropagateToChildren;
  // The node whose children a delivery's merge has just put in order: its expansion, within the
  // same delivery, need not walk them again. Cleared when the delivery ends and by any change to
  // the node's children.
  FXVTreeItem* mergedInOrder = nullptr;
};
