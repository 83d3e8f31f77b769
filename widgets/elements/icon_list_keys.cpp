// The icon list's keyboard: what each key does to the focus, the selection and the view in each
// view mode, and the rename editor's share of the keys.
#include <algorithm>
#include <vector>

#include "appframe/processor.h"
#include "toolkit/app/event.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/scrollbar.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list.h"
#include "widgets/elements/icon_list_edit_field.h"

namespace {

// Left, Up, Right, Down, Page Up, Page Down: plain and keypad codes run in the same order.
constexpr uint32_t kPlainLeft = 0xFF51, kPlainPageDown = 0xFF56;
constexpr uint32_t kKeypadLeft = 0x7F96, kKeypadPageDown = 0x7F9B;

bool isMovementKey(uint32_t code) {
  return fxisspacekey(code) || (code >= kPlainLeft && code <= kPlainPageDown) ||
         (code >= kKeypadLeft && code <= kKeypadPageDown);
}

constexpr uint32_t kReturn = 0xFF0D, kKeypadEnter = 0x7F8D, kTab = 0xFF09, kEscape = 0xFF1B;
constexpr uint32_t kHome = 0xFF50, kEnd = 0xFF57, kKeypadHome = 0x7F95, kKeypadEnd = 0x7F9C;
constexpr uint32_t kDelete = 0xFF1C, kInsert = 0xFF63, kKeypadDelete = 0x7F9F, kKeypadInsert = 0x7F9E;
// What the browser's processor runs for Delete and Insert.
constexpr uint32_t kDeleteOperation = 66, kInsertOperation = 67;
constexpr uint32_t kLeft = 0, kUp = 1, kRight = 2, kDown = 3;
constexpr uint32_t kNoMovement = 99;
// Navigation directions of the element tree for kLeft to kDown.
constexpr int32_t kDirections[] = {0, 2, 1, 3};

// Left, Up, Right, Down as 0 to 3; anything else kNoMovement.
uint32_t arrowOf(uint32_t code) {
  if (code >= kPlainLeft && code <= kPlainLeft + 3) return code - kPlainLeft;
  if (code >= kKeypadLeft && code <= kKeypadLeft + 3) return code - kKeypadLeft;
  return kNoMovement;
}

// Page Up as Up and Page Down as Down; anything else kNoMovement.
uint32_t pageKeyOf(uint32_t code) {
  if (code == kPlainPageDown - 1 || code == kKeypadPageDown - 1) return kUp;
  if (code == kPlainPageDown || code == kKeypadPageDown) return kDown;
  return kNoMovement;
}

}  // namespace

// The releases of the keys the list acts on are taken, so that they reach no one else.
int32_t FXVIconList::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  if (isRenaming()) return renameEditor != nullptr ? renameEditor->handle(sender, selector, data) : 0;
  const auto* event = static_cast<const FXEvent*>(data);
  return event != nullptr && isMovementKey(event->code) ? 1 : 0;
}

int32_t FXVIconList::onFocusSelf(FXObject* sender, uint32_t selector, void* data) {
  endEdit(true);
  return FXWindow::onFocusSelf(sender, selector, data);
}

int32_t FXVIconList::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr) return 0;
  if (isRenaming()) {
    if (event->code == kReturn || event->code == kKeypadEnter || event->code == kEscape) {
      endEdit(event->code != kEscape);
      return 1;
    }
    if (event->code != kTab)
      return renameEditor != nullptr ? renameEditor->handle(sender, selector, data) : 0;
    endEdit(true);
  }
  flags &= ~0x80u;
  if (!isEnabled()) return 0;
  if (getTarget() != nullptr && getTarget()->handle(this, fxsel(MsgKeyPress, message), data))
    return 1;
  return pressKey(*event);
}

