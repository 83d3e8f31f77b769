#pragma once
// A packer whose ground, in the skinned look, runs left to right from its gradient colour to its
// back colour: the banner of the operation dialog and of the wizards. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"

// Constructor option: the frame's children are windowless.
inline constexpr uint32_t GradientFrameWindowless = 0x100000;

class FXVGradientFrame : public FXPacker {
  FX_CLASS(FXVGradientFrame)

 public:
  static constexpr uint32_t DefaultGradientColour = 0xffff7878;

  FXVGradientFrame(FXComposite* parent, uint32_t options, int32_t x = 0, int32_t y = 0,
                   int32_t width = 0, int32_t height = 0, int32_t padLeft = 0,
                   int32_t padRight = 0, int32_t padTop = 0, int32_t padBottom = 0,
                   int32_t hSpacing = 0, int32_t vSpacing = 0);
  ~FXVGradientFrame() override;

  void create() override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Stores the colour and repaints.
  void setGradientColor(uint32_t colour);
  uint32_t getGradientColor() const { return gradientColor.getColor(); }

 private:
  FXColorValue gradientColor{DefaultGradientColour, FXColorValue::OwnedCell};
};
