// The icon list's groups and items: making and filling them from the browser, the rebuild, the
// columns' cells, ordering, what items and groups ask of the list, and the pictures they draw.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <unicode/fmtable.h>
#include <unicode/numfmt.h>

#include "toolkit/draw/image.h"
#include "widgets/dialogs/choose_details_dialog.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"

namespace {

constexpr int32_t kIconSizes = 3;

// The text read by the default locale's number format; none when it is no number.
std::optional<double> numberOf(const FXUnicodeString& text) {
  static const std::unique_ptr<icu::NumberFormat> format = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> made(icu::NumberFormat::createInstance(status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  if (format == nullptr) return std::nullopt;
  icu::Formattable number;
  UErrorCode status = U_ZERO_ERROR;
  format->parse(text.unicodeString(), number, status);
  if (U_FAILURE(status)) return std::nullopt;
  const double value = number.getDouble(status);
  // NaN equals nothing, not even itself, which would break the order: it counts as no number.
  if (U_FAILURE(status) || std::isnan(value)) return std::nullopt;
  return value;
}

// Numbers by value ahead of every text that is no number; those among themselves by their
// case-insensitive text. A strict weak order, which a sort needs: "no number" cannot simply be
// the greater of any pair, or two texts would each be greater than the other.
int32_t compareNumbers(const FXUnicodeString& a, const FXUnicodeString& b) {
  const std::optional<double> left = numberOf(a), right = numberOf(b);
  if (left && right) return *left == *right ? 0 : *left < *right ? -1 : 1;
  if (left) return -1;
  if (right) return 1;
  const int32_t byText = a.caseCompare(b);
  return byText < 0 ? -1 : byText > 0 ? 1 : 0;
}

}  // namespace

void FXVIconList::update(uint32_t changeFlags) {
  const bool rebuilt = (changeFlags & 0x11u) != 0;
  if (rebuilt && showsCheckMarks()) {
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

bool FXVIconList::showsCheckMarks() {
  return (browser->getMode() & FXVBrowser::ModeClickChecks) != 0;
}

void FXVIconList::clearElements() {
  hotElement = nullptr;
  editItem = nullptr;
  editFlags &= ~EditRenaming;
  FXVBrowserView::clearElements();
}

std::vector<FXVIconGroup*> FXVIconList::iconGroups() const {
  std::vector<FXVIconGroup*> list;
  for (FXVTerminal* element : root.getElements())
    if (auto* group = dynamic_cast<FXVIconGroup*>(element)) list.push_back(group);
  return list;
}

FXVBrowserViewGroup* FXVIconList::createGroup(int32_t id, const FXVBrowserItem* item) {
  const FXVBrowserItem* groupItem = item != nullptr ? item->getGroupItem() : nullptr;
  FXVBrowserItem* descriptor =
      id != WholeGroup && groupItem != nullptr ? groupItem->clone() : nullptr;
  return new FXVIconGroup(this, id, descriptor);
}

FXVBrowserViewItem* FXVIconList::createViewItem(FXVBrowserViewGroup* group, FXVBrowserItem* item) {
  auto* made = new FXVIconItem(group, item);
  made->knowHost(this, this, this);
  return made;
}

void FXVIconList::updateViewItem(FXVBrowserViewItem* element) {
  element->invalidate();
  if (FXVIconItem* item = fxviconitemof(element)) fillItem(item);
}

void FXVIconList::updateGroup(FXVBrowserViewGroup* group) {
  if (auto* iconGroup = dynamic_cast<FXVIconGroup*>(group)) fillGroup(iconGroup);
}

void FXVIconList::fillItem(FXVIconItem* element) {
  const FXVBrowserItem* item = element->getItem();
  element->setCellText(ColumnName, browser->getItemText(item));
  for (int32_t size = 0; size < kIconSizes; ++size)
    if (FXIcon* icon = browser->getItemIcon(item, size))
      element->setCellIcon(ColumnName, 0, icon, size);
  const int32_t overlays = browser->getItemOverlayCount(item);
  for (int32_t k = 0; k < overlays; ++k)
    for (int32_t size = 0; size < kIconSizes; ++size)
      element->setCellIcon(ColumnName, k + 1, browser->getItemOverlayIcon(item, k, size), size);
  if (hasColumn(ColumnCheck)) element->ensureCell(ColumnCheck);
}

void FXVIconList::fillGroup(FXVIconGroup* group) {
  const FXVBrowserItem* item = group->getDescriptor();
  if (options & ListGroupChecks)
    group->setCheckState(item != nullptr && browser->isChecked(item) ? 1 : 0);
  if (options & ListCollapsible) group->setCollapseState(0, false);
  group->invalidate();
  if (item == nullptr) return;
  group->setTitle(browser->getItemText(item));
  group->setIcon(browser->getItemIcon(item, 0));
}

void FXVIconList::showColumnInGroups(int32_t columnId) {
  for (FXVIconGroup* group : iconGroups()) group->ensureColumn(columnId);
}

void FXVIconList::repaintColumnInGroups(int32_t columnId) {
  for (FXVIconGroup* group : iconGroups()) group->repaintColumn(columnId);
}

int32_t FXVIconList::contentWidthOf(int32_t columnId) {
  int32_t widest = 0;
  for (FXVIconGroup* group : iconGroups())
    for (FXVTerminal* element : group->getElements())
      widest = std::max(widest, static_cast<FXVIconItem*>(element)->measureCellWidth(columnId));
  return widest;
}

// What items and groups ask.

uint32_t FXVIconList::getStyleColor(int32_t index) const {
  if (index < 0 || index >= FXVIconListStyle::ColorCount) return 0;
  return currentStyle.colors[index].getColor();
}

const FXVTerminal* FXVIconList::getRenameElement() const { return isRenaming() ? editItem : nullptr; }

bool FXVIconList::hasColumn(int32_t id) const {
  if (paintColumnsKept) return keptColumn(id) != nullptr;
  return header->findColumn(id) >= 0;
}

uint32_t FXVIconList::getColumnFlags(int32_t id) const {
  const int32_t index = header->findColumn(id);
  return index < 0 ? 0 : header->getColumnInfo(index)->flags;
}

// Ordering.

int32_t FXVIconList::compareElements(const FXVBrowserViewItem* a, const FXVBrowserViewItem* b,
                                     int32_t column) {
  return compareItems(static_cast<const FXVIconItem*>(a), static_cast<const FXVIconItem*>(b),
                      column);
}

int32_t FXVIconList::compareItems(const FXVIconItem* a, const FXVIconItem* b, int32_t column) {
  // Once per comparison: a sort asks this some n log n times.
  const int32_t index = header->findColumn(column);
  if (index < 0) return 0;
  if (column == ColumnCheck)
    return int32_t(browser->isChecked(a->getItem())) - int32_t(browser->isChecked(b->getItem()));
  const uint32_t columnFlags = header->getColumnInfo(index)->flags;
  if (columnFlags & ColumnSortByIdentity) {
    const uint64_t left = a->getItem()->identityKey(), right = b->getItem()->identityKey();
    return left < right ? -1 : left > right ? 1 : 0;
  }
  if (columnFlags & ColumnNumericSort)
    return compareNumbers(a->getCellText(column), b->getCellText(column));
  return browser->compareItems(a->getItem(), a->getCellText(column), b->getItem(),
                               b->getCellText(column));
}

void FXVIconList::sortGroup(FXVBrowserViewGroup* group) {
  const int32_t index = header->findColumn(sortColumn);
  const uint32_t notByText = ColumnSortByIdentity | ColumnNumericSort;
  if (index < 0 || sortColumn == ColumnCheck ||
      (header->getColumnInfo(index)->flags & notByText) != 0 || !comparesAsIconList()) {
    FXVBrowserView::sortGroup(group);
    return;
  }
  // A sort asks some n log n comparisons: each text is fetched once, not on every one of them.
  struct Key {
    const FXVBrowserItem* item;
    FXUnicodeString text;
  };
  const int32_t column = sortColumn;
  group->sortElementsByKey(
      [column](FXVTerminal* element) {
        const auto* item = static_cast<const FXVIconItem*>(element);
        return Key{item->getItem(), item->getCellText(column)};
      },
      [this](const Key& a, const Key& b) {
        return sortsAhead(browser->compareItems(a.item, a.text, b.item, b.text));
      });
}

// The sort may take the texts once only when comparing them is all that the comparison does.
// GCC names the function a virtual call would reach; elsewhere every sort goes item by item.
bool FXVIconList::comparesAsIconList() {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Elements = int32_t (*)(FXVIconList*, const FXVBrowserViewItem*, const FXVBrowserViewItem*,
                               int32_t);
  using Items = int32_t (*)(FXVIconList*, const FXVIconItem*, const FXVIconItem*, int32_t);
  return reinterpret_cast<Elements>(this->*(&FXVIconList::compareElements)) ==
             reinterpret_cast<Elements>(&FXVIconList::compareElements) &&
         reinterpret_cast<Items>(this->*(&FXVIconList::compareItems)) ==
             reinterpret_cast<Items>(&FXVIconList::compareItems);
#pragma GCC diagnostic pop
#else
  return false;
#endif
}

void FXVIconList::sortByColumnId(int32_t id) {
  const int32_t index = header->findColumn(id);
  if (index >= 0) sortByColumn(*header->getColumnInfo(index));
}

// The current column flips its direction; another one takes the direction it last had.
void FXVIconList::sortByColumn(FXVColumnInfo& info) {
  if (info.id == sortColumn) {
    if (info.sortDirection == 0) info.sortDirection = sortOrder;
    info.sortDirection = info.sortDirection == 1 ? -1 : 1;
  } else if (info.sortDirection == 0) {
    info.sortDirection = 1;
  }
  setSort(info.id, info.sortDirection);
  sort();
}

int32_t FXVIconList::groupCheckState(FXVIconGroup* group) {
  int32_t checked = 0;
  for (FXVTerminal* element : group->getElements())
    if (isElementChecked(element)) ++checked;
  if (checked == 0) return 0;
  return checked == group->count() ? 1 : 2;
}

// Pictures.

void FXVIconList::loadStrips() {
  checkImages = fxvmakecheckstrip(getApp());
  collapseImages = fxvmakecollapsestrip(getApp());
}

void FXVIconList::refreshStrips() {
  placeWaitingCells();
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

int32_t FXVIconList::onCmdChooseDetails(FXObject*, uint32_t, void*) {
  auto* dialog = new FXVChooseDetailsDialog(getShell(), header);
  dialog->execute(4);
  delete dialog;
  return 1;
}
