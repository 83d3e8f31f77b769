// The icon list's answers to the pointer, the focus, the header, the sort and selection commands
// and the group check and collapse commands, and the overrides the focus and scrolling go through.
#include <algorithm>
#include <vector>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/core/message_types.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"
#include "widgets/elements/icon_list_edit_field.h"

namespace {

constexpr uint32_t kSortEntryOptions = 0x4000000;
constexpr uint32_t kHoverClearedFlags = 0x180;
constexpr uint32_t kHandCursorIndex = 1;
constexpr uint32_t kArrowCursorIndex = 0;


bool growsFocusItem(int32_t mode) { return mode > FXVIconList::ModeDetails; }

}  // namespace

// Overrides.

FXVTerminal* FXVIconList::elementAt(int32_t x, int32_t y) {
  FXVTerminal* element = FXVBrowserView::elementAt(x, y);
  auto* group = dynamic_cast<FXVIconGroup*>(element);
  if (group == nullptr) return element;
  FXVPoint point{x, y};
  group->fromWindow(point);
  return (group->hitTest(point) & FXVIconGroup::HitHeader) ? group : nullptr;
}

bool FXVIconList::isItemFocused(const FXVBrowserItem* item) {
  const bool focused = hasFocus() || (renameEditor != nullptr && renameEditor->hasFocus());
  return focused && focus != nullptr && item != nullptr && focusItem() != nullptr &&
         focusItem()->equals(item) && (options & ListKeysScroll) == 0;
}

void FXVIconList::setFocusItem(const FXVBrowserItem* item) { setCurrentElement(item); }

void FXVIconList::setCurrentElement(const FXVBrowserItem* item) {
  if (growsFocusItem(viewMode)) relayoutItems(focus, elementOfItem(item));
  FXVBrowserView::setFocusItem(item);
}

void FXVIconList::makeElementVisible(FXVTerminal* element) {
  if (element == nullptr) return;
  FXVRect shown{0, 0, element->getWidth(), element->getHeight()};
  auto* group = dynamic_cast<FXVIconGroup*>(element);
  if (group != nullptr) {
    shown = group->getHeaderRect();
  } else if (auto* parent = dynamic_cast<FXVIconGroup*>(element->getParent());
             parent != nullptr && !parent->getElements().empty() &&
             parent->getElements().front() == element) {
    makeElementVisible(parent);
  }
  FXVPoint corner{shown.x, shown.y};
  element->toWindow(corner);
  const int32_t top = header->isShown() ? header->getHeight() : 0;
  const int32_t visibleW = viewportWidth(), visibleH = viewportHeight();
  int32_t dx = 0, dy = 0;
  if (viewMode != ModeDetails) {
    if (corner.x <= 0)
      dx = -corner.x;
    else if (corner.x + shown.w >= visibleW)
      dx = visibleW - (corner.x + shown.w);
  }
  if (corner.y + shown.h >= visibleH) dy = visibleH - (corner.y + shown.h);
  if (corner.y + dy < top) dy = top - corner.y;
  if (dx != 0 || dy != 0) setPosition(positionX + dx, positionY + dy);
}

void FXVIconList::relayoutItems(FXVTerminal* previous, FXVTerminal* next) {
  if (!growsFocusItem(viewMode)) return;
  if (previous != nullptr && previous != next) {
    repaintElement(previous);
    previous->position(previous->getX(), previous->getY(), getCellWidth(), getCellHeight());
    previous->layout();
  }
  if (next != nullptr) {
    const int32_t width = getCellWidth();
    next->position(next->getX(), next->getY(), width, next->getDefaultHeight(width));
    next->layout();
    repaintElement(next);
  }
}

void FXVIconList::setItemsChecked(FXVIconGroup* group, bool on) {
  if (options & ListGroupCheckAll)
    for (FXVTerminal* element : group->getElements())
      browser->setItemState(1, itemOfElement(element), on, true);
  group->setCheckState(on ? 1 : 0);
}

// Pointer.

int32_t FXVIconList::onLeftButtonPress(FXObject* sender, uint32_t selector, void* data) {
  if (isRenaming()) {
    endEdit(true);
    return 1;
  }
  return FXVBrowserView::onLeftButtonPress(sender, selector, data);
}

