// The menu button's look: flat, raised or sunken background, the icon or the triangle pointing
// where the pane opens, and the text.
#include "toolkit/menus/menu_button.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/dc.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"

void FXMenuButton::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if ((options & MenuButtonThemed) && getApp()->getTheme()->paintMenuButton(device, this)) return;
  paint(device, rectangle);
}

void FXMenuButton::drawRaised(FXPaintDevice* device) {
  device->setForeColor(backColor.getColor());
  device->paintRect(border, border, width - 2 * border, height - 2 * border);
  if (options & FrameDouble)
    drawThickRaisedBorder(device, 0, 0, width, height);
  else
    drawRaisedBorder(device, 0, 0, width, height);
}

void FXMenuButton::drawSunken(FXPaintDevice* device) {
  device->setForeColor(hiliteColor.getColor());
  device->paintRect(border, border, width - 2 * border, height - 2 * border);
  if (options & FrameDouble)
    drawThickSunkenBorder(device, 0, 0, width, height);
  else
    drawSunkenBorder(device, 0, 0, width, height);
}

void FXMenuButton::paintBackground(FXPaintDevice* device) {
  const bool posted = isEnabled() && state != 0;
  if (options & (FrameInset | FrameOutset)) {
    const bool raised = (options & MenuButtonToolbar) ? isEnabled() && underCursor() && !state
                                                      : !posted;
    if (posted) {
      drawSunken(device);
    } else if (raised) {
      drawRaised(device);
    } else {
      device->setForeColor(backColor.getColor());
      device->paintRect(0, 0, width, height);
    }
    return;
  }
  device->setForeColor(posted ? hiliteColor.getColor() : backColor.getColor());
  device->paintRect(0, 0, width, height);
}

// The label places the content box as an icon beside no text; its own cached places are kept.
void FXMenuButton::placeContent(int32_t& x, int32_t& y) {
  const int16_t saved[] = {textX, textY, textWidth, textHeight, iconX, iconY, iconWidth, iconHeight};
  textWidth = textHeight = 0;
  iconWidth = int16_t(contentWidth());
  iconHeight = int16_t(contentHeight());
  getContentWidthLayout(width);
  getContentHeightLayout(height);
  x = iconX;
  y = iconY;
  textX = saved[0];
  textY = saved[1];
  textWidth = saved[2];
  textHeight = saved[3];
  iconX = saved[4];
  iconY = saved[5];
  iconWidth = saved[6];
  iconHeight = saved[7];
}

void FXMenuButton::paintArrow(FXPaintDevice* device, int32_t x, int32_t y) {
  FXPoint points[3];
  auto at = [](int32_t px, int32_t py) { return FXPoint{int16_t(px), int16_t(py)}; };
  switch (popupDirection()) {
    case MenuButtonRight:
      points[0] = at(x, y), points[1] = at(x, y + 10), points[2] = at(x + 5, y + 5);
      break;
    case MenuButtonLeft:
      points[0] = at(x + 5, y), points[1] = at(x + 5, y + 10), points[2] = at(x, y + 5);
      break;
    case MenuButtonUp:
      points[0] = at(x + 5, y - 1), points[1] = at(x, y + 5), points[2] = at(x + 11, y + 5);
      break;
    default:
      points[0] = at(x + 1, y), points[1] = at(x + 5, y + 5), points[2] = at(x + 10, y);
      break;
  }
  device->setForeColor(isEnabled() ? textColor.getColor() : shadowColor.getColor());
  device->paintPolygon(points, 3);
}

void FXMenuButton::paintText(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setTextFont(font);
  if (!isEnabled()) {
    device->setForeColor(shadowColor.getColor());
    drawLabel(device, rectangle, true);
    return;
  }
  device->setForeColor(textColor.getColor());
  drawLabel(device, rectangle, true);
  if (flags & FlagFocused)
    drawFocusBorder(device, border + 2, border + 2, width - 2 * border - 4,
                    height - 2 * border - 4);
}

void FXMenuButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (flags & FlagRecalc) layoutContents(width);
  paintBackground(device);
  int32_t x = 0;
  int32_t y = 0;
  placeContent(x, y);
  // Posted, the content sits one pixel right and down, as if pushed in.
  const int16_t shift = state != 0 ? 1 : 0;
  if (icon != nullptr) {
    const int16_t keptX = iconX;
    const int16_t keptY = iconY;
    iconX = int16_t(x + shift);
    iconY = int16_t(y + shift);
    drawIconAtPlace(device, isEnabled() ? IconLook::Plain : IconLook::Sunken);
    iconX = keptX;
    iconY = keptY;
  } else if (!(options & MenuButtonNoArrow)) {
    paintArrow(device, x + shift, y + shift);
  }
  if (label.empty()) return;
  textX = int16_t(textX + shift);
  textY = int16_t(textY + shift);
  paintText(device, rectangle);
  textX = int16_t(textX - shift);
  textY = int16_t(textY - shift);
}
