// The frame's classic layout of caption buttons and content, which buttons show, and its classic
// look: bevelled edges, the title bar and the title cut to fit with "...".

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_window_button.h"

namespace {

// Space between caption buttons, and between the last one and the frame's inside edge.
constexpr int32_t ButtonGap = 3;
constexpr int32_t ButtonInset = 2;
// Where the title starts after the bar's edge, and the room the bar keeps for itself.
constexpr int32_t TitleIndent = 6;
constexpr int32_t TitleRoomReserve = 18;
constexpr char16_t titleDots[] = u"...";
constexpr int32_t titleDotsLength = 3;

void placeShown(FXWindow* window, int32_t x, int32_t y, int32_t w, int32_t h) {
  window->position(x, y, w, h);
  window->raise();
  window->show();
}

}  // namespace

void FXMDIChild::layout() {
  if (!getApp()->getTheme()->layoutMDIChild(this)) {
    if (options & MdiMaximizedFrame)
      layoutMaximizedFrame(layoutTitleHeight());
    else
      layoutClassic();
  }
  updateButtons();
  flags &= ~FlagNeedsLayout;
}

void FXMDIChild::layoutClassic() {
  const int32_t b = borderWidth;
  const int32_t t = layoutTitleHeight();
  const int32_t ww = windowButton->getDefaultWidth();
  const int32_t wh = windowButton->getDefaultHeight(0);
  const int32_t cw = closeButton->getDefaultWidth();
  const int32_t ch = closeButton->getDefaultHeight(0);
  windowButton->position(b + 2, b + (t - wh) / 2, ww, wh);
  FXWindow* content = getContentWindow();
  if (options & MdiMaximized) {
    if (content != nullptr) placeShown(content, 0, 0, width, height);
    return;
  }
  int32_t x = width - b - cw - ButtonInset;
  const int32_t y = b + (t - ch) / 2;
  // Right to left, each button only when its decoration is on.
  auto next = [&](FXWindow* button, bool wanted) {
    if (!wanted) return;
    button->position(x, y, cw, ch);
    x -= cw + ButtonGap;
  };
  if (isMinimized()) {
    next(closeButton, options & MdiCloseButton);
    next(maximizeButton, options & MdiMaximizeButton);
    next(restoreButton, options & (MdiMinimizeButton | MdiMaximizeButton));
    if (content != nullptr) {
      content->position(0, b + t, 0, 0);
      content->hide();
    }
    return;
  }
  next(closeButton, options & MdiCloseButton);
  next(maximizeButton, options & MdiMaximizeButton);
  next(minimizeButton, options & MdiMinimizeButton);
  if (content != nullptr) placeShown(content, b, b + t, width - 2 * b, height - t - 2 * b);
}

void FXMDIChild::layoutMaximizedFrame(int32_t t) {
  const int32_t b = borderWidth;
  const int32_t ww = windowButton->getDefaultWidth();
  const int32_t wh = windowButton->getDefaultHeight(0);
  const int32_t cw = closeButton->getDefaultWidth();
  const int32_t ch = closeButton->getDefaultHeight(0);
  if (options & MdiMenuButton) windowButton->position(b / 2, (t - wh) / 2, ww, wh);
  int32_t x = width - cw - ButtonInset;
  const int32_t y = (t - ch) / 2;
  auto next = [&](FXWindow* button, bool wanted) {
    if (!wanted) return;
    button->position(x, y, cw, ch);
    x -= cw + ButtonGap;
  };
  next(closeButton, options & MdiCloseButton);
  next(restoreButton, options & (MdiMinimizeButton | MdiMaximizeButton));
  next(minimizeButton, options & MdiMinimizeButton);
  if (FXWindow* content = getContentWindow()) placeShown(content, 0, t, width, height - t);
}

void FXMDIChild::updateButtons() {
  const bool titled = !(options & MdiMaximized) && (options & MdiTitle);
  const bool maximizedFrame = isMaximizedFrame();
  const bool canRestore = (options & (MdiMinimizeButton | MdiMaximizeButton)) != 0;
  auto showIf = [](FXWindow* button, bool shown) {
    if (shown)
      button->show();
    else
      button->hide();
  };
  showIf(maximizeButton, titled && (options & MdiMaximizeButton) && !maximizedFrame);
  showIf(minimizeButton, titled && (options & MdiMinimizeButton) && !isMinimized());
  showIf(closeButton, titled && (options & MdiCloseButton));
  showIf(windowButton, titled && (options & MdiMenuButton));
  showIf(restoreButton, titled && canRestore && (isMinimized() || maximizedFrame));
}

void FXMDIChild::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (getApp()->getTheme()->paintMDIChild(device, this)) return;
  paint(device, rectangle);
}

void FXMDIChild::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(baseColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  if (options & MdiMaximized) return;
  paintEdges(device);
  if (options & MdiTitle) paintTitle(device);
}

void FXMDIChild::paintEdges(FXPaintDevice* device) {
  const int32_t w = width;
  const int32_t h = height;
  device->setForeColor(baseColor.getColor());
  device->strokeLine(0, 0, w - 2, 0);
  device->strokeLine(0, 0, 0, h - 2);
  device->setForeColor(hiliteColor.getColor());
  device->strokeLine(1, 1, w - 3, 1);
  device->strokeLine(1, 1, 1, h - 3);
  device->setForeColor(shadowColor.getColor());
  device->strokeLine(1, h - 2, w - 2, h - 2);
  device->strokeLine(w - 2, h - 2, w - 2, 1);
  device->setForeColor(borderColor.getColor());
  device->strokeLine(0, h - 1, w - 1, h - 1);
  device->strokeLine(w - 1, 0, w - 1, h - 1);
}

void FXMDIChild::paintTitle(FXPaintDevice* device) {
  const int32_t b = isMaximizedFrame() ? 0 : borderWidth;
  const int32_t t = classicTitleHeight();
  // The text's background matches the bar, so an active frame without the focus shows no box.
  const uint32_t bar =
      (isActive() && hasFocus()) ? titleBackColor.getColor() : shadowColor.getColor();
  device->setForeColor(bar);
  device->paintRect(b, b, width - 2 * b, t);
  if (title.empty()) return;
  int32_t x = b + TitleIndent;
  const int32_t y = font->getFontAscent() + b + (t - font->getFontHeight()) / 2;
  int32_t room = width - 5 * b - TitleRoomReserve;
  if (options & MdiMenuButton) {
    x += windowButton->getWidth();
    room -= windowButton->getWidth();
  }
  const char16_t* units = title.array();
  bool withEllipsis = false;
  const int32_t shown = titleUnitsShown(room, withEllipsis);
  device->setForeColor(titleColor.getColor());
  device->setBackColor(bar);
  device->setTextFont(font);
  device->drawStringOpaque(x, y, units, uint32_t(shown));
  if (withEllipsis)
    device->drawStringOpaque(x + font->getTextWidth(units, shown), y, titleDots, titleDotsLength);
}

int32_t FXMDIChild::titleUnitsShown(int32_t room, bool& withEllipsis) const {
  const char16_t* units = title.array();
  int32_t shown = title.length();
  withEllipsis = false;
  if (shown == 0 || font->getTextWidth(units, shown) <= room) return shown;
  const int32_t dots = font->getTextWidth(titleDots, titleDotsLength);
  while (shown > 0 && font->getTextWidth(units, shown) > room - dots) --shown;
  withEllipsis = shown > 0;
  return std::max(shown, 1);
}
