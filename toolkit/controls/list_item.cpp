#include <algorithm>

#include "toolkit/controls/item_slots.h"
#include "toolkit/controls/list.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"

FX_REGISTER_CLASS(FXListItem, FXObject, nullptr);

namespace {

// Gap between the row's left edge and the icon or text, and between icon and text.
constexpr int32_t kRowLeftGap = 3;
constexpr int32_t kRowIconGap = 4;
// The 50% checkerboard of the focus outline.
constexpr int32_t kFocusStipple = 8;
constexpr int32_t kRowFillSolid = 0;
constexpr int32_t kRowFillOpaque = 3;

int32_t rowIconHeight(const FXIcon* icon) { return icon != nullptr ? icon->getFrameHeight() : 0; }
int32_t rowIconWidth(const FXIcon* icon) { return icon != nullptr ? icon->getWidth() : 0; }

bool insideRowSpan(int32_t at, int32_t start, int32_t length) {
  return start <= at && at < start + length;
}

// Never destroyed: a list that goes during the program's exit still gives its slots back.
static_assert(alignof(FXListItem) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
FXItemSlots& listItemSlots = *new FXItemSlots(sizeof(FXListItem));

}  // namespace

void* FXListItem::operator new(size_t size) { return listItemSlots.take(size); }

void FXListItem::operator delete(void* slot, size_t size) { listItemSlots.give(slot, size); }

FXListItem::FXListItem(const FXUnicodeString& text, FXIcon* icon, void* data)
    : text(text), icon(icon), data(data) {}

FXListItem::~FXListItem() {
  if (state & IconOwned) delete icon;
  icon = nullptr;
}

void FXListItem::save(FXStream& stream) const {
  FXUnicodeString::save(stream, text);
  stream.saveObject(icon);
  stream.save32(state);
}

void FXListItem::load(FXStream& stream) {
  text.clear();
  FXUnicodeString::load(stream, text);
  FXObject* object = nullptr;
  stream.loadObject(object);
  icon = static_cast<FXIcon*>(object);
  stream.load32(state);
}

void FXListItem::draw(const FXList* list, FXPaintDevice* device, int32_t x, int32_t y, int32_t w,
                      int32_t h) const {
  FXFont* font = list->getFont();
  const int32_t ih = rowIconHeight(icon);
  const int32_t th = text.empty() ? 0 : font->getFontHeight();
  const uint32_t back = list->getBackColor().getColor();
  device->setForeColor(isSelected() ? list->getSelBackColor() : back);
  device->paintRect(x, y, w, h);
  if (hasFocus()) {
    device->setFillMode(kRowFillOpaque);
    device->setStipple(kFocusStipple, x, y);
    device->setForeColor(list->getTextColor());
    device->setBackColor(back);
    device->strokeRect(x + 1, y + 1, w - 3, h - 3);
    device->setFillMode(kRowFillSolid);
    device->setStipple(0, 0, 0);
  }
  int32_t textX = x + kRowLeftGap;
  if (icon != nullptr) {
    device->drawIcon(icon, x + kRowLeftGap, y + (h - ih) / 2);
    textX += icon->getWidth() + kRowIconGap;
  }
  if (text.empty()) return;
  device->setTextFont(font);
  if (!isEnabled()) {
    device->setForeColor(fxshadowcolor(back));
  } else {
    device->setForeColor(isSelected() ? list->getSelTextColor() : list->getTextColor());
  }
  device->drawString(textX, y + (h - th) / 2 + font->getFontAscent(), text.array(),
                     uint32_t(text.length()));
}

int32_t FXListItem::hitTest(const FXList* list, int32_t x, int32_t y) const {
  const int32_t iw = rowIconWidth(icon);
  const int32_t ih = rowIconHeight(icon);
  int32_t tw = 0;
  int32_t th = 0;
  if (!text.empty()) {
    tw = list->getFont()->getTextWidth(text) + 4;
    th = list->getFont()->getFontHeight() + 4;
  }
  const int32_t h = std::max(ih, th) + 4;
  if (insideRowSpan(x, kRowLeftGap, iw) && insideRowSpan(y, (h - ih) / 2, ih)) return 1;
  const int32_t tx = icon != nullptr ? iw + 7 : kRowLeftGap;
  if (insideRowSpan(x, tx, tw) && insideRowSpan(y, (h - th) / 2, th)) return 2;
  return 0;
}

void FXListItem::setText(const FXUnicodeString& newText) { text = newText; }

void FXListItem::setIcon(FXIcon* newIcon) { icon = newIcon; }

void FXListItem::setFocus(bool focus) { state = focus ? (state | Focused) : (state & ~Focused); }

void FXListItem::setSelected(bool selected) {
  state = selected ? (state | Selected) : (state & ~Selected);
}

void FXListItem::setEnabled(bool enabled) {
  state = enabled ? (state & ~Disabled) : (state | Disabled);
}

void FXListItem::setDraggable(bool draggable) {
  state = draggable ? (state | Draggable) : (state & ~Draggable);
}

void FXListItem::setIconOwned(uint32_t mask) { state = (state & ~IconOwned) | (mask & IconOwned); }

int32_t FXListItem::getWidth(const FXList* list) const {
  const int32_t iw = rowIconWidth(icon);
  const int32_t tw = text.empty() ? 0 : list->getFont()->getTextWidth(text);
  return iw + tw + (iw != 0 && tw != 0 ? kRowIconGap : 0) + 6;
}

int32_t FXListItem::getHeight(const FXList* list) const {
  const int32_t th = text.empty() ? 0 : list->getFont()->getFontHeight();
  return std::max(th, rowIconHeight(icon)) + 4;
}

void FXListItem::create() {
  if (icon != nullptr) icon->create();
}

void FXListItem::detach() {
  if (icon != nullptr) icon->detach();
}

void FXListItem::destroy() {
  if ((state & IconOwned) && icon != nullptr) icon->destroy();
}
