#include "toolkit/controls/radio_button.h"

#include <cstddef>

#include "toolkit/app/app.h"
#include "toolkit/controls/press_keys.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr auto radioButtonMap =
    fxindicatormap<1>({fxmapentry<&FXRadioButton::onUncheckRadio>(MsgUncheckRadio, 0)});

// A rectangle of the circle, relative to the indicator's corner.
struct CircleRect {
  int16_t x, y, w, h;
};

// The circle as rectangle lists.
constexpr CircleRect Inside[] = {
    {4, 2, 4, 1}, {3, 3, 6, 1}, {2, 4, 8, 4}, {3, 8, 6, 1}, {4, 9, 4, 1}};
constexpr CircleRect OuterUpperLeft[] = {{4, 0, 4, 1}, {2, 1, 2, 1}, {8, 1, 2, 1},
                                         {1, 2, 1, 2}, {0, 4, 1, 4}, {1, 8, 1, 2}};
constexpr CircleRect InnerUpperLeft[] = {{4, 1, 4, 1}, {2, 2, 2, 1}, {8, 2, 2, 1},
                                         {2, 3, 1, 1}, {1, 4, 1, 4}, {2, 8, 1, 2}};
constexpr CircleRect OuterLowerRight[] = {{10, 2, 1, 2}, {11, 4, 1, 4}, {10, 8, 1, 2},
                                          {8, 10, 2, 1}, {2, 10, 2, 1}, {4, 11, 4, 1}};
constexpr CircleRect InnerLowerRight[] = {{9, 3, 1, 1}, {10, 4, 1, 4}, {9, 8, 1, 1},
                                          {8, 9, 2, 1}, {3, 9, 1, 1},  {4, 10, 4, 1}};
constexpr CircleRect Dot[] = {{5, 4, 2, 1}, {4, 5, 4, 2}, {5, 7, 2, 1}};

// One list moved to the indicator's corner, filled in the current colour.
template <size_t count>
void fillAt(FXPaintDevice* device, const CircleRect (&list)[count], int32_t x, int32_t y) {
  FXRectangle moved[count];
  for (size_t i = 0; i < count; ++i)
    moved[i] = {int16_t(list[i].x + x), int16_t(list[i].y + y), list[i].w, list[i].h};
  device->paintRects(moved, uint32_t(count));
}

}  // namespace

FX_REGISTER_CLASS_WITH(FXRadioButton, &FXLabel::classSlot, fxfactory<FXRadioButton>,
                       radioButtonMap.data(), int32_t(radioButtonMap.size()));

FXRadioButton::FXRadioButton() : FXIndicatorLabel(Kind::Radio) {}

FXRadioButton::FXRadioButton(FXComposite* parent, const FXUnicodeString& text, FXObject* target,
                             uint32_t selector, uint32_t options, int32_t x, int32_t y,
                             int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                             int32_t padTop, int32_t padBottom)
    : FXIndicatorLabel(Kind::Radio, parent, text, target, selector, options, x, y, width, height,
                       padLeft, padRight, padTop, padBottom) {}

FXRadioButton::~FXRadioButton() = default;

bool FXRadioButton::pressesOnKey(uint32_t code) const {
  return fxisspacekey(code) || code == KeyReturn;
}

void FXRadioButton::announceChange() {
  if (FXWindow* group = getParent()) group->handle(this, fxsel(MsgRadioChecked, 0), nullptr);
  sendValue();
}

void FXRadioButton::repaintAfterInput() {
  FXTheme* theme = getApp()->getTheme();
  if (theme != nullptr && theme->repaintOnFocus(nullptr)) update();
}

int32_t FXRadioButton::onUncheckRadio(FXObject*, uint32_t, void*) {
  if (check == CheckOff) return 0;
  storeCheck(CheckOff);
  return sendValue() != 0 ? 1 : 0;
}

void FXRadioButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if ((flags & FlagWindowless) == 0) {
    device->setForeColor(backColor.getColor());
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  }
  paintCircle(device, iconX, iconY);
  paintCaption(device, rectangle);
  drawBorderByStyle(device, 0, 0, width, height);
}

void FXRadioButton::paintCircle(FXPaintDevice* device, int32_t x, int32_t y) {
  device->setForeColor(isEnabled() ? indicatorColor.getColor() : baseColor.getColor());
  fillAt(device, Inside, x, y);
  device->setForeColor(shadowColor.getColor());
  fillAt(device, OuterUpperLeft, x, y);
  device->setForeColor(borderColor.getColor());
  fillAt(device, InnerUpperLeft, x, y);
  device->setForeColor(hiliteColor.getColor());
  fillAt(device, OuterLowerRight, x, y);
  device->setForeColor(baseColor.getColor());
  fillAt(device, InnerLowerRight, x, y);
  if (check == CheckOff) return;
  device->setForeColor(isEnabled() ? textColor.getColor() : shadowColor.getColor());
  fillAt(device, Dot, x, y);
}
