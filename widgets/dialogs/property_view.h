#pragma once
// A property sheet: a tree of property items on the left (the pane's width kept in the settings
// under "PropertyViewTree"), the page of the current row on the right, and a status row with a
// progress bar below the page, hidden until shown. The view owns its top-level items; a page's
// windows live until the next page is shown. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/controls/tree_list.h"
#include "toolkit/windows/composite.h"

class FXHorizontalFrame;
class FXProgressBar;
class FXSplitter;
class FXVBrowser;
class FXVPropertyItem;

// View options, beside the layout hints.
inline constexpr uint32_t PropertyViewShowTree = 0x10000000;
inline constexpr uint32_t PropertyViewExpandTree = 0x20000000;

// The navigation tree: at least 200 pixels wide by default.
class FXVPropertyTreeList : public FXTreeList {
 public:
  static constexpr int32_t MinDefaultWidth = 200;

  FXVPropertyTreeList(FXComposite* parent, int32_t visibleRows, FXObject* target,
                      uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
                      int32_t height)
      : FXTreeList(parent, visibleRows, target, selector, options, x, y, width, height) {}

  int32_t getDefaultWidth() override;
};

class FXVPropertyView : public FXComposite {
  FX_CLASS(FXVPropertyView)

 public:
  // The tree's message id.
  static constexpr uint32_t IdTree = 62;
  // The window flag that marks the view modified.
  static constexpr uint32_t FlagModified = 0x8000;
  static constexpr int StatusText = 1959;

  // Object loading: no windows, no items.
  FXVPropertyView() = default;
  FXVPropertyView(FXComposite* parent, FXVBrowser* owner, uint32_t options, int32_t x, int32_t y,
                  int32_t width, int32_t height);
  // Deletes the items, then the windows.
  ~FXVPropertyView() override;
  FXVPropertyView(const FXVPropertyView&) = delete;
  FXVPropertyView& operator=(const FXVPropertyView&) = delete;

  // The splitter fills the view.
  void layout() override;

  virtual void showStatus();
  virtual void hideStatus();
  // Kept within the bar's total, 100.
  virtual void setProgress(uint32_t value);
  virtual uint32_t getProgress();
  virtual void reshowCurrentPage();
  virtual bool isModified();
  virtual void setModified(bool modified);
  // Every top-level item's apply in order, up to the first false.
  virtual bool applyAll();
  // Rows for the items, then the first row's page.
  virtual void rebuildTree();

  // The view, or `parent` when given, takes ownership; answers the item.
  FXVPropertyItem* addItem(FXVPropertyItem* parent, FXVPropertyItem* item);
  void clearItems();

  FXVBrowser* getOwner() const { return owner; }
  FXVPropertyTreeList* getTree() const { return tree; }
  FXHorizontalFrame* getPageFrame() const { return pageFrame; }
  FXHorizontalFrame* getStatusRow() const { return statusRow; }
  FXProgressBar* getProgressBar() const { return progressBar; }
  const std::vector<FXVPropertyItem*>& getItems() const { return items; }
  FXTreeItem* getCurrentTreeItem() const { return currentTreeItem; }

  int32_t onTreeChanged(FXObject* sender, uint32_t selector, void* data);

 private:
  void buildTreePane(FXSplitter* splitter);
  void buildPageColumn(FXSplitter* splitter);
  void addTreeRows(FXTreeItem* parentRow, FXVPropertyItem* item);
  void showPage(FXVPropertyItem* item);

  FXVBrowser* owner = nullptr;
  FXVPropertyTreeList* tree = nullptr;
  FXHorizontalFrame* pageFrame = nullptr;
  FXHorizontalFrame* statusRow = nullptr;
  FXProgressBar* progressBar = nullptr;
  std::vector<FXVPropertyItem*> items;
  FXTreeItem* currentTreeItem = nullptr;
};
