#pragma once
// The handle by which a tool bar is dragged: a thin raised bar (or two) that lights up under the
// pointer, grabs the mouse on a press and tells its target (the tool bar, with
// FXToolbar::IdToolbarGrip) when a drag begins, moves and ends. Owned by its parent. GUI thread
// only.

#include <cstdint>

#include "toolkit/windows/window.h"

class FXComposite;

// Two bars, 7 pixels thick instead of 3.
inline constexpr uint32_t ToolbarGripDouble = 0x8000;
// Engraved and not enabled: a separator with the colours swapped.
inline constexpr uint32_t ToolbarGripSeparator = 0x10000;

class FXToolbarGrip : public FXWindow {
  FX_CLASS(FXToolbarGrip)

 public:
  FXToolbarGrip();
  FXToolbarGrip(FXComposite* parent, FXObject* target, uint32_t message, uint32_t options,
                int32_t x, int32_t y, int32_t width, int32_t height);
  ~FXToolbarGrip() override;

  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Requests a layout when it changes.
  void setDoubleBar(bool on);
  bool isDoubleBar() const { return (options & ToolbarGripDouble) != 0; }
  // Colour setters repaint when the colour changed.
  void setActiveColor(uint32_t colour);
  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  uint32_t getActiveColor() const { return activeColor.getColor(); }
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }
  bool isArmed() const { return (flags & FlagArmed) != 0; }
  bool isDragging() const { return (flags & FlagDragging) != 0; }

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);

 private:
  // Pressed, not moved yet; moving with a drag under way.
  static constexpr uint32_t FlagArmed = 0x20000;
  static constexpr uint32_t FlagDragging = 0x40000;

  void changeColour(FXColorValue& value, uint32_t colour);
  // One bar `offset` pixels across from the grip's edge.
  void paintBar(FXPaintDevice* device, bool horizontal, int32_t offset);

  FXColorValue activeColor;
  FXColorValue hiliteColor;
  FXColorValue shadowColor;
};
