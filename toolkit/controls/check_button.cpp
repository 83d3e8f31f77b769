#include "toolkit/controls/check_button.h"

#include "toolkit/controls/press_keys.h"
#include "toolkit/draw/dc.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr auto checkButtonMap = fxindicatormap<0>({});

// The mark: three strokes down to the corner, three up to the right, relative to the box.
constexpr FXSegment MarkSegments[] = {
    {3, 5, 5, 7}, {3, 6, 5, 8}, {3, 7, 5, 9}, {5, 7, 9, 3}, {5, 8, 9, 4}, {5, 9, 9, 5},
};

}  // namespace

FX_REGISTER_CLASS_WITH(FXCheckButton, &FXLabel::classSlot, fxfactory<FXCheckButton>,
                       checkButtonMap.data(), int32_t(checkButtonMap.size()));

FXCheckButton::FXCheckButton() : FXIndicatorLabel(Kind::Check) {}

FXCheckButton::FXCheckButton(FXComposite* parent, const FXUnicodeString& text, FXObject* target,
                             uint32_t selector, uint32_t options, int32_t x, int32_t y,
                             int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                             int32_t padTop, int32_t padBottom)
    : FXIndicatorLabel(Kind::Check, parent, text, target, selector, options, x, y, width, height,
                       padLeft, padRight, padTop, padBottom) {}

FXCheckButton::~FXCheckButton() = default;

uint8_t FXCheckButton::pressedValue() const {
  return checkAtPress == CheckOff ? CheckOn : CheckOff;
}

bool FXCheckButton::pressesOnKey(uint32_t code) const { return fxisspacekey(code); }

void FXCheckButton::announceChange() { sendValue(); }

void FXCheckButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  paintBox(device, iconX, iconY);
  if (label.empty()) {
    if (isEnabled() && hasFocus()) {
      const int32_t box = getIconHeight();
      device->setBackColor(backColor.getColor());
      device->drawFocusRect(iconX - 2, iconY - 2, box + 4, box + 4);
    }
  } else {
    paintCaption(device, rectangle);
  }
  drawBorderByStyle(device, 0, 0, width, height);
}

void FXCheckButton::paintBox(FXPaintDevice* device, int32_t x, int32_t y) {
  device->setForeColor(shadowColor.getColor());
  device->paintRect(x, y, 12, 1);
  device->paintRect(x, y, 1, 12);
  device->setForeColor(borderColor.getColor());
  device->paintRect(x + 1, y + 1, 10, 1);
  device->paintRect(x + 1, y + 1, 1, 10);
  device->setForeColor(hiliteColor.getColor());
  device->paintRect(x, y + 12, 13, 1);
  device->paintRect(x + 12, y, 1, 13);
  device->setForeColor(baseColor.getColor());
  device->paintRect(x + 1, y + 11, 11, 1);
  device->paintRect(x + 11, y + 1, 1, 11);
  const bool live = isEnabled() && check != CheckUnknown;
  device->setForeColor(live ? indicatorColor.getColor() : baseColor.getColor());
  device->paintRect(x + 2, y + 2, 9, 9);
  if (check == CheckOff) return;
  FXSegment mark[6];
  for (int i = 0; i < 6; ++i) {
    mark[i] = {int16_t(MarkSegments[i].x1 + x), int16_t(MarkSegments[i].y1 + y),
               int16_t(MarkSegments[i].x2 + x), int16_t(MarkSegments[i].y2 + y)};
  }
  device->setForeColor(live ? textColor.getColor() : shadowColor.getColor());
  device->strokeSegments(mark, 6);
}
