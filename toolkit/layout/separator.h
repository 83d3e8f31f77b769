#pragma once
// Frames that draw one dividing line (or an etched or embossed pair) through their middle, across
// (horizontal) or down (vertical). Owned by their parent composite. GUI thread only.

#include <cstdint>

#include "toolkit/layout/frame.h"

// Separator looks, in the separator's option word; tested in this order.
inline constexpr uint32_t SeparatorNone = 0;
inline constexpr uint32_t SeparatorEtched = 0x8000;
inline constexpr uint32_t SeparatorEmbossed = 0x10000;
inline constexpr uint32_t SeparatorLine = 0x20000;
inline constexpr uint32_t SeparatorMask = 0x38000;

class FXHorizontalSeparator : public FXFrame {
  FX_CLASS(FXHorizontalSeparator)

 public:
  FXHorizontalSeparator();
  // With SeparatorLine the line takes the shadow colour.
  FXHorizontalSeparator(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                        int32_t padBottom);
  ~FXHorizontalSeparator() override;

  int32_t getDefaultWidth() override;
  // One row for a line, two for a pair.
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
};

class FXVerticalSeparator : public FXFrame {
  FX_CLASS(FXVerticalSeparator)

 public:
  FXVerticalSeparator();
  FXVerticalSeparator(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                      int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                      int32_t padBottom);
  ~FXVerticalSeparator() override;

  // One column for a line, two for a pair.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
};
