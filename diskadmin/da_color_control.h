#pragma once
// One entry of the disk views' colour legend: a swatch of one of the browsers' shared colours and
// its caption. A colour picked in the swatch becomes the shared colour, which every open disk
// view then shows; while created, the entry follows the shared colour itself. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"

class FXColorWell;
class FXVDaBrowser;

class FXVDaColorControl : public FXHorizontalFrame {
  FX_CLASS(FXVDaColorControl)

 public:
  // The well's command with the picked colour.
  static constexpr uint32_t IdColor = 62;

  // For the class registry only.
  FXVDaColorControl() = default;
  // index: the shared colour, 0 to 4 (FXVDaBrowser::ColorPrimary ...).
  FXVDaColorControl(FXComposite* parent, FXVDaBrowser* browser, int32_t index, uint32_t options);
  ~FXVDaColorControl() override;

  void create() override;
  void destroy() override;
  void updateFromTarget(uint32_t mask) override;

  int32_t getIndex() const { return index; }
  FXColorWell* getWell() const { return well; }

  int32_t onCmdColor(FXObject* sender, uint32_t selector, void* data);

 private:
  FXVDaBrowser* browser = nullptr;  // not owned
  int32_t index = 0;
  FXColorWell* well = nullptr;
};
