#pragma once
// The plain square between a horizontal and a vertical scroll bar. It only fills with its back
// colour and stays as it is through enable and disable. Owned by its parent. GUI thread only.

#include "toolkit/windows/window.h"

class FXComposite;

class FXScrollCorner : public FXWindow {
  FX_CLASS(FXScrollCorner)

 public:
  // Object loading.
  FXScrollCorner();
  // Shown and enabled at 0, 0, 0 x 0.
  explicit FXScrollCorner(FXComposite* parent);
  ~FXScrollCorner() override;

  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;
};
