#pragma once
// A node of the browser tree list: a toolkit tree item that holds a clone of one browser item.
// Nodes are shared between the GUI thread and the list's worker: the list holds one reference
// while the node is in the tree, every queued or running task holds another, and the node goes
// with its last reference. The node's lock guards the browser item and the filling flag.

#include <atomic>
#include <cstddef>

#include "core/protected_object.h"
#include "core/ref_object.h"
#include "toolkit/controls/tree_list.h"

class FXVBrowserItem;

class FXVTreeItem : public FXTreeItem,
                    public Processor::RefObject,
                    public Processor::ProtectedObject {
  FX_CLASS(FXVTreeItem)

 public:
  FXVTreeItem();
  // Takes ownership of the item.
  explicit FXVTreeItem(FXVBrowserItem* item);
  ~FXVTreeItem() override;
  // Nodes may die on the worker thread, so they bypass the toolkit's GUI-thread slot pool for a
  // pool that any thread may use.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size);

  // Each also creates a non-null icon at once.
  void setOpenIcon(FXIcon* icon) override;
  void setOverlayIcon(FXIcon* icon) override;
  void setClosedIcon(FXIcon* icon) override;

  // Sets or clears flag 0x20 (an expander box even without child nodes); true when it changed.
  bool setHasItemsFlag(bool on) {
    if (hasItems() == on) return false;
    state = on ? (state | TreeItemHasItems) : (state & ~TreeItemHasItems);
    return true;
  }

  // The final release.
  void Destroy() override;

  // The browser item; read on other threads only under the node's lock.
  FXVBrowserItem* getBrowserItem() const { return browserItem; }
  bool isValid() const { return valid.load(std::memory_order_acquire); }

  // Whether the node had child nodes when the list last changed them: the worker reads this
  // instead of the tree links, which only the GUI thread may touch.
  bool hasChildNodes() const { return childNodes.load(std::memory_order_acquire); }
  // GUI thread: copies the tree links' answer into the flag above.
  void noteChildNodes() { childNodes.store(getFirst() != nullptr, std::memory_order_release); }

  // Owned, may be null; replaced only under the node's lock.
  FXVBrowserItem* browserItem = nullptr;
  // Cleared once the list has removed the node.
  std::atomic<bool> valid{true};
  // Set while a worker lists the node's children, until the result is delivered.
  bool filling = false;

 private:
  std::atomic<bool> childNodes{false};
};

// The nodes of a browser tree list are all FXVTreeItems.
inline FXVTreeItem* asTreeNode(FXTreeItem* item) { return static_cast<FXVTreeItem*>(item); }
