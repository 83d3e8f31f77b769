#pragma once
// The check box: a label whose icon place holds a 13 x 13 box with three states (unchecked,
// checked, unknown). A click, space or the hot key toggles it and sends the target a command with
// the new value; an unknown box toggles to unchecked. Owned by its parent composite. GUI thread
// only.

#include <cstdint>

#include "toolkit/controls/indicator_label.h"

class FXCheckButton : public FXIndicatorLabel {
  FX_CLASS(FXCheckButton)

 public:
  // Object loading.
  FXCheckButton();
  FXCheckButton(FXComposite* parent, const FXUnicodeString& text, FXObject* target,
                uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
                int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                int32_t padBottom);
  ~FXCheckButton() override;

  // The plain look: bevelled box, six-segment mark, caption.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Stores the value and repaints when it differs; the target is not told.
  void changeCheck(uint8_t value) { storeCheck(value); }
  void changeBoxColor(uint32_t colour) { storeIndicatorColor(colour); }
  uint32_t getBoxColor() const { return indicatorColor.getColor(); }
  // IndicatorAutoGray and IndicatorAutoHide.
  void setCheckStyle(uint32_t style) { setIndicatorStyle(style); }
  uint32_t getCheckStyle() const { return options & IndicatorStyleMask; }

 protected:
  uint8_t pressedValue() const override;
  bool pressesOnKey(uint32_t code) const override;
  void announceChange() override;

 private:
  void paintBox(FXPaintDevice* device, int32_t x, int32_t y);
};