int32_t FXVIconList::onMotion(FXObject*, uint32_t, void* data) {
  if (viewMode != ModeCategory) return 0;
  const auto* event = static_cast<const FXEvent*>(data);
  FXVTerminal* element = event != nullptr ? elementAt(event->winX, event->winY) : nullptr;
  if (element != nullptr && isElementEnabled(element)) {
    if (element != hotElement) {
      if (hotElement == nullptr) setPointerCursor(kHandCursorIndex);
      hotElement = element;
      focusElement(element, 0, 0);
      repaintElement(element);
      flags &= ~kHoverClearedFlags;
    }
    return 1;
  }
  if (hotElement == nullptr) return 0;
  repaintElement(hotElement);
  hotElement = nullptr;
  FXVBrowserView::setFocusItem(nullptr);
  setPointerCursor(kArrowCursorIndex);
  return 1;
}

int32_t FXVIconList::onLeave(FXObject* sender, uint32_t selector, void* data) {
  if (hotElement != nullptr) repaintElement(hotElement);
  if (viewMode == ModeCategory) {
    FXVBrowserView::setFocusItem(nullptr);
    flags &= ~kHoverClearedFlags;
  }
  hotElement = nullptr;
  return FXWindow::onLeave(sender, selector, data);
}

void FXVIconList::setPointerCursor(uint32_t index) {
  FXCursor* cursor = getApp()->getCursor(index);
  setDefaultCursor(cursor);
  setDragCursor(cursor);
}

int32_t FXVIconList::onClicked(FXObject* sender, uint32_t selector, void* data) {
  if (viewMode == ModeCategory) return handle(this, fxsel(MsgDoubleClicked, 0), data);
  return FXVBrowserView::onClicked(sender, selector, data);
}

int32_t FXVIconList::onQueryTip(FXObject* sender, uint32_t selector, void* data) {
  if (viewMode == ModeCategory) return 0;
  return FXVBrowserView::onQueryTip(sender, selector, data);
}

int32_t FXVIconList::onQueryHelp(FXObject* sender, uint32_t selector, void* data) {
  if (viewMode != ModeCategory || hotElement == nullptr)
    return FXVBrowserView::onQueryHelp(sender, selector, data);
  FXUnicodeString text = browser->getItemDescription(itemOfElement(hotElement));
  sender->handle(this, fxsel(MsgCommand, IdSetStringValue), &text);
  return 1;
}

// Focus and selection notices.

int32_t FXVIconList::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  if (FXVBrowserItem* item = focusItem()) {
    const FXVBrowserItem* current = browser->getCurrentItem();
    if (current != nullptr && item->equals(current))
      relayoutItems(nullptr, focus);
    else if (options & ListSelectsOnFocus)
      focusElement(focus, 0, 0);
  }
  return FXVBrowserView::onFocusIn(sender, selector, data);
}

int32_t FXVIconList::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  if (FXVBrowserItem* item = focusItem(); item != nullptr && browser->isSelected(item))
    relayoutItems(focus, nullptr);
  return FXVBrowserView::onFocusOut(sender, selector, data);
}

int32_t FXVIconList::onItemEntered(FXObject* sender, uint32_t selector, void* data) {
  if (isNoticeForFocus(data)) relayoutItems(nullptr, focus);
  return FXVBrowserView::onItemEntered(sender, selector, data);
}

int32_t FXVIconList::onItemLeft(FXObject* sender, uint32_t selector, void* data) {
  if (isNoticeForFocus(data)) relayoutItems(focus, nullptr);
  return FXVBrowserView::onItemLeft(sender, selector, data);
}

bool FXVIconList::isNoticeForFocus(void* data) const {
  const auto* item = static_cast<const FXVBrowserItem*>(data);
  return item != nullptr && focusItem() != nullptr && focusItem()->equals(item);
}

// Header and sorting.

