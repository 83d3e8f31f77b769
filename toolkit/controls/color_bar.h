#pragma once
// The value (brightness) gradient of one hue and saturation, with a marker the user drags to pick
// the value. The target hears MsgChanged while the value moves and MsgCommand at the release
// after a drag, each with a pointer to the bar's hue, saturation and value. The parent owns the
// bar. GUI thread only.

#include <cstdint>

#include "toolkit/controls/hsv_frame.h"

// The gradient runs from the top (value 1) to the bottom (value 0); left to right otherwise.
inline constexpr uint32_t ColorBarVertical = 0x8000;

// What the notifications point to.
using FXColorBarValue = FXHsvValue;

class FXColorBar : public FXHsvFrame {
  FX_CLASS(FXColorBar)

 public:
  // Object loading.
  FXColorBar();
  FXColorBar(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options, int32_t x,
             int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
             int32_t padTop, int32_t padBottom);

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Hue in degrees 0..360, saturation and value 0..1; out-of-range values are clamped.
  void setHue(float hue);
  void setSat(float saturation);
  void setVal(float value);
  void setBarStyle(uint32_t style);
  uint32_t getBarStyle() const { return options & ColorBarVertical; }
  void setTipText(const FXUnicodeString& text) { tip = text; }
  void setHelpText(const FXUnicodeString& text) { help = text; }
  FXImage* getBarImage() const { return image; }

  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);

 private:
  bool isVertical() const { return (options & ColorBarVertical) != 0; }
  // The bar image's top-left corner in the window.
  int32_t barX() const { return border + padLeft + 2; }
  int32_t barY() const { return border + padTop + 2; }
  void fillImage() override { fillGradient(); }
  void fillGradient();
  void repaintBar();
  // The value at a point of the window; `current` when the bar is too small to pick from.
  float valueAt(int32_t x, int32_t y, float current) const;
  // Takes a value picked with the pointer: stores it, repaints, tells the target.
  void pickValue(float value);
};
