#pragma once
// A round hue and saturation dial: the angle of a point on the disc is its hue, the distance from
// the centre its saturation, painted at one value (brightness). A marker spot sits at the current
// hue and saturation; dragging with the left button moves it. The target hears MsgChanged while
// the spot moves and MsgCommand at the release, each with a pointer to the wheel's hue,
// saturation and value (FXColorWheelValue). The parent owns the wheel. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/controls/hsv_frame.h"

// What the notifications point to; the three lie next to each other in this order.
using FXColorWheelValue = FXHsvValue;

class FXColorWheel : public FXHsvFrame {
  FX_CLASS(FXColorWheel)

 public:
  // The dial's size before the first layout.
  static constexpr int32_t InitialDial = 60;

  // Object loading.
  FXColorWheel();
  FXColorWheel(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
               int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
               int32_t padRight, int32_t padTop, int32_t padBottom);

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Hue in degrees 0..360, saturation and value 0..1; out-of-range values are clamped.
  void changeHue(float hue);
  void changeSat(float saturation);
  void changeVal(float value);
  void changeTipText(const FXUnicodeString& text) { tip = text; }
  void changeHelpText(const FXUnicodeString& text) { help = text; }
  FXImage* getDialImage() const { return image; }
  // The spot in the dial image and the dial image's place in the window.
  int32_t getSpotX() const { return spotX; }
  int32_t getSpotY() const { return spotY; }
  int32_t getDialX() const { return dialX; }
  int32_t getDialY() const { return dialY; }

  // Fills the dial image's buffer with the disc at the current value (not rendered).
  void fillDial();
  // Hue and saturation of a point of the dial image; true when the point is on the disc (points
  // outside get saturation 1, in the point's direction).
  bool spotToHs(float& hue, float& saturation, int32_t x, int32_t y) const;
  // The spot for a hue and saturation.
  void hsToSpot(int32_t& x, int32_t& y, float hue, float saturation) const;

  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);

 private:
  void fillImage() override { fillDial(); }
  // Moves the spot to a window point, repainting the old and the new spot area.
  void moveSpot(int32_t x, int32_t y);
  void repaintSpotArea();
  void placeSpot();
  // Per pixel of the dial, the red, green and blue of its hue and saturation at value 1 (negative
  // outside the disc), in three planes: a colour at any value is these times the value, as the
  // conversion gives it.
  void computeFactors();

  std::vector<float> factors;
  int32_t factorsSize = 0;

  int32_t spotX = InitialDial / 2;
  int32_t spotY = InitialDial / 2;
  int32_t dialX = 0;
  int32_t dialY = 0;
};