int32_t FXVIconList::onUpdHeader(FXObject*, uint32_t, void*) {
  for (int32_t i = 0; i < header->getNumItems(); ++i) {
    const FXVColumnInfo* info = header->getColumnInfo(i);
    uint8_t arrow = HeaderArrowNone;
    if (info->id == sortColumn && info->sortDirection == 1) arrow = HeaderArrowUp;
    if (info->id == sortColumn && info->sortDirection == -1) arrow = HeaderArrowDown;
    if (header->getArrowDir(i) != arrow) header->setArrowDir(i, arrow);
  }
  return 1;
}

int32_t FXVIconList::onCmdHeader(FXObject*, uint32_t, void* data) {
  const auto index = int32_t(reinterpret_cast<intptr_t>(data));
  if (index >= 0 && index < header->getNumItems() &&
      (header->getColumnInfo(index)->flags & ColumnSortable))
    sortByColumn(*header->getColumnInfo(index));
  return 1;
}

int32_t FXVIconList::onUpdSortColumn(FXObject* sender, uint32_t selector, void*) {
  const bool current = int32_t(fxselid(selector)) - int32_t(IdSortBase) == sortColumn;
  sender->handle(this, fxsel(MsgCommand, current ? IdCheckRadio : IdUncheck), nullptr);
  return 1;
}

int32_t FXVIconList::onCmdSortColumn(FXObject*, uint32_t selector, void*) {
  const int32_t index = header->findColumn(int32_t(fxselid(selector)) - int32_t(IdSortBase));
  if (index >= 0 && (header->getColumnInfo(index)->flags & ColumnSortable))
    sortByColumn(*header->getColumnInfo(index));
  return 1;
}

int32_t FXVIconList::onCmdSortMenu(FXObject*, uint32_t, void* data) {
  delete sortMenu;
  sortMenu = new FXMenuPane(this, 0);
  fillSortMenu(sortMenu);
  if (sortMenu->numChildren() == 0) return 0;
  sortMenu->create();
  int16_t x = 0, y = 0;
  if (const auto* event = static_cast<const FXEvent*>(data)) {
    x = event->winX;
    y = event->winY;
    translateToScreen(x, y);
  }
  sortMenu->popup(nullptr, x, y, 0, 0);
  return 1;
}

bool FXVIconList::fillSortMenu(FXMenuPane* pane) {
  for (int32_t i = 0; i < header->getNumItems(); ++i) {
    const FXVColumnInfo* info = header->getColumnInfo(i);
    if ((info->flags & (ColumnSortable | ColumnNotInSortMenu)) != ColumnSortable) continue;
    new FXMenuCommand(pane, info->caption, nullptr, this, IdSortBase + uint32_t(info->id),
                      kSortEntryOptions);
  }
  return true;
}

// Select all and none, on the browser's marking set.

int32_t FXVIconList::onCmdSelectAll(FXObject*, uint32_t, void*) {
  const int32_t set = browser->getActivationSet();
  for (Position at = firstPosition(); at.element != nullptr; at = nextPosition(at))
    if (isElementEnabled(at.element)) browser->setItemState(set, itemOfElement(at.element), true, true);
  return 1;
}

int32_t FXVIconList::onCmdSelectNone(FXObject*, uint32_t, void*) {
  const int32_t set = browser->getActivationSet();
  for (Position at = firstPosition(); at.element != nullptr; at = nextPosition(at))
    browser->setItemState(set, itemOfElement(at.element), false, true);
  return 1;
}

int32_t FXVIconList::onUpdAlwaysEnabled(FXObject*, uint32_t, void*) { return 1; }

// Checks, presses and collapsing.

int32_t FXVIconList::onCmdItemCheckChanged(FXObject* sender, uint32_t selector, void* data) {
  auto* element = static_cast<FXVTerminal*>(data);
  if ((options & ListGroupCheckAll) && element != nullptr)
    if (auto* group = dynamic_cast<FXVIconGroup*>(element->getParent())) updateGroupCheck(group);
  return FXVBrowserView::onCmdCheckChanged(sender, selector, data);
}

int32_t FXVIconList::onCmdGroupCheckChanged(FXObject*, uint32_t selector, void* data) {
  if (auto* group = dynamic_cast<FXVIconGroup*>(static_cast<FXVTerminal*>(data)))
    group->setCheckState(fxselid(selector) == IdGroupChecked ? 1 : 0);
  return 1;
}

