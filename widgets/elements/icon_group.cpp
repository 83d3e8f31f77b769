// The icon group: header state, hit tests and what it measures.
#include "widgets/elements/icon_group.h"

#include <algorithm>

#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "widgets/elements/icon_item.h"

FX_REGISTER_CLASS(FXVIconGroup, FXVBrowserViewGroup, nullptr);

FXVIconGroup::FXVIconGroup(FXVContainerWindow* view, int32_t groupId, FXVBrowserItem* shown)
    : FXVBrowserViewGroup(view, groupId, shown) {}

// The rows go first, as in every browser view group, fetched ahead: a group of many thousands
// would otherwise wait on memory for each.
FXVIconGroup::~FXVIconGroup() { clearElements(&FXVIconItem::lookAhead); }

FXVIconListHost* FXVIconGroup::listHost() const {
  return dynamic_cast<FXVIconListHost*>(getContainerWindow());
}

FXVTerminal* FXVIconGroup::elementAt(int32_t px, int32_t py) {
  for (FXVTerminal* element : elements)
    if (element->contains(px, py)) return element;
  return nullptr;
}

void FXVIconGroup::create() {
  FXVBrowserViewGroup::create();
  if (titleFont != nullptr) titleFont->create();
}

int32_t FXVIconGroup::getDefaultWidth() { return 1; }

void FXVIconGroup::requestLayout() {
  rowsOrdered = false;
  // Each item's request comes back here once the group is marked: the walk runs once.
  const bool marked = (flags & FlagLayout) != 0;
  FXVBrowserViewGroup::requestLayout();
  if (marked) return;
  for (FXVTerminal* element : elements) element->requestLayout();
}

void FXVIconGroup::ensureColumn(int32_t column) {
  for (FXVTerminal* element : elements)
    if (auto* item = dynamic_cast<FXVIconItem*>(element)) item->ensureCell(column);
}

void FXVIconGroup::repaintColumn(int32_t column) {
  for (FXVTerminal* element : elements)
    if (auto* item = dynamic_cast<FXVIconItem*>(element)) item->repaintCell(column);
}

void FXVIconGroup::setTitle(const FXUnicodeString& text) {
  if (text == title) return;
  title = text;
  update({0, 0, width, height});
}

void FXVIconGroup::setDescription(const FXUnicodeString& text) {
  if (text == description) return;
  description = text;
  update({0, 0, width, height});
}

void FXVIconGroup::setIcon(FXIcon* value) {
  if (value == icon) return;
  icon = value;
  update({0, 0, width, height});
}

void FXVIconGroup::setTitleFont(FXFont* font) {
  titleFont = font;
  if (font != nullptr && (flags & FlagCreated)) font->create();
  requestLayout();
  update({0, 0, width, height});
}

FXFont* FXVIconGroup::getTitleFont() const {
  if (titleFont != nullptr) return titleFont;
  const FXVIconListHost* host = listHost();
  return host != nullptr ? host->getStyleBoldFont() : nullptr;
}

FXFont* FXVIconGroup::getDescriptionFont() const {
  const FXVIconListHost* host = listHost();
  return host != nullptr ? host->getStyleFont() : nullptr;
}

void FXVIconGroup::setCheckState(int32_t state) {
  const uint32_t bit = state == 1 ? GroupChecked : state == 2 ? GroupMixed : GroupUnchecked;
  const uint32_t next = (groupFlags & ~GroupCheckMask) | bit;
  if (next == groupFlags) return;
  groupFlags = next;
  update(headerRect);
}

int32_t FXVIconGroup::getCheckState() const {
  if (groupFlags & GroupChecked) return 1;
  if (groupFlags & GroupUnchecked) return 0;
  return 2;
}

void FXVIconGroup::setCollapseState(int32_t state, bool animate) {
  const uint32_t bit = state == 0 ? GroupExpanded : state == 1 ? GroupCollapsed : 0;
  const uint32_t next = (groupFlags & ~GroupCollapseMask) | bit;
  if (next == groupFlags) return;
  groupFlags = next;
  if (animate && bit != 0 && (flags & FlagCreated)) {
    animateCollapse(bit == GroupExpanded);
    return;
  }
  requestLayout();
  update({0, 0, width, height});
}

int32_t FXVIconGroup::getCollapseState() const {
  if (groupFlags & GroupCollapsed) return 1;
  if (groupFlags & GroupExpanded) return 0;
  return 2;
}

int32_t FXVIconGroup::hitTest(const FXVPoint& point) const {
  auto inside = [&](const FXVRect& r) {
    return r.x <= point.x && point.x < r.x + r.w && r.y <= point.y && point.y < r.y + r.h;
  };
  if (!inside(headerRect)) return HitNone;
  if (hasCheckBox() && inside(checkRect)) return HitCheck;
  if (hasCollapseButton() && inside(collapseRect)) return HitCollapse;
  return HitHeader;
}

int32_t FXVIconGroup::getHeaderHeight(int32_t) const {
  int32_t a = 0;
  if (title.length() != 0) a += getTitleFont()->getFontHeight();
  if (description.length() != 0) a += getDescriptionFont()->getFontHeight() + 2;
  const FXVIconListHost* host = listHost();
  if (hasCheckBox() && host != nullptr && host->getCheckStrip() != nullptr)
    a = std::max(a, host->getCheckStrip()->getHeight() / 12 + 8);
  return a != 0 ? a + 10 : 0;
}

int32_t FXVIconGroup::getGridColumnWidth(int32_t available) const {
  const FXVIconListHost* host = listHost();
  if (host == nullptr) return 0;
  const int32_t perRow = host->getColumnsPerRow();
  if (available > 1 && perRow > 0) return (available - perRow * 16 - 4) / perRow;
  return host->getCellWidth();
}

int32_t FXVIconGroup::getMaxItemHeight(int32_t available) const {
  int32_t result = 0;
  for (FXVTerminal* element : elements) result = std::max(result, element->getDefaultHeight(available));
  return result;
}

int32_t FXVIconGroup::getMaxItemWidth() const {
  int32_t result = 0;
  for (FXVTerminal* element : elements) result = std::max(result, element->getDefaultWidth());
  return result;
}

namespace {

// Rows of `count` items in `columns` a row.
int32_t rowsOf(int32_t count, int32_t columns) { return (count + columns - 1) / columns; }

// How many cells of a width fit a row of `room` pixels, 16 apart; at least one.
int32_t columnsIn(int32_t room, int32_t cellWidth) {
  return cellWidth + 16 < room ? room / (cellWidth + 16) : 1;
}

}  // namespace

int32_t FXVIconGroup::getDefaultHeight(int32_t available) {
  if (flags & FlagAnimating) return height;
  const FXVIconListHost* host = listHost();
  if (host == nullptr) return 0;
  int32_t result = getHeaderHeight(available);
  if (getCollapseState() != 1) {
    const int32_t room = available - 4;
    const int32_t n = count();
    switch (host->getViewMode()) {
      case ViewModeList:
      case ViewModeDetails: result += host->getCellHeight() * n; break;
      case ViewModeIcons:
      case ViewModeTiles:
        result += (host->getCellHeight() + 16) * rowsOf(n, columnsIn(room, host->getCellWidth()));
        break;
      case ViewModeCategory: {
        const int32_t cell = getGridColumnWidth(available);
        result += getMaxItemHeight(cell) * rowsOf(n, columnsIn(room, cell));
        break;
      }
      default: break;
    }
    result += 4;
  }
  if (title.length() != 0) result += 4;
  return result;
}
