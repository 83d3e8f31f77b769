#pragma once
// The common part of the controls that pick a colour by hue, saturation and value (the colour
// bar and the colour wheel): the picture they draw into, the colour they hold, their tip and help
// texts, how they are saved, and the end of a drag. The parent owns the control. GUI thread only.

#include <cstdint>

#include "toolkit/layout/frame.h"
#include "toolkit/text/unicode_string.h"

class FXImage;

// What the notifications point to; the three lie next to each other in this order.
struct FXHsvValue {
  float hue = 0.0f;
  float saturation = 0.0f;
  float value = 1.0f;
};

class FXHsvFrame : public FXFrame {
  FX_CLASS(FXHsvFrame)

 public:
  ~FXHsvFrame() override;
  FXHsvFrame(const FXHsvFrame&) = delete;
  FXHsvFrame& operator=(const FXHsvFrame&) = delete;

  void create() override;
  void detach() override;
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  float getHue() const { return hsv.hue; }
  float getSat() const { return hsv.saturation; }
  float getVal() const { return hsv.value; }
  const FXUnicodeString& getTipText() const { return tip; }
  const FXUnicodeString& getHelpText() const { return help; }

  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);

 protected:
  static constexpr float MaxHue = 360.0f;

  // Object loading.
  FXHsvFrame();
  // The picture starts square, `imageSize` on a side.
  FXHsvFrame(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options, int32_t x,
             int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
             int32_t padTop, int32_t padBottom, int32_t imageSize);

  // Fills the picture's buffer from the current colour (not rendered).
  virtual void fillImage() = 0;
  // Clamps `wanted` to 0..high and stores it in `field`; true when that changed the field.
  static bool storeClamped(float& field, float wanted, float high);
  // Ends a drag: lets the grab go and, unless the target took the release itself, sends
  // MsgCommand when the drag changed the colour.
  void finishDrag(void* data);

  FXImage* image = nullptr;
  FXHsvValue hsv;
  FXUnicodeString tip;
  FXUnicodeString help;
};
