// The header's items, measures, stream form and painting.
#include "toolkit/controls/header.h"

#include <algorithm>
#include <utility>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

const FXMapEntry headerMap[] = {
    fxmapentry<&FXHeader::onMotion>(MsgMotion, 0),
    fxmapentry<&FXHeader::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXHeader::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXHeader::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXHeader::onTipTimer>(MsgTimeout, FXHeader::IdTipTimer),
    fxmapentry<&FXHeader::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXHeader::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
};

// The application's caption colour and font.
constexpr int32_t kHeaderTextColour = 6;
constexpr int32_t kHeaderFont = 0;

int32_t clampItemSize(int32_t size) { return std::max(size, 0); }

}  // namespace

FX_REGISTER_CLASS(FXHeader, FXFrame, headerMap);

FXHeader::FXHeader() : textColor(0, FXColorValue::OwnedCell) { flags |= FlagShown | FlagEnabled; }

FXHeader::FXHeader(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                   int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                   int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom) {
  setTarget(target);
  setSelector(selector);
  flags |= FlagShown | FlagEnabled;
  textColor = getApp()->getColor(kHeaderTextColour);
  font = getApp()->getFont(kHeaderFont);
}

FXHeader::~FXHeader() {
  if (tipTimer) getApp()->removeTimeout(tipTimer);
  deleteItems();
  helpText = FXUnicodeString();
  textColor.release();
}

void FXHeader::deleteItems() {
  for (FXHeaderItem* item : items) delete item;
  items.clear();
}

void FXHeader::save(FXStream& stream) const {
  FXFrame::save(stream);
  stream.save32(int32_t(items.size()));
  for (const FXHeaderItem* item : items) stream.saveObject(item);
  fxsavecolouritem(stream, textColor);
  stream.saveObject(font);
  FXUnicodeString::save(stream, helpText);
}

void FXHeader::load(FXStream& stream) {
  FXFrame::load(stream);
  int32_t count = 0;
  stream.load32(count);
  deleteItems();
  items.assign(size_t(std::max(count, 0)), nullptr);
  for (FXHeaderItem*& item : items) {
    FXObject* loaded = nullptr;
    stream.loadObject(loaded);
    item = static_cast<FXHeaderItem*>(loaded);
  }
  std::erase(items, nullptr);
  fxloadcolouritem(stream, textColor);
  FXObject* loadedFont = nullptr;
  stream.loadObject(loadedFont);
  font = static_cast<FXFont*>(loadedFont);
  FXUnicodeString::load(stream, helpText);
}

void FXHeader::create() {
  FXFrame::create();
  if (font != nullptr) font->create();
  for (FXHeaderItem* item : items) item->create();
}

void FXHeader::detach() {
  FXFrame::detach();
  if (font != nullptr) font->detach();
  for (FXHeaderItem* item : items) item->detach();
}

void FXHeader::layout() {
  update();
  flags &= ~uint32_t(FlagNeedsLayout);
}

bool FXHeader::isItemShown(int32_t) const { return true; }

FXHeaderItem* FXHeader::createItem(const FXUnicodeString& text, FXIcon* icon, int32_t size,
                                   void* data) {
  return new FXHeaderItem(text, icon, size, data);
}

int32_t FXHeader::spanOf(int32_t index) const {
  const FXHeaderItem* item = items[size_t(index)];
  return isVertical() ? item->getHeight(this) : item->getWidth(this);
}

int32_t FXHeader::firstStart() const { return isVertical() ? 0 : padLeft; }

int32_t FXHeader::getDefaultWidth() {
  int32_t result = 0;
  for (int32_t i = 0; i < getNumItems(); ++i) {
    const int32_t w = items[size_t(i)]->getWidth(this);
    if (isVertical())
      result = std::max(result, w);
    else if (isItemShown(i))
      result += w;
  }
  return result;
}

int32_t FXHeader::getDefaultHeight(int32_t) {
  int32_t result = 0;
  for (const FXHeaderItem* item : items) {
    const int32_t h = item->getHeight(this);
    result = isVertical() ? result + h : std::max(result, h);
  }
  return result;
}

