#pragma once
// A packer meant as a tab book's page: pads and spacing of 4, and under the skinned look a
// panel picture stretched over it, whose shadow the wider right and bottom pads keep clear. The
// parent owns it. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"

class FXTabFrame : public FXPacker {
  FX_CLASS(FXTabFrame)

 public:
  FXTabFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
             int32_t height);
  ~FXTabFrame() override;

  // Sets the pads for the look in force, then lays out as a packer.
  void layout() override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
};
