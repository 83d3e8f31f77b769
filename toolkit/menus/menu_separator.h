#pragma once
// A two-pixel engraved line between groups of menu entries. It hides itself where it would be
// redundant: first in its pane, after another separator, or after only hidden entries; it shows
// again once a shown entry precedes it. The pane owns it. GUI thread only.

#include <cstdint>

#include "toolkit/windows/window.h"

class FXComposite;

class FXMenuSeparator : public FXWindow {
  FX_CLASS(FXMenuSeparator)

 public:
  enum : uint32_t {
    IdLast = FXWindow::IdLast,
  };

  // Object loading.
  FXMenuSeparator();
  // Shown, with the application's hilite and shadow colours.
  explicit FXMenuSeparator(FXComposite* parent, uint32_t options = 0);
  ~FXMenuSeparator() override;

  // The window part, then the hilite and shadow colours.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }

  // Shows or hides itself by its shown predecessor while its pane is open.
  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXColorValue hiliteColor;
  FXColorValue shadowColor;
};
