// Where the field's text sits: widths, the shift that scrolls it, positions and pixels, sizes.
#include <algorithm>

#include "toolkit/controls/text_field.h"
#include "toolkit/draw/font.h"

namespace {

bool isRightAligned(uint32_t options) { return (options & TextFieldRight) != 0; }

}  // namespace

int32_t FXTextField::maskWidth() const {
  const char16_t mask = TextFieldMaskChar;
  return font->getTextWidth(&mask, 1);
}

int32_t FXTextField::unitsWidth(int32_t from, int32_t to) const {
  if (to <= from) return 0;
  if (options & TextFieldPassword) return (to - from) * maskWidth();
  return font->getTextWidth(contents.array() + from, to - from);
}

int32_t FXTextField::penX() const {
  if (isRightAligned(options))
    return width - border - padRight + shift - unitsWidth(0, contents.length());
  return border + padLeft + shift;
}

int32_t FXTextField::xOfPosition(int32_t position) const {
  const int32_t length = contents.length();
  position = std::clamp(position, 0, length);
  if (isRightAligned(options))
    return width - border - padRight + shift - unitsWidth(position, length);
  return border + padLeft + shift + unitsWidth(0, position);
}

int32_t FXTextField::positionAtX(int32_t x) const {
  const int32_t length = contents.length();
  const bool password = (options & TextFieldPassword) != 0;
  const int32_t cw = password ? maskWidth() : 0;
  if (!isRightAligned(options)) {
    const int32_t a = x - shift - border - padLeft;
    if (a < 0) return 0;
    if (password) return cw > 0 ? std::min((a + cw / 2) / cw, length) : 0;
    int32_t sum = 0;
    int32_t n = 0;
    for (; n < length; ++n) {
      const int32_t unit = font->getTextWidth(contents.array() + n, 1);
      if (sum + unit / 2 > a) break;
      sum += unit;
    }
    return n;
  }
  const int32_t a = x + border + padRight - width - shift;
  if (a > 0) return length;
  if (password) return cw > 0 ? std::max(length + (a - cw / 2) / cw, 0) : length;
  int32_t sum = 0;
  int32_t n = length;
  for (; n > 0; --n) {
    const int32_t unit = font->getTextWidth(contents.array() + n - 1, 1);
    if (sum - unit / 2 < a) break;
    sum -= unit;
  }
  return n;
}

bool FXTextField::isPositionShown(int32_t position) const {
  if (position < 0 || position > contents.length()) return false;
  const int32_t x = xOfPosition(position);
  return border + padLeft <= x && x <= width - border - padRight;
}

void FXTextField::scrollToPosition(int32_t position) {
  if ((flags & FlagCreated) == 0) return;
  const int32_t length = contents.length();
  position = std::clamp(position, 0, length);
  const int32_t room = textRoom();
  const int32_t before = shift;
  if (!isRightAligned(options)) {
    const int32_t w = unitsWidth(0, position);
    if (w + shift < 0)
      shift = -w;
    else if (w + shift >= room)
      shift = room - w;
  } else {
    const int32_t w = unitsWidth(position, length);
    if (shift - w > 0)
      shift = w;
    else if (shift - w < -room)
      shift = w - room;
  }
  if (shift != before) updateInside();
}

void FXTextField::layout() {
  if ((flags & FlagCreated) == 0) return;
  const int32_t room = textRoom();
  if (room < 1) {
    shift = 0;
  } else {
    const int32_t tw = unitsWidth(0, contents.length());
    if (!isRightAligned(options)) {
      shift = std::min(shift, 0);
      if (tw <= room)
        shift = 0;
      else if (tw + shift < room)
        shift = room - tw;
    } else {
      shift = std::max(shift, 0);
      if (tw <= room)
        shift = 0;
      else if (tw < room + shift)
        shift = tw - room;
    }
  }
  update();
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXTextField::getDefaultWidth() {
  const int32_t widest = std::max(font->getTextWidth(u"W", 1), font->getTextWidth(u"M", 1));
  return columns * widest + padLeft + padRight + 2 * border;
}

int32_t FXTextField::getDefaultHeight(int32_t) {
  return font->getFontHeight() + padTop + padBottom + 2 * border;
}

int32_t FXTextField::textTop() const {
  const uint32_t vertical = options & (TextFieldTop | TextFieldBottom);
  if (vertical == TextFieldTop) return border + padTop;
  if (vertical == TextFieldBottom) return height - padBottom - border - font->getFontHeight();
  return border + padTop +
         (height - padTop - padBottom - 2 * border - font->getFontHeight()) / 2;
}
