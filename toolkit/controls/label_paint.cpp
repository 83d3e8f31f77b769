// The label's look: icon, text block (one line or wrapped lines) with the hot-key underline,
// the disabled etch and the frame.
#include "toolkit/controls/label.h"

#include <algorithm>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/text_mask.h"
#include "toolkit/draw/word_layout.h"

namespace {

void drawUnits(FXPaintDevice* device, int32_t x, int32_t baseline, const char16_t* units,
               int32_t count, bool glyphsOnly) {
  if (count <= 0) return;
  if (glyphsOnly)
    device->drawString(x, baseline, units, uint32_t(count));
  else
    device->drawStringOpaque(x, baseline, units, uint32_t(count));
}

// The underline under the unit at `offset` of a run drawn from `start` at x.
void underlineUnit(FXPaintDevice* device, const FXFont* font, const char16_t* units, int32_t x,
                   int32_t y, int32_t start, int32_t offset) {
  const int32_t from = x + font->getTextWidth(units + start, offset - start);
  const int32_t to = x + font->getTextWidth(units + start, offset - start + 1);
  device->strokeLine(from, y, to - 1, y);
}

}  // namespace

void FXLabel::drawIconAtPlace(FXPaintDevice* device, IconLook look) {
  drawIconAtPlace(device, look, (flags & FlagWindowless) == 0);
}

void FXLabel::drawIconAtPlace(FXPaintDevice* device, IconLook look, bool opaque) {
  const uint32_t saved = icon->getOptions();
  if (opaque)
    icon->setOptions(saved | ImageOverBackground);
  else
    icon->setOptions(saved & ~uint32_t(ImageOverBackground));
  if (look == IconLook::Sunken)
    device->drawIconSunken(icon, iconX, iconY);
  else if (look == IconLook::Shaded)
    device->drawIconShaded(icon, iconX, iconY);
  else
    device->drawIcon(icon, iconX, iconY);
  icon->setOptions(saved);
}

void FXLabel::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  // Positions left stale by a change that did not lay the label out are brought up to date.
  if (flags & FlagRecalc) layoutContents(width);
  const bool windowless = (flags & FlagWindowless) != 0;
  device->setForeColor(textColor.getColor());
  device->setBackColor(backColor.getColor());
  if (icon != nullptr) drawIconAtPlace(device, isEnabled() ? IconLook::Plain : IconLook::Sunken);
  // Enabled text whose block leaves the icon alone: the background goes down first and the text
  // as glyphs over it. The picture is that of text drawn over its cells and the rest filled
  // after, for a fraction of the work.
  const bool filledFirst = !windowless && isEnabled() && !textOverIcon();
  if (filledFirst) fillOutside(device, rectangle, false);
  if (!label.empty()) {
    device->setBackColor(backColor.getColor());
    device->setTextFont(font);
    if (isEnabled()) {
      device->setForeColor(textColor.getColor());
      drawLabel(device, rectangle, windowless || filledFirst);
    } else {
      drawEtchedLabel(device, rectangle, windowless);
    }
  }
  if (!windowless && !filledFirst) fillOutside(device, rectangle, !label.empty());
  device->setForeColor(textColor.getColor());
  drawBorderByStyle(device, 0, 0, width, height);
}

bool FXLabel::textOverIcon() const {
  if (icon == nullptr || label.empty()) return false;
  return textX < iconX + iconWidth && iconX < textX + textWidth && textY < iconY + iconHeight &&
         iconY < textY + textHeight;
}

// The paint rectangle less the icon and, with `lessText`, the text block (one pixel right and
// down when disabled), in the back colour. Filled as a region rather than through a clip: the
// device's clip stays as the paint pass set it.
void FXLabel::fillOutside(FXPaintDevice* device, const FXRectangle& rectangle, bool lessText) {
  device->setForeColor(backColor.getColor());
  if (icon == nullptr && !lessText) {
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
    return;
  }
  FXRegion rest = FXRegion::fromRectangle(rectangle);
  if (icon != nullptr) rest -= FXRegion::fromRect(iconX, iconY, iconWidth, iconHeight);
  const int32_t shift = isEnabled() ? 0 : 1;
  if (lessText) rest -= FXRegion::fromRect(textX + shift, textY + shift, textWidth, textHeight);
  device->paintRegion(rest);
}