int32_t FXVIconList::pressKey(const FXEvent& event) {
  FXVBrowserItem* item = focusItem();
  if (fxisspacekey(event.code)) {
    if (item == nullptr || viewMode != ModeDetails || (options & ListKeysScroll)) return 0;
    return browser->activateItem(item, event.code, event.state, true) ? 1 : 0;
  }
  if (event.code == kReturn || event.code == kKeypadEnter) {
    const FXVBrowserItem* current = browser->getCurrentItem();
    if (current == nullptr || item == nullptr || !item->equals(current) || !isItemEnabled(item))
      return 0;
    return handle(this, fxsel(MsgDoubleClicked, 0), item);
  }
  if (event.code == kHome || event.code == kKeypadHome || event.code == kEnd ||
      event.code == kKeypadEnd) {
    const bool home = event.code == kHome || event.code == kKeypadHome;
    if (FXVTerminal* chosen = home ? firstEnabledItem() : lastEnabledItem())
      focusElement(chosen, event.code, event.state);
    return 1;
  }
  if (event.code == kDelete || event.code == kKeypadDelete)
    return runProcessorOperation(kDeleteOperation);
  if (event.code == kInsert || event.code == kKeypadInsert)
    return runProcessorOperation(kInsertOperation);
  const uint32_t arrow = arrowOf(event.code);
  const uint32_t page = pageKeyOf(event.code);
  if (options & ListKeysScroll) return scrollByKey(arrow, page);
  if (page != kNoMovement) {
    if (focus == nullptr) return page == kUp ? 1 : 0;
    if (FXVTerminal* target = pageTarget(page == kDown))
      focusElement(target, event.code, event.state);
    return 1;
  }
  if (arrow == kNoMovement) return 0;
  return moveByArrow(arrow, event);
}

// Straight over the groups' elements: a walk by positions looks each element up in its group.
FXVTerminal* FXVIconList::firstEnabledItem() {
  for (FXVIconGroup* group : iconGroups())
    for (FXVTerminal* element : group->getElements())
      if (isElementEnabled(element)) return element;
  return nullptr;
}

FXVTerminal* FXVIconList::lastEnabledItem() {
  const std::vector<FXVIconGroup*> all = iconGroups();
  for (auto group = all.rbegin(); group != all.rend(); ++group) {
    const auto& elements = (*group)->getElements();
    for (auto element = elements.rbegin(); element != elements.rend(); ++element)
      if (isElementEnabled(*element)) return *element;
  }
  return nullptr;
}

int32_t FXVIconList::runProcessorOperation(uint32_t operationId) {
  auto* processor = dynamic_cast<FXVProcessor*>(browser->getProcessor());
  if (processor == nullptr || !processor->hasOperation(operationId)) return 0;
  processor->onCommandOperation(operationId, nullptr);
  return 1;
}

// Scroll-only lists: the arrows and page keys move the view by a page.
int32_t FXVIconList::scrollByKey(uint32_t arrow, uint32_t pageKey) {
  if (pageKey != kNoMovement) arrow = pageKey;
  if (arrow == kNoMovement) return 0;
  const bool vertical = arrow == kUp || arrow == kDown;
  FXScrollbar* bar = vertical ? verticalScrollbar() : horizontalScrollbar();
  if (bar == nullptr || !bar->isShown()) return 1;
  const int32_t step = (arrow == kLeft || arrow == kUp) ? bar->getPage() : -bar->getPage();
  if (vertical)
    setPosition(positionX, positionY + step);
  else
    setPosition(positionX + step, positionY);
  return 1;
}

int32_t FXVIconList::moveByArrow(uint32_t arrow, const FXEvent& event) {
  const bool vertical = arrow == kUp || arrow == kDown;
  if (viewMode == ModeDetails && !vertical) {
    FXScrollbar* bar = horizontalScrollbar();
    if (bar != nullptr && bar->isShown())
      setPosition(positionX + (arrow == kLeft ? bar->getLine() : -bar->getLine()), positionY);
    return 1;
  }
  // A focused group header has no item of its own to match the browser's current one.
  const bool onHeader = dynamic_cast<FXVIconGroup*>(focus) != nullptr;
  if (vertical && !onHeader) {
    const FXVBrowserItem* current = browser->getCurrentItem();
    if (current != nullptr && (focusItem() == nullptr || !focusItem()->equals(current))) return 1;
  }
  FXVTerminal* next = nullptr;
  if (viewMode == ModeDetails)
    next = arrow == kDown ? rowBelow() : rowAbove();
  else
    next = positionInDirection(kDirections[arrow]).element;
  if (next != nullptr) {
    focusElement(next, event.code, event.state);
    return 1;
  }
  if (vertical && verticalScrollbar() != nullptr && verticalScrollbar()->isShown())
    setPosition(positionX, arrow == kUp ? 0 : -contentHeight());
  return vertical ? 1 : 0;
}

