// The icon list's groups and items: making and filling them from the browser, the rebuild, the
// columns' cells, ordering, and the image strips they draw from.
#include <algorithm>

#include "toolkit/draw/png_image.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_list.h"

void FXVIconList::update(uint32_t changeFlags) {
  const bool rebuilt = (changeFlags & 0x11u) != 0;
  if (rebuilt && (browser->getMode() & FXVBrowser::ModeClickChecks)) {
    if (header->findColumn(ColumnCheck) < 0) {
      FXVColumnInfo info;
      info.id = ColumnCheck;
      info.flags = ColumnSortable;
      describeColumn(info);
      header->insertColumn(0, info, true);
    }
    header->showColumn(header->findColumn(ColumnCheck), true);
  }
  FXVBrowserView::update(changeFlags);
  if (rebuilt && (options & ListGroupChecks))
    for (FXVIconGroup* group : iconGroups()) updateGroupCheck(group);
}

FXVBrowserViewGroup* FXVIconList::createGroup(int32_t id, const FXVBrowserItem* item) {
  const FXVBrowserItem* groupItem = item != nullptr ? item->getGroupItem() : nullptr;
  FXVBrowserItem* descriptor =
      id != WholeGroup && groupItem != nullptr ? groupItem->clone() : nullptr;
  return new FXVBrowserViewGroup(this, id, descriptor);
}

FXVBrowserViewItem* FXVIconList::createViewItem(FXVBrowserViewGroup* group, FXVBrowserItem* item) {
  return new FXVBrowserViewItem(group, item);
}

void FXVIconList::updateViewItem(FXVBrowserViewItem* element) {
  element->invalidate();
  fillItem(reinterpret_cast<FXVIconItem*>(element));
}

void FXVIconList::updateGroup(FXVBrowserViewGroup* group) {
  group->invalidate();
  fillGroup(reinterpret_cast<FXVIconGroup*>(group));
}

void FXVIconList::fillItem(FXVIconItem*) {}

void FXVIconList::fillGroup(FXVIconGroup*) {}

void FXVIconList::showColumnInGroups(int32_t) {}

void FXVIconList::repaintColumnInGroups(int32_t) { FXWindow::update(); }

int32_t FXVIconList::contentWidthOf(int32_t) { return 0; }

int32_t FXVIconList::compareElements(const FXVBrowserViewItem* a, const FXVBrowserViewItem* b,
                                     int32_t column) {
  return compareItems(reinterpret_cast<const FXVIconItem*>(a),
                      reinterpret_cast<const FXVIconItem*>(b), column);
}

int32_t FXVIconList::compareItems(const FXVIconItem*, const FXVIconItem*, int32_t) { return 0; }

bool FXVIconList::fillSortMenu(FXMenuPane*) { return false; }

void FXVIconList::sortByColumnId(int32_t id) {
  const int32_t index = header->findColumn(id);
  if (index >= 0) sortByColumn(*header->getColumnInfo(index));
}

void FXVIconList::sortByColumn(const FXVColumnInfo& info) {
  setSort(info.id, info.sortDirection != 0 ? info.sortDirection : 1);
  sort();
}

void FXVIconList::updateGroupCheck(FXVIconGroup*) {}

int32_t FXVIconList::groupCheckState(FXVIconGroup*) { return 0; }

void FXVIconList::loadStrips() {}

void FXVIconList::refreshStrips() {
  delete checkImages;
  delete collapseImages;
  checkImages = collapseImages = nullptr;
  loadStrips();
  if (flags & FlagCreated) {
    if (checkImages != nullptr) checkImages->create();
    if (collapseImages != nullptr) collapseImages->create();
  }
  dropBackgroundCache();
}

int32_t FXVIconList::onCmdChooseDetails(FXObject*, uint32_t, void*) { return 1; }
