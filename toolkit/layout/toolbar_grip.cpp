#include "toolkit/layout/toolbar_grip.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/windows/composite.h"

static const FXMapEntry toolbarGripMap[] = {
    fxmapentry<&FXToolbarGrip::onEnter>(MsgEnter, 0),
    fxmapentry<&FXToolbarGrip::onLeave>(MsgLeave, 0),
    fxmapentry<&FXToolbarGrip::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXToolbarGrip::onMotion>(MsgMotion, 0),
    fxmapentry<&FXToolbarGrip::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
};
FX_REGISTER_CLASS(FXToolbarGrip, FXWindow, toolbarGripMap);

namespace {

constexpr uint32_t OpaqueBlue = 0xFFFF0000u;
constexpr int32_t BaseColour = 0;
constexpr int32_t HiliteColour = 2;
constexpr int32_t ShadowColour = 3;
constexpr int32_t SingleThickness = 3;
constexpr int32_t DoubleThickness = 7;
// The second bar of a double grip lies this far across from the first.
constexpr int32_t SecondBarOffset = 4;

}  // namespace

FXToolbarGrip::FXToolbarGrip() = default;

FXToolbarGrip::FXToolbarGrip(FXComposite* parent, FXObject* target, uint32_t message,
                             uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height)
    : FXWindow(parent, options, x, y, width, height), activeColor(OpaqueBlue) {
  const bool separator = (options & ToolbarGripSeparator) != 0;
  flags |= FlagShown;
  if (separator)
    flags &= ~uint32_t(FlagEnabled);
  else
    flags |= FlagEnabled;
  setTarget(target);
  setSelector(message);
  FXApp* application = getApp();
  backColor = application->getColor(BaseColour);
  hiliteColor = application->getColor(separator ? ShadowColour : HiliteColour);
  shadowColor = application->getColor(separator ? HiliteColour : ShadowColour);
}

FXToolbarGrip::~FXToolbarGrip() = default;

int32_t FXToolbarGrip::getDefaultWidth() {
  return isDoubleBar() ? DoubleThickness : SingleThickness;
}

int32_t FXToolbarGrip::getDefaultHeight(int32_t) { return getDefaultWidth(); }

void FXToolbarGrip::setDoubleBar(bool on) {
  const uint32_t changed = on ? (options | ToolbarGripDouble) : (options & ~ToolbarGripDouble);
  if (changed == options) return;
  options = changed;
  requestLayout();
}

void FXToolbarGrip::changeColour(FXColorValue& value, uint32_t colour) {
  if (value.getColor() == colour) return;
  value = FXColorValue(colour);
  update();
}

void FXToolbarGrip::setActiveColor(uint32_t colour) { changeColour(activeColor, colour); }
void FXToolbarGrip::setHiliteColor(uint32_t colour) { changeColour(hiliteColor, colour); }
void FXToolbarGrip::setShadowColor(uint32_t colour) { changeColour(shadowColor, colour); }

void FXToolbarGrip::paintBar(FXPaintDevice* device, bool horizontal, int32_t offset) {
  // Drawn as the horizontal bar, with x and y exchanged for a vertical one.
  const int32_t length = horizontal ? width : height;
  auto rect = [&](int32_t along, int32_t across, int32_t alongSize, int32_t acrossSize) {
    if (horizontal)
      device->paintRect(along, across + offset, alongSize, acrossSize);
    else
      device->paintRect(across + offset, along, acrossSize, alongSize);
  };
  device->setForeColor(hiliteColor.getColor());
  rect(0, 0, 1, 2);
  rect(0, 0, length - 1, 1);
  device->setForeColor(shadowColor.getColor());
  rect(length - 1, 0, 1, 3);
  rect(0, 2, length - 1, 1);
  if (!(flags & FlagActive)) return;
  device->setForeColor(activeColor.getColor());
  rect(1, 1, length - 2, 1);
}

void FXToolbarGrip::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  device->setForeColor(backColor.getColor());
  device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
  const bool horizontal = width > height;
  paintBar(device, horizontal, 0);
  if (isDoubleBar()) paintBar(device, horizontal, SecondBarOffset);
}

int32_t FXToolbarGrip::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onEnter(sender, selector, data);
  if (isEnabled() && !(flags & (FlagArmed | FlagDragging))) {
    flags |= FlagActive;
    update();
  }
  return 1;
}

int32_t FXToolbarGrip::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onLeave(sender, selector, data);
  if (isEnabled() && !(flags & (FlagArmed | FlagDragging))) {
    flags &= ~uint32_t(FlagActive);
    update();
  }
  return 1;
}

int32_t FXToolbarGrip::onLeftButtonPress(FXObject*, uint32_t, void*) {
  if (!isEnabled()) return 0;
  grab();
  flags &= ~uint32_t(FlagUpdate);
  flags |= FlagArmed;
  return 1;
}

int32_t FXToolbarGrip::onMotion(FXObject*, uint32_t, void* data) {
  if (flags & FlagDragging) {
    handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  const auto* event = static_cast<const FXEvent*>(data);
  if ((flags & FlagArmed) && event != nullptr && event->moved) {
    if (handle(this, fxsel(MsgBeginDrag, 0), data)) flags |= FlagDragging;
    flags &= ~uint32_t(FlagArmed);
    return 1;
  }
  return 0;
}

int32_t FXToolbarGrip::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  if (flags & FlagDragging) handle(this, fxsel(MsgEndDrag, 0), data);
  ungrab();
  flags &= ~uint32_t(FlagArmed | FlagDragging);
  flags |= FlagUpdate;
  return 1;
}
