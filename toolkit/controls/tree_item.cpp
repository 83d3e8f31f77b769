#include <algorithm>

#include "graphics/region.h"
#include "toolkit/controls/item_slots.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/controls/tree_list_checks.h"
#include "toolkit/core/colours.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "toolkit/io/stream.h"

FX_REGISTER_CLASS(FXTreeItem, FXObject, nullptr);

namespace {

// The check picture's frame: unchecked 0, checked 4; + 3 disabled, else + 1 focused.
int32_t checkFrame(uint32_t state) {
  int32_t frame = (state & TreeItemChecked) ? 4 : 0;
  if (state & TreeItemDisabled) return frame + 3;
  return (state & TreeItemFocus) ? frame + 1 : frame;
}

void drawIconVariant(FXPaintDevice* device, const FXIcon* icon, int32_t x, int32_t y,
                     uint32_t state) {
  if (state & TreeItemDisabled)
    device->drawIconSunken(icon, x, y);
  else if (state & TreeItemSelected)
    device->drawIconShaded(icon, x, y);
  else
    device->drawIcon(icon, x, y);
}

// Never destroyed: a tree that goes during the program's exit still gives its slots back.
static_assert(alignof(FXTreeItem) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
FXItemSlots& treeItemSlots = *new FXItemSlots(sizeof(FXTreeItem));

}  // namespace

void* FXTreeItem::operator new(size_t size) { return treeItemSlots.take(size); }

void FXTreeItem::operator delete(void* slot, size_t size) { treeItemSlots.give(slot, size); }

FXTreeItem::FXTreeItem() = default;

FXTreeItem::FXTreeItem(const FXUnicodeString& label, FXIcon* openPicture, FXIcon* closedPicture,
                       void* value)
    : text(label), openIcon(openPicture), closedIcon(closedPicture), data(value) {}

FXTreeItem::~FXTreeItem() {
  if (state & TreeItemOpenIconOwned) delete openIcon;
  if ((state & TreeItemClosedIconOwned) && closedIcon != openIcon) delete closedIcon;
  openIcon = closedIcon = nullptr;
}

void FXTreeItem::save(FXStream& stream) const {
  FXObject::save(stream);
  stream.saveObject(previous);
  stream.saveObject(next);
  stream.saveObject(parent);
  stream.saveObject(firstChild);
  stream.saveObject(lastChild);
  FXUnicodeString::save(stream, text);
  stream.saveObject(openIcon);
  stream.saveObject(closedIcon);
  stream.save32(state);
}

void FXTreeItem::load(FXStream& stream) {
  FXObject::load(stream);
  fxtreeloadreference(stream, previous);
  fxtreeloadreference(stream, next);
  fxtreeloadreference(stream, parent);
  fxtreeloadreference(stream, firstChild);
  fxtreeloadreference(stream, lastChild);
  text.clear();
  FXUnicodeString::load(stream, text);
  fxtreeloadreference(stream, openIcon);
  fxtreeloadreference(stream, closedIcon);
  stream.load32(state);
}

FXIcon* FXTreeItem::shownIcon() const {
  if (state & TreeItemExpanded) return openIcon != nullptr ? openIcon : closedIcon;
  return closedIcon != nullptr ? closedIcon : openIcon;
}

int32_t FXTreeItem::iconWidth() const {
  return std::max(openIcon ? openIcon->getWidth() : 0, closedIcon ? closedIcon->getWidth() : 0);
}

int32_t FXTreeItem::iconHeight() const {
  return std::max(openIcon ? openIcon->getFrameHeight() : 0,
                  closedIcon ? closedIcon->getFrameHeight() : 0);
}

int32_t FXTreeItem::textWidth(const FXTreeList* list) const {
  return text.empty() ? 0 : list->getFont()->getTextWidth(text);
}

// The drawing pieces give back the rectangle they covered, which the row clear leaves out.
void FXTreeItem::drawCheck(const FXTreeList* list, FXPaintDevice* device, int32_t h,
                           GrRegion& toClear, int32_t& x) const {
  const FXImage* check = list->getCheckImage();
  if (!hasCheckBox() || check == nullptr) return;
  const int32_t fh = check->getHeight() / 12;
  const int32_t top = (h - fh) / 2;
  const FXRectangle box(int16_t(2), int16_t(top), int16_t(check->getWidth()), int16_t(fh));
  device->drawImage(box, check, 0, checkFrame(state) * fh);
  toClear.subtractRect(GrRect{2, top, 2 + check->getWidth(), top + fh});
  x = check->getWidth() + 4;
}

void FXTreeItem::drawShownIcon(FXPaintDevice* device, int32_t h, GrRegion& toClear,
                               int32_t& x) const {
  const FXIcon* icon = shownIcon();
  if (icon == nullptr) return;
  const int32_t ih = icon->getFrameHeight();
  const int32_t top = (h - ih) / 2;
  drawIconVariant(device, icon, x, top, state);
  toClear.subtractRect(GrRect{x, top, x + icon->getWidth(), top + ih});
  x += icon->getWidth() + 8;
}

// The text opaque in its cell, and the rest of its box (3 pixels before, 2 after, the full row
// height) in the same background. On the list's own background the rest of the box is left to
// the row's clearing, which paints the same colour there.
void FXTreeItem::drawLabel(const FXTreeList* list, FXPaintDevice* device, int32_t h,
                           GrRegion& toClear, int32_t x, uint32_t ink) const {
  FXFont* font = list->getFont();
  const int32_t tw = font->getTextWidth(text);
  const int32_t th = font->getFontHeight();
  const int32_t top = (h - th) / 2;
  const uint32_t paper = !(state & TreeItemSelected) ? list->getBackColor().getColor()
                         : list->hasFocus()          ? list->getSelBackColor()
                                                     : list->getInactiveSelBackColor();
  device->setForeColor(ink);
  device->setBackColor(paper);
  device->drawStringOpaque(x, top + font->getFontAscent(), text.array(), uint32_t(text.length()));
  if (paper == list->getBackColor().getColor()) {
    toClear.subtractRect(GrRect{x, top, x + tw, top + th});
    return;
  }
  device->setForeColor(paper);
  const FXRectangle margins[] = {
      FXRectangle(int16_t(x - 3), 0, int16_t(tw + 5), int16_t(std::max(top, 0))),
      FXRectangle(int16_t(x - 3), int16_t(top + th), int16_t(tw + 5),
                  int16_t(std::max(h - top - th, 0))),
      FXRectangle(int16_t(x - 3), int16_t(top), 3, int16_t(th)),
      FXRectangle(int16_t(x + tw), int16_t(top), 2, int16_t(th)),
  };
  device->paintRects(margins, 4);
  toClear.subtractRect(GrRect{x - 3, 0, x + tw + 2, h});
}

uint32_t FXTreeItem::inkColour(const FXTreeList* list) const {
  if (state & TreeItemDisabled) return fxshadowcolor(list->getBackColor().getColor());
  if (state & TreeItemSelected)
    return list->hasFocus() ? list->getSelTextColor() : list->getInactiveSelTextColor();
  return list->getTextColor();
}

// Clears the row only where neither check box, icon nor text paints, so nothing flickers. The
// areas are the tree's scratch regions: no region is made per row.
void FXTreeItem::draw(const FXTreeList* list, FXPaintDevice* device, int32_t w, int32_t h) const {
  FXRectangle savedClip;
  device->clipBounds(savedClip);
  FXRegion& clearArea = list->itemClearArea;
  GrRegion& toClear = clearArea.grRegion();
  toClear.setRect(savedClip.x, savedClip.y, savedClip.x + savedClip.w, savedClip.y + savedClip.h);
  const uint32_t back = list->getBackColor().getColor();
  device->setForeColor(back);
  device->setBackColor(back);
  int32_t x = 2;
  drawCheck(list, device, h, toClear, x);
  drawShownIcon(device, h, toClear, x);
  const uint32_t ink = inkColour(list);
  if (!text.empty()) drawLabel(list, device, h, toClear, x, ink);
  device->clipToRegion(clearArea);
  device->setForeColor(back);
  device->paintRect(0, 0, w, h);
  toClear.setRect(savedClip.x, savedClip.y, savedClip.x + savedClip.w, savedClip.y + savedClip.h);
  device->clipToRegion(clearArea);
  if ((state & TreeItemFocus) && !text.empty()) {
    device->setForeColor(ink);
    device->setBackColor(back);
    device->drawFocusRect(x - 3, 0, textWidth(list) + 5, h);
  }
  if (overlayIcon != nullptr)
    drawIconVariant(device, overlayIcon, 2, (h - overlayIcon->getFrameHeight()) / 2, state);
}

int32_t FXTreeItem::hitTest(const FXTreeList* list, int32_t px, int32_t py) const {
  const int32_t iw = iconWidth();
  const int32_t ih = iconHeight();
  const int32_t tw = text.empty() ? 0 : textWidth(list) + 4;
  const int32_t th = text.empty() ? 0 : list->getFont()->getFontHeight() + 4;
  const int32_t h = std::max(ih, th);
  const int32_t iconTop = (h - ih) / 2;
  if (2 <= px && px < iw + 2 && iconTop <= py && py < iconTop + ih) return 1;
  const int32_t tx = iw != 0 ? iw + 10 : 2;
  const int32_t textTop = (h - th) / 2;
  if (tx <= px && px < tx + tw && textTop <= py && py < textTop + th) return 2;
  return 0;
}

void FXTreeItem::changeState(uint32_t bits, bool on) {
  state = on ? (state | bits) : (state & ~bits);
}

void FXTreeItem::setText(const FXUnicodeString& label) { text = label; }
void FXTreeItem::setOpenIcon(FXIcon* icon) { openIcon = icon; }
void FXTreeItem::setOverlayIcon(FXIcon* icon) { overlayIcon = icon; }
void FXTreeItem::setClosedIcon(FXIcon* icon) { closedIcon = icon; }
void FXTreeItem::setFocus(bool focus) { changeState(TreeItemFocus, focus); }
void FXTreeItem::setSelected(bool selected) { changeState(TreeItemSelected, selected); }
void FXTreeItem::setOpened(bool opened) { changeState(TreeItemOpened, opened); }
bool FXTreeItem::isActivatable() const { return true; }
void FXTreeItem::setExpanded(bool expanded) { changeState(TreeItemExpanded, expanded); }
void FXTreeItem::setBusy(bool busy) { changeState(TreeItemBusy, busy); }
void FXTreeItem::setEnabled(bool enabled) { changeState(TreeItemDisabled, !enabled); }
void FXTreeItem::setDraggable(bool draggable) { changeState(TreeItemDraggable, draggable); }

void FXTreeItem::setChecked(uint32_t value) {
  state &= ~(TreeItemChecked | TreeItemUnchecked);
  if (value == 0)
    state |= TreeItemUnchecked;
  else if (value != 2)
    state |= TreeItemChecked;
}

void FXTreeItem::setIconOwned(uint32_t mask) {
  state = (state & ~TreeItemIconOwnedMask) | (mask & TreeItemIconOwnedMask);
}

int32_t FXTreeItem::getWidth(const FXTreeList* list) const {
  const int32_t iw = iconWidth();
  int32_t width = iw;
  if (!text.empty()) width += textWidth(list) + (iw != 0 ? 12 : 4);
  const FXImage* check = list->getCheckImage();
  if ((list->getOptions() & TreeListCheckBoxes) && check != nullptr)
    width += check->getWidth() + 6;
  else
    width += 4;
  return width;
}

int32_t FXTreeItem::getHeight(const FXTreeList* list) const {
  int32_t height = iconHeight();
  if (!text.empty()) height = std::max(height, list->getFont()->getFontHeight() + 4);
  const FXImage* check = list->getCheckImage();
  if ((list->getOptions() & TreeListCheckBoxes) && check != nullptr)
    height = std::max(height, check->getHeight() / 12);
  return height;
}

void FXTreeItem::create() {
  if (openIcon) openIcon->create();
  if (closedIcon) closedIcon->create();
}

void FXTreeItem::detach() {
  if (openIcon) openIcon->detach();
  if (closedIcon) closedIcon->detach();
}

void FXTreeItem::destroy() {
  if ((state & TreeItemOpenIconOwned) && openIcon) openIcon->destroy();
  if ((state & TreeItemClosedIconOwned) && closedIcon) closedIcon->destroy();
}

int32_t FXTreeItem::getNumChildren() const {
  int32_t count = 0;
  for (const FXTreeItem* child = firstChild; child != nullptr; child = child->next) ++count;
  return count;
}

FXTreeItem* FXTreeItem::getBelow() const {
  if (firstChild != nullptr) return firstChild;
  const FXTreeItem* item = this;
  while (item->next == nullptr) {
    item = item->parent;
    if (item == nullptr) return nullptr;
  }
  return item->next;
}

FXTreeItem* FXTreeItem::getAbove() const {
  if (previous == nullptr) return parent;
  FXTreeItem* item = previous;
  while (item->lastChild != nullptr) item = item->lastChild;
  return item;
}
