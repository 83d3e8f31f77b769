// One cell of a header: its measures along and across the header and its drawing (icon, caption
// cut with "...", sort arrow) in the header's font and colours.
#include <algorithm>

#include "toolkit/controls/header.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/io/stream.h"

namespace {

constexpr char16_t kHeaderDots[] = u"...";
constexpr int32_t kHeaderDotCount = 3;
// Room between the cell border and the content, between icon and caption, and before the arrow.
constexpr int32_t kCellInnerGap = 2;
constexpr int32_t kCellIconGap = 4;
constexpr int32_t kCellArrowGap = 8;

int32_t captionWidthOf(const FXFont* font, const FXUnicodeString& text, int32_t count) {
  return font != nullptr ? font->getTextWidth(text.array(), count) : 0;
}

// The longest prefix of at least one unit no wider than `room`; 0 when even one unit is wider.
int32_t longestCaptionPrefix(const FXFont* font, const FXUnicodeString& text, int32_t room) {
  int32_t low = 0;
  int32_t high = text.length();
  while (low < high) {
    const int32_t middle = (low + high + 1) / 2;
    if (captionWidthOf(font, text, middle) <= room)
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}

}  // namespace

FX_REGISTER_CLASS(FXHeaderItem, FXObject, nullptr);

FXHeaderCaptionFit fxfitheadercaption(const FXFont* font, const FXUnicodeString& text,
                                      int32_t room) {
  if (text.empty() || font == nullptr) return {};
  if (captionWidthOf(font, text, text.length()) <= room) return {text.length(), false};
  const int32_t dotsWidth = font->getTextWidth(kHeaderDots, kHeaderDotCount);
  const int32_t kept = longestCaptionPrefix(font, text, room - dotsWidth);
  if (kept > 0) return {kept, true};
  // Not even one unit beside "...": the first unit alone, the stub of a narrow column.
  if (captionWidthOf(font, text, 1) <= room) return {1, false};
  return {};
}

FXHeaderItem::FXHeaderItem(const FXUnicodeString& text, FXIcon* icon, int32_t size, void* data)
    : text(text), icon(icon), size(size), data(data) {}

void FXHeaderItem::save(FXStream& stream) const {
  FXObject::save(stream);
  FXUnicodeString::save(stream, text);
  stream.saveObject(icon);
  stream.save32(size);
  stream.save8(arrow);
}

void FXHeaderItem::load(FXStream& stream) {
  FXObject::load(stream);
  FXUnicodeString::load(stream, text);
  FXObject* loaded = nullptr;
  stream.loadObject(loaded);
  icon = static_cast<FXIcon*>(loaded);
  stream.load32(size);
  stream.load8(arrow);
}

void FXHeaderItem::setText(const FXUnicodeString& newText) { text = newText; }

void FXHeaderItem::setIcon(FXIcon* newIcon) { icon = newIcon; }

int32_t FXHeaderItem::getWidth(const FXHeader* header) const {
  if (!header->isVertical()) return size;
  const int32_t iconWidth = icon != nullptr ? icon->getWidth() : 0;
  const int32_t captionWidth = captionWidthOf(header->getFont(), text, text.length());
  const int32_t between = (iconWidth != 0 && captionWidth != 0) ? kCellIconGap : 0;
  return iconWidth + captionWidth + between + 2 * header->getBorderWidth() + 2 * kCellInnerGap;
}

int32_t FXHeaderItem::getHeight(const FXHeader* header) const {
  if (header->isVertical()) return size;
  const FXFont* font = header->getFont();
  const int32_t lineHeight = (!text.empty() && font != nullptr) ? font->getFontHeight() : 0;
  const int32_t iconHeight = icon != nullptr ? icon->getHeight() : 0;
  return std::max(lineHeight, iconHeight) + header->getPadTop() + header->getPadBottom() +
         2 * header->getBorderWidth();
}

void FXHeaderItem::create() {
  if (icon != nullptr) icon->create();
}

void FXHeaderItem::detach() {
  if (icon != nullptr) icon->detach();
}

void FXHeaderItem::destroy() {}

void FXHeaderItem::draw(const FXHeader* header, FXPaintDevice* device, int32_t x, int32_t y,
                        int32_t w, int32_t h) {
  const int32_t border = header->getBorderWidth();
  device->clipToRect(x, y, w, h);
  int32_t left = x + border + kCellInnerGap;
  int32_t room = w - 2 * border - 2 * kCellInnerGap;
  const int32_t top = y + border + header->getPadTop();
  const int32_t height = h - header->getPadTop() - header->getPadBottom() - 2 * border;
  if (icon != nullptr && room >= icon->getWidth()) {
    device->drawIcon(icon, left, top + (height - icon->getHeight()) / 2);
    left += icon->getWidth();
    room -= icon->getWidth();
  }
  if (!text.empty() && room > 0) drawCaption(header, device, left, room, top, height);
  if (arrow != HeaderArrowNone) drawArrow(header, device, left, room, top, height);
  device->resetClip();
}

void FXHeaderItem::drawCaption(const FXHeader* header, FXPaintDevice* device, int32_t& left,
                               int32_t& room, int32_t top, int32_t height) const {
  const FXFont* font = header->getFont();
  if (font == nullptr) return;
  if (icon != nullptr) {
    left += kCellIconGap;
    room -= kCellIconGap;
  }
  const int32_t baseline = top + (height - font->getFontHeight()) / 2 + font->getFontAscent();
  device->setTextFont(const_cast<FXFont*>(font));
  device->setForeColor(header->getTextColor());
  const FXHeaderCaptionFit fit = fxfitheadercaption(font, text, room);
  if (fit.units == 0) return;
  device->drawString(left, baseline, text.array(), uint32_t(fit.units));
  // The lone first unit of a narrow cell leaves the arrow where it was.
  if (!fit.dots && fit.units < text.length()) return;
  const int32_t shown = captionWidthOf(font, text, fit.units);
  left += shown;
  room -= shown;
  if (!fit.dots) return;
  const int32_t dotsWidth = font->getTextWidth(kHeaderDots, kHeaderDotCount);
  device->drawString(left, baseline, kHeaderDots, kHeaderDotCount);
  left += dotsWidth;
  room -= dotsWidth;
}

void FXHeaderItem::drawArrow(const FXHeader* header, FXPaintDevice* device, int32_t left,
                             int32_t room, int32_t top, int32_t height) const {
  if (icon != nullptr || !text.empty()) {
    left += kCellArrowGap;
    room -= kCellArrowGap;
  }
  const FXFont* font = header->getFont();
  const int32_t lineHeight = font != nullptr ? font->getFontHeight() : 1;
  const int32_t s = fxheaderarrowsize(lineHeight);
  if (s >= room) return;
  const int32_t apex = left + s / 2;
  const int32_t t = top + (height - s) / 2;
  const int32_t u = t + s;
  const int32_t r = left + s;
  if (arrow == HeaderArrowUp) {
    device->setForeColor(header->getHiliteColor());
    device->strokeLine(apex, t, r - 1, u);
    device->strokeLine(left, u, r, u);
    device->setForeColor(header->getShadowColor());
    device->strokeLine(apex, t, left, u);
  } else {
    device->setForeColor(header->getHiliteColor());
    device->strokeLine(apex, u, r - 1, t);
    device->setForeColor(header->getShadowColor());
    device->strokeLine(apex, u, left, t);
    device->strokeLine(left, t, r, t);
  }
}
