#include "toolkit/controls/list.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/windows/composite.h"

// clang-format off
static const FXMapEntry listMap[] = {
    fxmapentry<&FXList::onEnter>(MsgEnter, 0),
    fxmapentry<&FXList::onLeave>(MsgLeave, 0),
    fxmapentry<&FXList::onMotion>(MsgMotion, 0),
    fxmapentry<&FXList::onAutoScroll>(MsgTimeout, FXWindow::IdAutoScroll),
    fxmapentry<&FXList::onTipTimer>(MsgTimeout, FXList::IdTipTimer),
    fxmapentry<&FXList::onLookupTimer>(MsgTimeout, FXList::IdLookupTimer),
    fxmapentry<&FXList::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXList::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXList::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXList::onRightBtnPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXList::onRightBtnRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXList::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXList::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXList::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXList::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXList::onNoticeToTarget>(MsgClicked, 0),
    fxmapentry<&FXList::onNoticeToTarget>(MsgDoubleClicked, 0),
    fxmapentry<&FXList::onNoticeToTarget>(MsgTripleClicked, 0),
    fxmapentry<&FXList::onNoticeToTarget>(MsgCommand, 0),
    fxmapentry<&FXList::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXList::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmapentry<&FXList::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXList::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXList::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXList::onChanged>(MsgChanged, 0),
};
// clang-format on
FX_REGISTER_CLASS(FXList, FXScrollArea, listMap);

namespace {

constexpr uint32_t kListBlack = 0xff000000;
// Room around a text line in a row.
constexpr int32_t kListRowPadding = 4;

}  // namespace

FXList::FXList() {
  textColor = FXColorValue(kListBlack);
  selBackColor = FXColorValue(kListBlack);
  selTextColor = FXColorValue(kListBlack);
}

FXList::FXList(FXComposite* parent, int32_t visibleRows, FXObject* target, uint32_t selector,
               uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height)
    : FXScrollArea(parent, options, x, y, width, height), visibleRows(std::max(visibleRows, 0)) {
  flags |= FlagEnabled | FlagActive;
  setTarget(target);
  setSelector(selector);
  font = getApp()->getFont(0);
  textColor = getApp()->getColor(6);
  selBackColor = getApp()->getColor(7);
  selTextColor = getApp()->getColor(8);
}

FXList::~FXList() {
  if (tipTimer) getApp()->removeTimeout(tipTimer);
  if (lookupTimer) getApp()->removeTimeout(lookupTimer);
  for (int32_t i = 0; i < count; ++i) delete items[i];
  delete[] items;
  items = nullptr;
  count = 0;
  font = nullptr;
}

void FXList::save(FXStream& stream) const {
  FXScrollArea::save(stream);
  stream.save32(count);
  for (int32_t i = 0; i < count; ++i) stream.saveObject(items[i]);
  stream.save32(anchor);
  stream.save32(current);
  stream.save32(extent);
  fxsavecolouritem(stream, textColor);
  fxsavecolouritem(stream, selBackColor);
  fxsavecolouritem(stream, selTextColor);
  stream.save32(itemWidth);
  stream.save32(itemHeight);
  stream.save32(visibleRows);
  stream.saveObject(font);
  FXUnicodeString::save(stream, helpText);
}

void FXList::load(FXStream& stream) {
  FXScrollArea::load(stream);
  int32_t loaded = 0;
  stream.load32(loaded);
  for (int32_t i = 0; i < count; ++i) delete items[i];
  delete[] items;
  count = std::max(loaded, 0);
  capacity = count;
  items = count > 0 ? new FXListItem*[size_t(count)]() : nullptr;
  for (int32_t i = 0; i < count; ++i) {
    FXObject* object = nullptr;
    stream.loadObject(object);
    items[i] = static_cast<FXListItem*>(object);
  }
  stream.load32(anchor);
  stream.load32(current);
  stream.load32(extent);
  fxloadcolouritem(stream, textColor);
  fxloadcolouritem(stream, selBackColor);
  fxloadcolouritem(stream, selTextColor);
  stream.load32(itemWidth);
  stream.load32(itemHeight);
  stream.load32(visibleRows);
  FXObject* object = nullptr;
  stream.loadObject(object);
  font = static_cast<FXFont*>(object);
  helpText.clear();
  FXUnicodeString::load(stream, helpText);
}

void FXList::create() {
  FXScrollArea::create();
  for (int32_t i = 0; i < count; ++i) items[i]->create();
  font->create();
}

void FXList::detach() {
  FXScrollArea::detach();
  for (int32_t i = 0; i < count; ++i) items[i]->detach();
  font->detach();
}

void FXList::measureItems() {
  itemWidth = 1;
  itemHeight = 1;
  for (int32_t i = 0; i < count; ++i) {
    itemWidth = std::max(itemWidth, items[i]->getWidth(this));
    itemHeight = std::max(itemHeight, items[i]->getHeight(this));
  }
  flags &= ~uint32_t(FlagRecalc);
}

int32_t FXList::contentWidth() {
  if (flags & FlagRecalc) measureItems();
  return itemWidth;
}

int32_t FXList::contentHeight() {
  if (flags & FlagRecalc) measureItems();
  return itemHeight * count;
}

void FXList::requestLayout() {
  FXScrollArea::requestLayout();
  cursorRow = -1;
  flags |= FlagRecalc;
}