void FXLabel::drawEtchedLabel(FXPaintDevice* device, const FXRectangle& rectangle,
                              bool glyphsOnly) {
  device->setForeColor(hiliteColor.getColor());
  ++textX;
  ++textY;
  drawLabel(device, rectangle, glyphsOnly);
  --textX;
  --textY;
  device->setForeColor(shadowColor.getColor());
  drawLabel(device, rectangle, true);
}

void FXLabel::drawLabel(FXPaintDevice* device, const FXRectangle& rectangle, bool glyphsOnly) {
  if (wordLayout)
    drawLines(device, rectangle, glyphsOnly);
  else
    drawOneLine(device, glyphsOnly);
}

void FXLabel::drawOneLine(FXPaintDevice* device, bool glyphsOnly) {
  const int32_t baseline = textY + font->getFontAscent();
  const bool dotted = (labelState & LabelEllipsisShown) != 0;
  const int32_t dotsX = dotted ? textWidth - font->getTextWidth(ellipsisText, ellipsisLength) : -1;
  if (!glyphsOnly || !drawKeptText(device, baseline, dotsX)) {
    drawUnits(device, textX, baseline, label.array(), shownLength, glyphsOnly);
    if (dotted)
      drawUnits(device, textX + dotsX, baseline, ellipsisText, ellipsisLength, glyphsOnly);
  }
  if (labelState & LabelUnderlineAll)
    device->paintRect(textX, baseline + 1, textWidth, 1);
  else if (hotKeyOffset >= 0 && hotKeyOffset < shownLength)
    underlineUnit(device, font, label.array(), textX, baseline + 1, 0, hotKeyOffset);
}

// The shown text and its dots (at `dotsX` from the text, none when negative) in the device's
// font through the kept stencil; false when the font's glyphs cannot be kept that way.
bool FXLabel::drawKeptText(FXPaintDevice* device, int32_t baseline, int32_t dotsX) {
  const FXFont* shownFont = device->textFont();
  if (shownFont == nullptr) return false;
  if (!textMask) textMask = std::make_unique<FXTextMask>();
  return textMask->draw(device, shownFont->getGrFont(), textX, baseline, label.array(),
                        std::max(shownLength, 0), ellipsisText, ellipsisLength, dotsX);
}

void FXLabel::drawLines(FXPaintDevice* device, const FXRectangle& rectangle, bool glyphsOnly) {
  const uint32_t foreground = device->foreColor();
  const uint32_t background = device->backColor();
  const int32_t lineHeight = font->getFontHeight();
  const int32_t ascent = font->getFontAscent();
  const char16_t* units = label.array();
  int32_t top = textY;
  for (const FXWordLayout::Line& line : wordLayout->getLines()) {
    if (top >= rectangle.y + rectangle.h) break;
    const int32_t x = textX + line.x;
    const int32_t right = line.x + line.width;
    if (!glyphsOnly && (line.x != 0 || right < textWidth)) {
      device->setForeColor(background);
      if (line.x != 0) device->paintRect(textX, top, line.x, lineHeight);
      if (right < textWidth) device->paintRect(textX + right, top, textWidth - right, lineHeight);
      device->setForeColor(foreground);
    }
    drawUnits(device, x, top + ascent, units + line.start, line.end - line.start, glyphsOnly);
    if (labelState & LabelUnderlineAll)
      device->paintRect(x, top + ascent + 1, line.width, 1);
    else if (hotKeyOffset >= line.start && hotKeyOffset < line.end)
      underlineUnit(device, font, units, x, top + ascent + 1, line.start, hotKeyOffset);
    top += lineHeight;
  }
}
