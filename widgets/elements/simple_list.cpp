#include "widgets/elements/simple_list.h"

#include "appframe/velmora_app.h"
#include "toolkit/core/message_types.h"

namespace {

// Rebuild from the browser, enabled-state rebuild and refill of the current row: the private
// browser has no rows to give.
constexpr uint32_t kRebuildBits = FXVBrowser::ChangeItems | FXVBrowser::ChangeEnabled |
                                  FXVBrowser::ChangeCurrentData;

const FXVSimpleBrowserItem* simpleItemOf(const FXVIconItem* row) {
  return row != nullptr ? dynamic_cast<const FXVSimpleBrowserItem*>(row->getItem()) : nullptr;
}

}  // namespace

FX_REGISTER_CLASS(FXVSimpleList, FXVIconList, nullptr);

int32_t FXVSimpleBrowserItem::relation(const FXVBrowserItem* other) const {
  auto* row = dynamic_cast<const FXVSimpleBrowserItem*>(other);
  return row != nullptr && row->index == index ? Same : Unrelated;
}

FXVBrowserItem* FXVSimpleBrowserItem::clone() const { return new FXVSimpleBrowserItem(*this); }

FXVSimpleList::FXVSimpleList(FXComposite* parent, uint32_t listOptions, FXObject* target,
                             uint32_t messageId)
    : FXVIconList(parent, new FXVBrowser(dynamic_cast<FXVelmoraApp*>(parent->getApp())),
                  listOptions) {
  pushViewMode(ModeDetails);
  setViewMode(ModeDetails, true);
  browser->setTarget(target, messageId);
}

FXVSimpleList::~FXVSimpleList() {
  iterator.reset();
  // The rows go before the browser they ask.
  clearElements();
  if (flags & FlagCreated) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  browser->Release();
  browser = nullptr;
}

void FXVSimpleList::update(uint32_t flags) { FXVIconList::update(flags & ~kRebuildBits); }

int32_t FXVSimpleList::addColumn(const FXUnicodeString& caption, uint32_t columnFlags,
                                 int32_t id) {
  FXVColumnInfo info;
  info.id = id != 0 ? id : nextColumnId++;
  info.caption = caption;
  info.flags = columnFlags;
  appendColumn(info);
  return info.id;
}

FXVIconItem* FXVSimpleList::addItem(const FXUnicodeString& text) {
  auto* item = new FXVSimpleBrowserItem(++itemCount);
  const bool wasEmpty = isEmpty();
  const int32_t group = groupIdOf(item);
  addItemElement(item);
  auto* row = fxviconitemof(findGroup(group)->getElements().back());
  row->setCellText(ColumnName, text);
  if (wasEmpty) {
    browser->makeCurrent(row->getItem(), true);
    browser->setItemState(FXVBrowser::SetSelected, row->getItem(), true, false);
    followCurrentItem();
  }
  return row;
}

FXVIconItem* FXVSimpleList::firstItem() {
  iterator = std::make_unique<Position>(firstPosition());
  return fxviconitemof(iterator->element);
}

FXVIconItem* FXVSimpleList::nextItem() {
  if (iterator == nullptr || iterator->element == nullptr) return nullptr;
  *iterator = nextPosition(*iterator);
  return fxviconitemof(iterator->element);
}

FXVIconItem* FXVSimpleList::findItemByText(const FXUnicodeString& text) const {
  for (Position at = firstPosition(); at.element != nullptr; at = nextPosition(at)) {
    FXVIconItem* row = fxviconitemof(at.element);
    if (row != nullptr && row->getCellText(ColumnName).compareNoCase(text) == 0) return row;
  }
  return nullptr;
}

bool FXVSimpleList::removeItemByText(const FXUnicodeString& text) {
  Position previous;
  Position at = firstPosition();
  for (; at.element != nullptr; previous = at, at = nextPosition(at)) {
    FXVIconItem* row = fxviconitemof(at.element);
    if (row != nullptr && row->getCellText(ColumnName).compareNoCase(text) == 0) break;
  }
  if (at.element == nullptr) return false;
  auto* row = static_cast<FXVIconItem*>(at.element);
  const Position next = nextPosition(at);
  FXVBrowserViewItem* successor = next.element != nullptr ? next.element : previous.element;
  // Walks and pointers that stand on the row move off it before it goes: a walk steps back, so
  // that its next step is the row after.
  if (iterator != nullptr && iterator->element == row) {
    if (previous.element != nullptr)
      *iterator = previous;
    else
      iterator.reset();
  }
  if (getHotElement() == row) setHotElement(nullptr);
  if (getEditItem() == row) endEdit(false);
  FXWindow::update();
  requestLayout();
  browser->setCurrentItem(successor != nullptr ? successor->getItem() : nullptr, true);
  followCurrentItem();
  browser->removeItem(row->getItem(), false);
  deleteElement(row);
  return true;
}

void FXVSimpleList::setItemSelected(FXVIconItem* row, bool on, bool notify) {
  if (row != nullptr) browser->setItemState(FXVBrowser::SetSelected, row->getItem(), on, notify);
}

void FXVSimpleList::setItemChecked(FXVIconItem* row, bool on, bool notify) {
  if (row != nullptr) browser->setItemState(FXVBrowser::SetChecked, row->getItem(), on, notify);
}

void FXVSimpleList::setItemEnabled(FXVIconItem* row, bool enable, bool notify) {
  if (row != nullptr) browser->setItemEnabled(row->getItem(), enable, notify);
}

void FXVSimpleList::setCurrentItem(FXVIconItem* row, bool notify) {
  browser->setCurrentItem(row != nullptr ? row->getItem() : nullptr, notify);
  followCurrentItem();
}

void FXVSimpleList::selectItem(FXVIconItem* row, bool notify) {
  if (row == nullptr) return;
  browser->selectItem(row->getItem(), 0, 0, notify);
  followCurrentItem();
}

void FXVSimpleList::setMode(uint32_t mode) { browser->setMode(mode); }
uint32_t FXVSimpleList::getMode() const { return browser->getMode(); }

FXVIconItem* FXVSimpleList::getCurrentItem() const { return fxviconitemof(focus); }

int32_t FXVSimpleList::rowIndex(const FXVIconItem* row) {
  const FXVSimpleBrowserItem* item = simpleItemOf(row);
  return item != nullptr ? item->index : 0;
}

void FXVSimpleList::followCurrentItem() {
  const FXVBrowserItem* current = browser->getCurrentItem();
  const FXVBrowserItem* shown = focusItem();
  if (current == shown || (current != nullptr && shown != nullptr && current->equals(shown)))
    return;
  setCurrentElement(current);
  FXWindow::update();
}