void FXHeader::checkIndex(int32_t index, const char* operation) const {
  if (index < 0 || index >= getNumItems())
    fxfatal("%s::%s: index out of range.\n", getClassName(), operation);
}

FXHeaderItem* FXHeader::retrieveItem(int32_t index) const {
  checkIndex(index, "retrieveItem");
  return items[size_t(index)];
}

void FXHeader::noticeTarget(uint32_t type, int32_t index) {
  notifyTarget(type, reinterpret_cast<void*>(intptr_t(index)));
}

int32_t FXHeader::insertItem(int32_t index, FXHeaderItem* item, bool notify) {
  if (item == nullptr) fxfatal("%s::insertItem: item is NULL.\n", getClassName());
  if (index < 0 || index > getNumItems())
    fxfatal("%s::insertItem: index out of range.\n", getClassName());
  items.insert(items.begin() + index, item);
  if (notify) noticeTarget(MsgInserted, index);
  requestLayout();
  return index;
}

int32_t FXHeader::insertItem(int32_t index, const FXUnicodeString& text, FXIcon* icon,
                             int32_t size, void* data, bool notify) {
  return insertItem(index, createItem(text, icon, clampItemSize(size), data), notify);
}

int32_t FXHeader::appendItem(FXHeaderItem* item, bool notify) {
  return insertItem(getNumItems(), item, notify);
}

int32_t FXHeader::appendItem(const FXUnicodeString& text, FXIcon* icon, int32_t size, void* data,
                             bool notify) {
  return insertItem(getNumItems(), text, icon, size, data, notify);
}

int32_t FXHeader::prependItem(FXHeaderItem* item, bool notify) { return insertItem(0, item, notify); }

int32_t FXHeader::prependItem(const FXUnicodeString& text, FXIcon* icon, int32_t size, void* data,
                              bool notify) {
  return insertItem(0, text, icon, size, data, notify);
}

int32_t FXHeader::replaceItem(int32_t index, FXHeaderItem* item, bool notify) {
  if (item == nullptr) fxfatal("%s::replaceItem: item is NULL.\n", getClassName());
  checkIndex(index, "replaceItem");
  if (notify) noticeTarget(MsgReplaced, index);
  FXHeaderItem* old = items[size_t(index)];
  item->setSize(old->getSize());
  // The item already in the slot stays alive: deleting it would leave the slot dangling.
  if (old != item) delete old;
  items[size_t(index)] = item;
  requestLayout();
  return index;
}

int32_t FXHeader::replaceItem(int32_t index, const FXUnicodeString& text, FXIcon* icon,
                              int32_t size, void* data, bool notify) {
  return replaceItem(index, createItem(text, icon, clampItemSize(size), data), notify);
}

void FXHeader::removeItem(int32_t index, bool notify) {
  checkIndex(index, "removeItem");
  if (notify) noticeTarget(MsgDeleted, index);
  delete items[size_t(index)];
  items.erase(items.begin() + index);
  requestLayout();
}

void FXHeader::clearItems(bool notify) {
  for (int32_t i = 0; i < getNumItems(); ++i) {
    if (notify) noticeTarget(MsgDeleted, i);
    delete items[size_t(i)];
    items[size_t(i)] = nullptr;
  }
  items.clear();
  items.shrink_to_fit();
  requestLayout();
}

void FXHeader::swapItems(int32_t first, int32_t second, bool notify) {
  checkIndex(first, "swapItems");
  checkIndex(second, "swapItems");
  std::swap(items[size_t(first)], items[size_t(second)]);
  if (notify) {
    noticeTarget(MsgChanged, first);
    noticeTarget(MsgChanged, second);
  }
  update();
}

void FXHeader::setItemText(int32_t index, const FXUnicodeString& text) {
  checkIndex(index, "setItemText");
  if (items[size_t(index)]->getText() == text) return;
  items[size_t(index)]->setText(text);
  update();
}

FXUnicodeString FXHeader::getItemText(int32_t index) const {
  checkIndex(index, "getItemText");
  return items[size_t(index)]->getText();
}

