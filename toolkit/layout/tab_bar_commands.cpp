// The tab bar's focus walks and commands: moving along the row makes the reached tab current.

#include "toolkit/layout/tab_bar.h"

namespace {

int32_t intData(void* data) { return int32_t(reinterpret_cast<intptr_t>(data)); }

}  // namespace

int32_t FXTabBar::openFirstShown(FXWindow* start, bool forwards, int32_t step, void* data) {
  for (FXWindow* child = start; child; child = forwards ? child->getNext() : child->getPrev()) {
    if (!child->isShown()) continue;
    setCurrent(indexOfChild(child) / step, true);
    child->handle(this, fxsel(MsgFocusSelf, 0), data);
    return 1;
  }
  return 0;
}

int32_t FXTabBar::onFocusNext(FXObject*, uint32_t, void* data) {
  FXWindow* focusChild = getFocus();
  return openFirstShown(focusChild ? focusChild->getNext() : getFirst(), true, 1, data);
}

int32_t FXTabBar::onFocusPrev(FXObject*, uint32_t, void* data) {
  FXWindow* focusChild = getFocus();
  return openFirstShown(focusChild ? focusChild->getPrev() : getLast(), false, 1, data);
}

int32_t FXTabBar::walkAlongRow(bool alongRow, bool forwards, void* data) {
  if (!alongRow) return 0;
  return handle(this, fxsel(forwards ? MsgFocusNext : MsgFocusPrev, 0), data);
}

int32_t FXTabBar::onFocusUp(FXObject*, uint32_t, void* data) {
  return walkAlongRow(vertical(), false, data);
}

int32_t FXTabBar::onFocusDown(FXObject*, uint32_t, void* data) {
  return walkAlongRow(vertical(), true, data);
}

int32_t FXTabBar::onFocusLeft(FXObject*, uint32_t, void* data) {
  return walkAlongRow(!vertical(), false, data);
}

int32_t FXTabBar::onFocusRight(FXObject*, uint32_t, void* data) {
  return walkAlongRow(!vertical(), true, data);
}

int32_t FXTabBar::onCmdOpenItem(FXObject* sender, uint32_t, void*) {
  setCurrent(indexOfChild(static_cast<FXWindow*>(sender)), true);
  return 1;
}

int32_t FXTabBar::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setCurrent(intData(data));
  return 1;
}

int32_t FXTabBar::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  if (data) setCurrent(*static_cast<const int32_t*>(data));
  return 1;
}

int32_t FXTabBar::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  if (data) *static_cast<int32_t*>(data) = current;
  return 1;
}

int32_t FXTabBar::onUpdOpen(FXObject* sender, uint32_t selector, void*) {
  const int32_t tab = int32_t(fxselid(selector) - IdOpenFirst);
  if (sender)
    sender->handle(this, fxsel(MsgCommand, tab == current ? IdCheck : IdUncheck), nullptr);
  return 1;
}

int32_t FXTabBar::onCmdOpen(FXObject*, uint32_t selector, void*) {
  setCurrent(int32_t(fxselid(selector) - IdOpenFirst), true);
  return 1;
}
