#pragma once
// A push button that picks a point of the screen: the first press grabs the pointer, every motion
// then tells the target MsgChanged with the pointer's screen position, and the second press ends
// the pick with MsgCommand and the point pressed (both as FXPickedPoint). Releases do nothing.
// The parent owns the picker. GUI thread only.

#include <cstdint>

#include "toolkit/controls/button.h"

// What the picker's notifications point to: a point on the screen.
struct FXPickedPoint {
  int16_t x = 0;
  int16_t y = 0;
};

class FXPicker : public FXButton {
  FX_CLASS(FXPicker)

 public:
  // The standard cursor shown while the picker holds the pointer.
  static constexpr uint32_t PickCursor = 16;

  // Object loading.
  FXPicker();
  FXPicker(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, FXObject* target,
           uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
           int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);

 private:
  void repaintToolbarLook();
};
