#include "widgets/browsing/tree_item.h"

#include <new>

#include "appframe/browser/browser_item.h"
#include "core/block_pool.h"
#include "toolkit/draw/icon.h"

FX_REGISTER_CLASS(FXVTreeItem, FXTreeItem, nullptr);

namespace {

// Nodes are made by the hundred thousand on the GUI thread and may die on a worker (a task's
// reference): one pool for every thread.
constinit FXBlockPool nodePool{true};

}  // namespace

FXVTreeItem::FXVTreeItem() = default;

FXVTreeItem::FXVTreeItem(FXVBrowserItem* item) : browserItem(item) {}

FXVTreeItem::~FXVTreeItem() { delete browserItem; }

// GCC pairs the class's allocation functions with the base class's pool and warns about a
// mismatch that cannot happen: a node is always made and freed through these two.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* FXVTreeItem::operator new(size_t size) { return nodePool.take(size); }

void FXVTreeItem::operator delete(void* block, size_t size) { nodePool.give(block, size); }
#pragma GCC diagnostic pop

namespace {

void createIcon(FXIcon* icon) {
  if (icon != nullptr) icon->create();
}

}  // namespace

void FXVTreeItem::setOpenIcon(FXIcon* icon) {
  FXTreeItem::setOpenIcon(icon);
  createIcon(icon);
}

void FXVTreeItem::setOverlayIcon(FXIcon* icon) {
  FXTreeItem::setOverlayIcon(icon);
  createIcon(icon);
}

void FXVTreeItem::setClosedIcon(FXIcon* icon) {
  FXTreeItem::setClosedIcon(icon);
  createIcon(icon);
}

void FXVTreeItem::Destroy() { delete this; }
