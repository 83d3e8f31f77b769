#include "toolkit/controls/picker.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"

namespace {

constexpr FXMapEntry pickerMap[] = {
    fxmapentry<&FXPicker::onEnter>(MsgEnter, 0),
    fxmapentry<&FXPicker::onLeave>(MsgLeave, 0),
    fxmapentry<&FXPicker::onMotion>(MsgMotion, 0),
    fxmapentry<&FXPicker::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXPicker::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
};

FXPickedPoint screenPoint(const void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  return FXPickedPoint{event->rootX, event->rootY};
}

}  // namespace

FX_REGISTER_CLASS(FXPicker, FXButton, pickerMap);

FXPicker::FXPicker() = default;

FXPicker::FXPicker(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, FXObject* target,
                   uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                   int32_t padBottom)
    : FXButton(parent, text, icon, target, selector, options, x, y, width, height, padLeft,
               padRight, padTop, padBottom) {
  setDragCursor(getApp()->getCursor(PickCursor));
}

void FXPicker::repaintToolbarLook() {
  if (isEnabled() && (options & ButtonToolbar)) update();
}

int32_t FXPicker::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXButton::onEnter(sender, selector, data);
  repaintToolbarLook();
  return 1;
}

int32_t FXPicker::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXButton::onLeave(sender, selector, data);
  repaintToolbarLook();
  return 1;
}

int32_t FXPicker::onMotion(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (state != StateDown) return 0;
  FXPickedPoint point = screenPoint(data);
  notifyTarget(MsgChanged, &point);
  return 1;
}

int32_t FXPicker::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  handle(this, fxsel(MsgFocusSelf, 0), data);
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  if (state == StateDown) {
    ungrab();
    flags |= FlagUpdate;
    changeState(StateUp);
    FXPickedPoint point = screenPoint(data);
    notifyTarget(MsgCommand, &point);
  } else {
    grab();
    changeState(StateDown);
    flags &= ~uint32_t(FlagUpdate);
  }
  return 1;
}

int32_t FXPicker::onLeftButtonRelease(FXObject*, uint32_t, void*) { return 0; }
