// The command's look: the label, the accelerator text and the mark column.
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/menus/menu_command.h"

void FXMenuCommand::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  const bool pressLook = (options & MenuCommandPressLook) != 0;
  const uint32_t fill = pressLook ? backColor.getColor() : highlightFill();
  beginPaint(device, fill);
  FXRegion rest = FXRegion::fromRectangle(rectangle);
  const FXImage* mark = nullptr;
  if (isChecked())
    mark = marks().image(0);
  else if (isRadioChecked())
    mark = marks().image(1);
  if (mark != nullptr) {
    fxdrawmenumark(device, mark, markRow(), iconX, iconY);
    rest -= FXRegion::fromRect(iconX, iconY, mark->getWidth(), mark->getHeight() / MenuMarkStates);
  } else {
    paintCaptionIcon(device, rest);
  }
  fillRest(device, rest, fill);
  // The pressed look underlines the text, which keeps the entry's own colours.
  paintCaptionText(device, rectangle, isActive() && !pressLook);
  if (!accelText.empty()) {
    const int32_t baseline = accelY + font->getFontAscent();
    device->drawString(accelX, baseline, accelText.array(), uint32_t(accelText.length()));
  }
}
