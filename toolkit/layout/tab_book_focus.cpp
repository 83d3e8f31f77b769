// The tab book's focus moves: along the tabs, the reached tab becomes current; across, the focus
// goes between a tab and its page.

#include "toolkit/layout/tab_book.h"

namespace {

bool isPage(const FXWindow* book, const FXWindow* child) {
  return child != nullptr && (book->indexOfChild(child) & 1) != 0;
}

}  // namespace

int32_t FXTabBook::onCmdOpenItem(FXObject* sender, uint32_t, void*) {
  setCurrent(indexOfChild(static_cast<FXWindow*>(sender)) / 2, true);
  return 1;
}

int32_t FXTabBook::focusTabFrom(int32_t pair, bool forwards, void* data) {
  const std::vector<Tab> tabs = shownTabs(2);
  const Tab* reached = nullptr;
  for (const Tab& tab : tabs) {
    if (forwards && tab.index >= pair) {
      reached = &tab;
      break;
    }
    if (!forwards && tab.index <= pair) reached = &tab;
  }
  if (reached == nullptr) return 0;
  setCurrent(reached->index, true);
  reached->window->handle(this, fxsel(MsgFocusSelf, 0), data);
  return 1;
}

int32_t FXTabBook::onFocusNext(FXObject*, uint32_t, void* data) {
  const FXWindow* focusChild = getFocus();
  return focusTabFrom(focusChild ? indexOfChild(focusChild) / 2 + 1 : 0, true, data);
}

int32_t FXTabBook::onFocusPrev(FXObject*, uint32_t, void* data) {
  FXWindow* focusChild = getFocus();
  // From a page, back over the tabs only, its own tab first.
  if (isPage(this, focusChild)) return focusTabFrom(indexOfChild(focusChild) / 2, false, data);
  return openFirstShown(focusChild ? focusChild->getPrev() : getLast(), false, 2, data);
}

FXTabBook::Side FXTabBook::tabSide() const {
  if (vertical()) return farSide() ? Side::Right : Side::Left;
  return farSide() ? Side::Bottom : Side::Top;
}

int32_t FXTabBook::crossFocus(bool towardsTabs, uint32_t selector, void* data) {
  FXWindow* focusChild = getFocus();
  if (focusChild == nullptr) return 0;
  FXWindow* reached = nullptr;
  if (isPage(this, focusChild) && towardsTabs)
    reached = focusChild->getPrev();
  else if (!isPage(this, focusChild) && !towardsTabs)
    reached = focusChild->getNext();
  if (reached == nullptr) return 0;
  if (reached->isEnabled() && reached->canFocus()) {
    reached->handle(this, fxsel(MsgFocusSelf, 0), data);
    return 1;
  }
  return reached->routesKeys() ? reached->handle(this, selector, data) : 0;
}

int32_t FXTabBook::moveFocus(Side direction, uint32_t selector, void* data) {
  const bool upDown = direction == Side::Top || direction == Side::Bottom;
  if (upDown == vertical())
    return walkAlongRow(true, direction == Side::Bottom || direction == Side::Right, data);
  return crossFocus(direction == tabSide(), selector, data);
}

int32_t FXTabBook::onFocusUp(FXObject*, uint32_t selector, void* data) {
  return moveFocus(Side::Top, selector, data);
}

int32_t FXTabBook::onFocusDown(FXObject*, uint32_t selector, void* data) {
  return moveFocus(Side::Bottom, selector, data);
}

int32_t FXTabBook::onFocusLeft(FXObject*, uint32_t selector, void* data) {
  return moveFocus(Side::Left, selector, data);
}

int32_t FXTabBook::onFocusRight(FXObject*, uint32_t selector, void* data) {
  return moveFocus(Side::Right, selector, data);
}
