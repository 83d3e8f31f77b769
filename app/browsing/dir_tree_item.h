#pragma once
// FXVDirTreeItem: a node of the directory tree. Besides the tree node it remembers whether its
// folder is watched through the file browser, and which browser orders it among its siblings
// (the toolkit's sort function takes no data of its own).

#include "widgets/browsing/tree_item.h"

class FXVFileBrowser;

class FXVDirTreeItem : public FXVTreeItem {
  FX_CLASS(FXVDirTreeItem)

 public:
  FXVDirTreeItem() = default;
  // Takes ownership of the item; browser is not counted (the list outlives its nodes in the tree).
  FXVDirTreeItem(FXVBrowserItem* item, FXVFileBrowser* browser)
      : FXVTreeItem(item), orderBrowser(browser) {}

  // A null icon keeps the previous one.
  void setOpenIcon(FXIcon* icon) override;
  void setClosedIcon(FXIcon* icon) override;

  FXVFileBrowser* getOrderBrowser() const { return orderBrowser; }

  // The folder is watched through the browser.
  bool watching = false;

 private:
  FXVFileBrowser* orderBrowser = nullptr;
};