void FXList::layout() {
  if (flags & FlagRecalc) measureItems();
  FXScrollArea::layout();
  vertical->setLine(itemHeight);
  horizontal->setLine(1);
  // Row 0 never pulls the view: a list filled from the top keeps its position.
  if (0 < current && current < count && !isItemVisible(current)) ensureItemVisible(current);
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXList::getDefaultHeight(int32_t width) {
  const int32_t height = FXScrollArea::getDefaultHeight(width);
  if (visibleRows <= 0) return height;
  return std::min(height, visibleRows * (font->getFontHeight() + kListRowPadding));
}

bool FXList::canFocus() const { return true; }

void FXList::setFocus() { FXScrollArea::setFocus(); }

void FXList::killFocus() { FXScrollArea::killFocus(); }

FXListItem* FXList::createItem(const FXUnicodeString& text, FXIcon* icon, void* data) {
  return new FXListItem(text, icon, data);
}

void FXList::checkIndex(int32_t index, int32_t low, int32_t high, const char* operation) const {
  if (index < low || index > high)
    fxfatal("%s::%s: index out of range.\n", getClassName(), operation);
}

FXListItem* FXList::retrieveItem(int32_t index) const {
  checkIndex(index, 0, count - 1, "retrieveItem");
  return items[index];
}

void FXList::setItemText(int32_t index, const FXUnicodeString& text) {
  checkIndex(index, 0, count - 1, "setItemText");
  items[index]->setText(text);
  requestLayout();
}

FXUnicodeString FXList::getItemText(int32_t index) const {
  checkIndex(index, 0, count - 1, "getItemText");
  return items[index]->getText();
}

void FXList::setItemIcon(int32_t index, FXIcon* icon) {
  checkIndex(index, 0, count - 1, "setItemIcon");
  items[index]->setIcon(icon);
  requestLayout();
}

FXIcon* FXList::getItemIcon(int32_t index) const {
  checkIndex(index, 0, count - 1, "getItemIcon");
  return items[index]->getIcon();
}

void FXList::setItemData(int32_t index, void* data) {
  checkIndex(index, 0, count - 1, "setItemData");
  items[index]->setData(data);
}

void* FXList::getItemData(int32_t index) const {
  checkIndex(index, 0, count - 1, "getItemData");
  return items[index]->getData();
}

bool FXList::isItemSelected(int32_t index) const {
  checkIndex(index, 0, count - 1, "isItemSelected");
  return items[index]->isSelected();
}

bool FXList::isItemEnabled(int32_t index) const {
  checkIndex(index, 0, count - 1, "isItemEnabled");
  return items[index]->isEnabled();
}

bool FXList::isItemVisible(int32_t index) const {
  checkIndex(index, 0, count - 1, "isItemVisible");
  const int32_t top = index * itemHeight + positionY;
  return top + itemHeight > 0 && top < shownHeight;
}

bool FXList::enableItem(int32_t index) {
  checkIndex(index, 0, count - 1, "enableItem");
  if (items[index]->isEnabled()) return false;
  items[index]->setEnabled(true);
  updateItem(index);
  return true;
}

bool FXList::disableItem(int32_t index) {
  checkIndex(index, 0, count - 1, "disableItem");
  if (!items[index]->isEnabled()) return false;
  items[index]->setEnabled(false);
  updateItem(index);
  return true;
}

int32_t FXList::getItemAt(int32_t y) const {
  const int32_t row = (y - positionY) / itemHeight;
  return row < 0 || row >= count ? -1 : row;
}

int32_t FXList::hitTestItem(int32_t index, int32_t x, int32_t y) const {
  if (index < 0 || index >= count) return 0;
  return items[index]->hitTest(this, x - positionX, y - positionY - index * itemHeight);
}

void FXList::updateItem(int32_t index) {
  if (index < 0 || index >= count) return;
  updateRect(0, positionY + index * itemHeight, shownWidth, itemHeight);
}

void FXList::ensureItemVisible(int32_t index) {
  if (!(flags & FlagCreated) || index < 0 || index >= count) return;
  const int32_t rowTop = index * itemHeight;
  const int32_t top = positionY + rowTop;
  int32_t y = positionY;
  if (top < 0) {
    y = -rowTop;
  } else if (top + itemHeight < shownHeight) {
    return;
  } else {
    y = shownHeight - rowTop - itemHeight;
  }
  setPosition(positionX, y);
}

void FXList::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (newFont == font) return;
  font = newFont;
  requestLayout();
  update();
}

void FXList::setTextColor(uint32_t colour) {
  textColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXList::setSelBackColor(uint32_t colour) {
  selBackColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXList::setSelTextColor(uint32_t colour) {
  selTextColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXList::setNumVisible(int32_t rows) {
  rows = std::max(rows, 0);
  if (rows == visibleRows) return;
  visibleRows = rows;
  requestLayout();
}

void FXList::setListOptions(uint32_t bits) {
  options = (options & ~ListOptionMask) | (bits & ListOptionMask);
}

void FXList::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const int32_t bottom = rectangle.y + rectangle.h;
  const int32_t first = std::max((rectangle.y - positionY) / itemHeight, 0);
  const int32_t last = std::min((bottom - positionY) / itemHeight, count - 1);
  int32_t y = positionY + first * itemHeight;
  const int32_t width = fullWidth;
  for (int32_t i = first; i <= last; ++i, y += itemHeight)
    items[i]->draw(this, device, positionX, y, width, itemHeight);
  if (y < bottom) {
    device->setForeColor(backColor.getColor());
    device->paintRect(rectangle.x, y, rectangle.w, bottom - y);
  }
}
