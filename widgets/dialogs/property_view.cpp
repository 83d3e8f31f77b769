#include "widgets/dialogs/property_view.h"

#include <algorithm>

#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/draw/icon.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/splitter.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/dialogs/property_item.h"

namespace {

const FXMapEntry propertyViewMap[] = {
    fxmapentry<&FXVPropertyView::onTreeChanged>(MsgChanged, FXVPropertyView::IdTree),
};

constexpr uint32_t kFillBoth = 0xc00;
// Fill both ways inside a line frame.
constexpr uint32_t kFramedPane = 0x3c00;
// Fill horizontally, at the bottom.
constexpr uint32_t kStatusRowOptions = 0x410;
constexpr uint32_t kStatusLabelOptions = 0x100000;
// A thick sunken frame, fill both ways.
constexpr uint32_t kStatusBarOptions = 0x5c00;
// Lines, boxes, boxes at the roots, browse selection; fill both ways.
constexpr uint32_t kTreeOptions = 0x7300c00;
constexpr uint32_t kProgressTotal = 100;
constexpr char16_t kTreePaneSettings[] = u"PropertyViewTree";

}  // namespace

FX_REGISTER_CLASS(FXVPropertyView, FXComposite, propertyViewMap);

int32_t FXVPropertyTreeList::getDefaultWidth() {
  return std::max(FXTreeList::getDefaultWidth(), MinDefaultWidth);
}

FXVPropertyView::FXVPropertyView(FXComposite* parent, FXVBrowser* owner, uint32_t options,
                                 int32_t x, int32_t y, int32_t width, int32_t height)
    : FXComposite(parent, options, x, y, width, height), owner(owner) {
  auto* splitter = new FXSplitter(this, kFillBoth, 0, 0, 0, 0);
  if (options & PropertyViewShowTree) buildTreePane(splitter);
  buildPageColumn(splitter);
  flags |= FlagShown | FlagUpdateOnDemand;
}

FXVPropertyView::~FXVPropertyView() { clearItems(); }

void FXVPropertyView::buildTreePane(FXSplitter* splitter) {
  auto* pane = new FXHorizontalFrame(splitter, kFramedPane, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  pane->setSettingsName(kTreePaneSettings);
  tree = new FXVPropertyTreeList(pane, 0, this, IdTree, kTreeOptions, 0, 0, 0, 0);
}

void FXVPropertyView::buildPageColumn(FXSplitter* splitter) {
  auto* column = new FXVerticalFrame(splitter, kFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  pageFrame = new FXHorizontalFrame(column, kFramedPane, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  statusRow =
      new FXHorizontalFrame(column, kStatusRowOptions, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXLabel(statusRow, catalogueText(StatusText), nullptr, kStatusLabelOptions, 0, 0, 0, 0, 2,
              2, 2, 2);
  progressBar =
      new FXProgressBar(statusRow, nullptr, 0, kStatusBarOptions, 0, 0, 0, 0, 2, 2, 2, 2);
  progressBar->setTotal(kProgressTotal);
  statusRow->hide();
}

void FXVPropertyView::layout() {
  if (FXWindow* splitter = getFirst()) splitter->position(0, 0, width, height);
  flags &= ~uint32_t(FlagNeedsLayout);
}

FXVPropertyItem* FXVPropertyView::addItem(FXVPropertyItem* parent, FXVPropertyItem* item) {
  if (parent != nullptr)
    parent->addChild(item);
  else
    items.push_back(item);
  return item;
}

// The rows go with the items: a row left pointing at a deleted item would hand it to the next
// change of page.
void FXVPropertyView::clearItems() {
  if (tree != nullptr) tree->clearItems(false);
  currentTreeItem = nullptr;
  for (FXVPropertyItem* item : items) delete item;
  items.clear();
}

// Showing or hiding a window lays nothing out, and a layout request of the view alone reaches
// only windows whose size changes: the request starts at the row, so that the column holding
// the page and the row is laid out again and the page gives up or takes back the row's room.
void FXVPropertyView::showStatus() {
  statusRow->show();
  statusRow->requestLayout();
}

void FXVPropertyView::hideStatus() {
  statusRow->hide();
  statusRow->requestLayout();
}

void FXVPropertyView::setProgress(uint32_t value) { progressBar->setProgress(value); }

uint32_t FXVPropertyView::getProgress() { return progressBar->getProgress(); }

void FXVPropertyView::reshowCurrentPage() {
  if (tree == nullptr) return;
  if (FXTreeItem* row = tree->getCurrentItem())
    showPage(static_cast<FXVPropertyItem*>(row->getData()));
}

bool FXVPropertyView::isModified() { return (flags & FlagModified) != 0; }

void FXVPropertyView::setModified(bool modified) {
  if (modified)
    flags |= FlagModified;
  else
    flags &= ~FlagModified;
}

bool FXVPropertyView::applyAll() {
  for (FXVPropertyItem* item : items)
    if (!item->apply()) return false;
  return true;
}

void FXVPropertyView::rebuildTree() {
  if (tree == nullptr) return;
  tree->clearItems(false);
  currentTreeItem = nullptr;
  for (FXVPropertyItem* item : items) addTreeRows(nullptr, item);
  // Only the tree's own expansion notice sets a row's expanded mark.
  if (options & PropertyViewExpandTree)
    for (FXTreeItem* row = tree->getFirstItem(); row != nullptr; row = row->getBelow())
      tree->expandTree(row, true);
  // The tree made the first row current, silently, when it was added: the notice that shows its
  // page comes only from a change.
  tree->setCurrentItem(nullptr, false);
  tree->setCurrentItem(tree->getFirstItem(), true);
}

void FXVPropertyView::addTreeRows(FXTreeItem* parentRow, FXVPropertyItem* item) {
  FXIcon* icon = item->getIcon();
  if (icon != nullptr) icon->create();
  FXTreeItem* row = tree->addItemLast(parentRow, item->getCaption(), icon, icon, item, false);
  for (FXVPropertyItem* child : item->getChildren()) addTreeRows(row, child);
}

int32_t FXVPropertyView::onTreeChanged(FXObject*, uint32_t, void* data) {
  auto* row = static_cast<FXTreeItem*>(data);
  if (row == nullptr) return 1;
  if (currentTreeItem != nullptr &&
      !static_cast<FXVPropertyItem*>(currentTreeItem->getData())->canLeave()) {
    tree->setCurrentItem(currentTreeItem, false);
    return 0;
  }
  currentTreeItem = row;
  showPage(static_cast<FXVPropertyItem*>(row->getData()));
  return 1;
}

void FXVPropertyView::showPage(FXVPropertyItem* item) {
  while (FXWindow* child = pageFrame->getFirst()) {
    child->destroy();
    delete child;
  }
  item->attach(pageFrame);
  item->createPage(pageFrame);
  if (pageFrame->getFlags() & FlagCreated) pageFrame->create();
  pageFrame->requestLayout();
}
