#include "widgets/browsing/tree_item.h"

#include <new>

#include "appframe/browser/browser_item.h"
#include "toolkit/draw/icon.h"

FX_REGISTER_CLASS(FXVTreeItem, FXTreeItem, nullptr);

FXVTreeItem::FXVTreeItem() = default;

FXVTreeItem::FXVTreeItem(FXVBrowserItem* item) : browserItem(item) {}

FXVTreeItem::~FXVTreeItem() { delete browserItem; }

void* FXVTreeItem::operator new(size_t size) { return ::operator new(size); }

void FXVTreeItem::operator delete(void* block, size_t size) { ::operator delete(block, size); }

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
