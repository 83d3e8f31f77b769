#pragma once
// One entry of the disk views' colour legend: a swatch with a caption for one of the colours all
// disk browsers share. A colour picked in the swatch becomes the shared colour, and every open
// disk view takes it; the swatch follows the shared colour while the entry is created. GUI thread.

#include <cstdint>

#include "toolkit/layout/packer.h"

class FXColorWell;
class FXVDaBrowser;

class FXVDaColorControl : public FXHorizontalFrame {
  FX_CLASS(FXVDaColorControl)

 public:
  enum : uint32_t { IdColor = 62 };

  FXVDaColorControl() = default;
  // index: 0 primary, 1 logical partitions, 2 unallocated space (3 and 4 without a caption).
  FXVDaColorControl(FXComposite* parent, FXVDaBrowser* browser, int32_t index, uint32_t options);
  // A created entry deleted without destroy leaves its browser's listeners all the same.
  ~FXVDaColorControl() override;

  void create() override;
  void destroy() override;
  // Bit 0x100 (a shared colour changed) sets the swatch to the shared colour.
  void updateFromTarget(uint32_t mask) override;

  FXColorWell* getWell() const { return well; }
  int32_t getIndex() const { return index; }

  int32_t onCmdColor(FXObject* sender, uint32_t selector, void* data);

 private:
  FXVDaBrowser* browser = nullptr;
  int32_t index = 0;
  FXColorWell* well = nullptr;
};