namespace {

bool headersTakePart(uint32_t options) {
  return (options & (FXVIconList::ListGroupChecks | FXVIconList::ListCollapsible)) != 0;
}

}  // namespace

// A header takes the focus when its group has no item of its own or an enabled one.
bool FXVIconList::headerTakesFocus(FXVIconGroup* group) {
  return group->getDescriptor() == nullptr || isItemEnabled(group->getDescriptor());
}

FXVTerminal* FXVIconList::rowBelow() {
  if (!headersTakePart(options)) return nextEnabledPosition().element;
  const std::vector<FXVIconGroup*> all = iconGroups();
  auto* current = dynamic_cast<FXVIconGroup*>(focusGroup());
  size_t next = 0;
  if (current != nullptr && focus != nullptr) {
    if (FXVTerminal* below = current->nextEnabledElement(focus)) return below;
    next = size_t(std::find(all.begin(), all.end(), current) - all.begin()) + 1;
  }
  for (size_t i = next; i < all.size(); ++i) {
    if (headerTakesFocus(all[i])) return all[i];
    if (FXVTerminal* first = all[i]->nextEnabledElement(nullptr)) return first;
  }
  return nullptr;
}

FXVTerminal* FXVIconList::rowAbove() {
  if (!headersTakePart(options)) return previousEnabledPosition().element;
  const std::vector<FXVIconGroup*> all = iconGroups();
  auto* current = dynamic_cast<FXVIconGroup*>(focusGroup());
  if (current == nullptr || focus == nullptr) return nullptr;
  if (focus != current) {
    if (FXVTerminal* above = current->previousEnabledElement(focus)) return above;
    if (headerTakesFocus(current)) return current;
  }
  for (size_t i = size_t(std::find(all.begin(), all.end(), current) - all.begin()); i-- > 0;) {
    if (FXVTerminal* last = all[i]->previousEnabledElement(nullptr)) return last;
    if (headerTakesFocus(all[i])) return all[i];
  }
  return nullptr;
}

namespace {

int32_t windowTop(FXVTerminal* element) {
  FXVPoint corner{0, 0};
  element->toWindow(corner);
  return corner.y;
}

}  // namespace

// The item a page walk starts from: the one after (before) the focus item, or from a focused
// header the first item below it (the last one above it).
FXVBrowserView::Position FXVIconList::pageWalkStart(bool down) {
  if (auto* focused = dynamic_cast<FXVBrowserViewItem*>(focus)) {
    const Position at = positionOfElement(focused);
    return down ? nextPosition(at) : previousPosition(at);
  }
  const std::vector<FXVIconGroup*> all = iconGroups();
  const auto found = std::find(all.begin(), all.end(), focus);
  if (found == all.end()) return {};
  if (down) {
    for (auto group = found; group != all.end(); ++group)
      if (!(*group)->getElements().empty())
        return positionOfElement(static_cast<FXVBrowserViewItem*>((*group)->getElements().front()));
    return {};
  }
  for (auto group = found; group != all.begin();) {
    --group;
    if (!(*group)->getElements().empty())
      return positionOfElement(static_cast<FXVBrowserViewItem*>((*group)->getElements().back()));
  }
  return {};
}

// Page Down: the first enabled item reaching a page below the focus row; Page Up the same
// upwards. On the last (first) item the view only scrolls to the end.
FXVTerminal* FXVIconList::pageTarget(bool down) {
  const Position start = pageWalkStart(down);
  FXScrollbar* bar = verticalScrollbar();
  if (start.element == nullptr) {
    if (bar != nullptr && bar->isShown()) setPosition(positionX, down ? -contentHeight() : 0);
    return nullptr;
  }
  const int32_t pageSize = bar != nullptr ? bar->getPage() : 0;
  const int32_t line = windowTop(focus) + (down ? pageSize : -pageSize);
  FXVTerminal* lastEnabled = nullptr;
  for (Position walk = start; walk.element != nullptr;
       walk = down ? nextPosition(walk) : previousPosition(walk)) {
    if (!isElementEnabled(walk.element)) continue;
    const int32_t top = windowTop(walk.element), height = walk.element->getHeight();
    if (down ? top + height >= line : top - height <= line) return walk.element;
    lastEnabled = walk.element;
  }
  return lastEnabled != nullptr ? lastEnabled : start.element;
}