int32_t FXVIconList::onCmdToggleGroupCheck(FXObject* sender, uint32_t selector, void* data) {
  if (!(options & ListGroupCheckAll))
    return FXVBrowserView::onCmdToggleGroupCheck(sender, selector, data);
  auto* group = static_cast<FXVIconGroup*>(data);
  const int32_t state = group->getCheckState();
  std::vector<bool> wasChecked;
  for (FXVTerminal* element : group->getElements()) wasChecked.push_back(isElementChecked(element));
  const bool on = state == 0;
  setItemsChecked(group, on);
  // The notice names the new state, so that an unchecked box does not show checked. A refusal
  // puts back each item as it was: a mixed group keeps the user's own choice of items.
  if (handle(this, fxsel(MsgCommand, on ? IdGroupChecked : IdGroupUnchecked), group) == 0) {
    for (size_t i = 0; i < wasChecked.size(); ++i)
      browser->setItemState(FXVBrowser::SetChecked, itemOfElement(group->getElements()[i]),
                            wasChecked[i], true);
    group->setCheckState(state);
  }
  return 1;
}

void FXVIconList::updateGroupCheck(FXVIconGroup* group) {
  const FXVBrowserItem* own = group->getDescriptor();
  const int32_t state = own != nullptr && browser->isChecked(own) ? 1 : groupCheckState(group);
  if (state == group->getCheckState()) return;
  if (state == 1) {
    handle(this, fxsel(MsgCommand, IdGroupChecked), group);
    return;
  }
  handle(this, fxsel(MsgCommand, IdGroupUnchecked), group);
  if (state == 2) group->setCheckState(2);
}

int32_t FXVIconList::onCmdSelectElement(FXObject* sender, uint32_t selector, void* data) {
  auto* item = static_cast<FXVBrowserItem*>(data);
  if (viewMode == ModeDetails && isEnabled() && isItemEnabled(item) && pointerOverCheckColumn()) {
    const FXEvent* event = getApp()->getCurrentEvent();
    browser->checkItem(item, event != nullptr ? event->state : 0, true);
    return 1;
  }
  return FXVBrowserView::onCmdSelectElement(sender, selector, data);
}

bool FXVIconList::pointerOverCheckColumn() const {
  const FXEvent* event = getApp()->getCurrentEvent();
  const int32_t index = header->findColumn(ColumnCheck);
  if (event == nullptr || index < 0 || !header->isItemShown(index)) return false;
  const int32_t x = event->winX - header->getX();
  const int32_t left = header->getItemOffset(index);
  return x >= left && x < left + header->getItemSize(index);
}

int32_t FXVIconList::onCmdGroupClicked(FXObject*, uint32_t, void* data) {
  auto* group = static_cast<FXVIconGroup*>(data);
  const FXEvent* event = getApp()->getCurrentEvent();
  FXVPoint point{event != nullptr ? event->winX : 0, event != nullptr ? event->winY : 0};
  group->fromWindow(point);
  const int32_t hit = group->hitTest(point);
  if ((hit & HitCheckBit) && (options & ListGroupChecks))
    return handle(this, fxsel(MsgCommand, IdToggleGroupCheck), group);
  if ((hit & HitCollapseBit) && (options & ListCollapsible)) {
    const FXVBrowserItem* remembered = focusItem();
    FXVBrowserView::setFocusItem(nullptr);
    const int32_t answer = handle(this, fxsel(MsgCommand, IdToggleCollapse), group);
    FXVBrowserView::setFocusItem(remembered);
    return answer;
  }
  if (group->getDescriptor() == nullptr) return 0;
  return handle(this, fxsel(MsgCommand, IdSelectElement), group->getDescriptor());
}

int32_t FXVIconList::onCmdToggleCollapse(FXObject*, uint32_t, void* data) {
  auto* group = static_cast<FXVIconGroup*>(data);
  group->setCollapseState(group->getCollapseState() == 0 ? 1 : 0, true);
  return 1;
}

int32_t FXVIconList::onAnimationStarts(FXObject*, uint32_t, void*) {
  root.setAnimating(true);
  return 0;
}

int32_t FXVIconList::onAnimationEnds(FXObject*, uint32_t, void*) {
  root.setAnimating(false);
  return 0;
}