void FXHeader::setItemIcon(int32_t index, FXIcon* icon) {
  checkIndex(index, "setItemIcon");
  if (items[size_t(index)]->getIcon() == icon) return;
  items[size_t(index)]->setIcon(icon);
  update();
}

FXIcon* FXHeader::getItemIcon(int32_t index) const {
  checkIndex(index, "getItemIcon");
  return items[size_t(index)]->getIcon();
}

void FXHeader::setItemSize(int32_t index, int32_t size) {
  checkIndex(index, "setItemSize");
  size = clampItemSize(size);
  if (items[size_t(index)]->getSize() == size) return;
  items[size_t(index)]->setSize(size);
  requestLayout();
}

int32_t FXHeader::getItemSize(int32_t index) const {
  checkIndex(index, "getItemSize");
  return items[size_t(index)]->getSize();
}

int32_t FXHeader::getItemOffset(int32_t index) const {
  checkIndex(index, "getItemOffset");
  int32_t offset = 0;
  for (int32_t i = 0; i < index; ++i)
    if (isItemShown(i)) offset += spanOf(i);
  return offset;
}

void FXHeader::setItemData(int32_t index, void* data) {
  checkIndex(index, "setItemData");
  items[size_t(index)]->setData(data);
}

void* FXHeader::getItemData(int32_t index) const {
  checkIndex(index, "getItemData");
  return items[size_t(index)]->getData();
}

void FXHeader::setArrowDir(int32_t index, uint8_t direction) {
  checkIndex(index, "setArrowDir");
  if (items[size_t(index)]->getArrowDir() == direction) return;
  items[size_t(index)]->setArrowDir(direction);
  update();
}

uint8_t FXHeader::getArrowDir(int32_t index) const {
  checkIndex(index, "getArrowDir");
  return items[size_t(index)]->getArrowDir();
}

int32_t FXHeader::getItemAt(int32_t coordinate) const {
  int32_t start = firstStart();
  for (int32_t i = 0; i < getNumItems(); ++i) {
    if (!isItemShown(i)) continue;
    const int32_t span = spanOf(i);
    if (start <= coordinate && coordinate < start + span) return i;
    start += span;
  }
  return -1;
}

void FXHeader::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (newFont == font) return;
  font = newFont;
  requestLayout();
  update();
}

void FXHeader::setTextColor(uint32_t colour) {
  if (colour == textColor.getColor()) return;
  textColor = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXHeader::setHeaderOptions(uint32_t bits) {
  const uint32_t changed = (options & ~HeaderOptionMask) | (bits & HeaderOptionMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}

void FXHeader::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getApp()->getTheme()->paintHeader(device, this)) return;
  paint(device, rectangle);
}

void FXHeader::paintCell(FXPaintDevice* device, int32_t index, int32_t x, int32_t y, int32_t w,
                         int32_t h) {
  items[size_t(index)]->draw(this, device, x, y, w, h);
  const bool thick = (options & FrameDouble) != 0;
  if (index == active && pressed) {
    if (thick)
      drawThickSunkenBorder(device, x, y, w, h);
    else
      drawSunkenBorder(device, x, y, w, h);
  } else {
    paintFiller(device, x, y, w, h);
  }
}

void FXHeader::paintFiller(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (options & FrameDouble)
    drawThickRaisedBorder(device, x, y, w, h);
  else
    drawRaisedBorder(device, x, y, w, h);
}

void FXHeader::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  if (isVertical()) {
    int32_t y = 0;
    for (int32_t i = 0; i < getNumItems(); ++i) {
      const int32_t h = items[size_t(i)]->getHeight(this);
      if (rectangle.y < y + h && y < rectangle.y + rectangle.h) paintCell(device, i, 0, y, width, h);
      y += h;
    }
    if (y < height) paintFiller(device, 0, y, width, height - y);
    return;
  }
  int32_t x = padLeft;
  for (int32_t i = 0; i < getNumItems(); ++i) {
    if (!isItemShown(i)) continue;
    const int32_t w = items[size_t(i)]->getWidth(this);
    if (rectangle.x < x + w && x < rectangle.x + rectangle.w) paintCell(device, i, x, 0, w, height);
    x += w;
  }
  if (x < width) paintFiller(device, x, 0, width - x, height);
}
