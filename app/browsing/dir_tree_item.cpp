#include "app/browsing/dir_tree_item.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDirTreeItem, FXVTreeItem, nullptr);

void FXVDirTreeItem::setOpenIcon(FXIcon* icon) {
  if (icon != nullptr) FXVTreeItem::setOpenIcon(icon);
}

void FXVDirTreeItem::setClosedIcon(FXIcon* icon) {
  if (icon != nullptr) FXVTreeItem::setClosedIcon(icon);
}
