#pragma once
// The round choice button: a label whose icon place holds a 12 x 12 circle. A click, space, Enter
// or the hot key checks it; a change first tells the parent, so that a group box unchecks the
// other radio buttons in it, then sends the target a command with the new value. Owned by its
// parent composite. GUI thread only.

#include <cstdint>

#include "toolkit/controls/indicator_label.h"

class FXRadioButton : public FXIndicatorLabel {
  FX_CLASS(FXRadioButton)

 public:
  // Object loading.
  FXRadioButton();
  FXRadioButton(FXComposite* parent, const FXUnicodeString& text, FXObject* target,
                uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
                int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                int32_t padBottom);
  ~FXRadioButton() override;

  // The plain look: circle of rectangle lists, dot, caption.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Stores the value and repaints when it differs; nobody is told.
  void setCheck(uint8_t value) { storeCheck(value); }
  void changeRadioColor(uint32_t colour) { storeIndicatorColor(colour); }
  uint32_t getRadioColor() const { return indicatorColor.getColor(); }
  // IndicatorAutoGray and IndicatorAutoHide.
  void setRadioStyle(uint32_t style) { setIndicatorStyle(style); }
  uint32_t getRadioStyle() const { return options & IndicatorStyleMask; }

  // A sibling in the group was checked: a checked button unchecks and tells its target.
  int32_t onUncheckRadio(FXObject* sender, uint32_t selector, void* data);

 protected:
  uint8_t pressedValue() const override { return CheckOn; }
  bool pressesOnKey(uint32_t code) const override;
  void announceChange() override;
  // Clicks and keys repaint the whole button when the theme tracks hover.
  void repaintAfterInput() override;

 private:
  void paintCircle(FXPaintDevice* device, int32_t x, int32_t y);
};
