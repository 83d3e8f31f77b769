#pragma once
// The button at the left of an MDI frame's title: it shows the frame's icon, or a small window
// glyph without one, and posts the frame's window menu. The pane and the icon are the menu
// button's and not owned. The frame makes it with itself as parent and target. GUI thread only.

#include <cstdint>

#include "toolkit/menus/menu_button.h"

class FXMDIWindowButton : public FXMenuButton {
  FX_CLASS(FXMDIWindowButton)

 public:
  // The glyph's size, used without an icon.
  static constexpr int32_t GlyphWidth = 16;
  static constexpr int32_t GlyphHeight = 14;

  FXMDIWindowButton();
  // No text, icon or pane, no pads; the tip is the catalogue's.
  FXMDIWindowButton(FXComposite* parent, FXObject* target = nullptr, uint32_t selector = 0,
                    uint32_t options = 0, int32_t x = 0, int32_t y = 0, int32_t width = 0,
                    int32_t height = 0);

  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

 private:
  void drawWindowGlyph(FXPaintDevice* device, int32_t x0, int32_t y0);
};
