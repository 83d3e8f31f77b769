#pragma once
// The grip in the bottom-right corner of a top-level window with which the user resizes it. There
// is no window manager to do it: while the button is held the corner draws an inverted outline of
// the new size over the root window, and at the release it resizes its shell. It acts only for a
// shell that is a top-level window and not maximised. Owned by its parent. GUI thread only.

#include <cstdint>

#include "toolkit/windows/window.h"

class FXComposite;
class FXTopWindow;

class FXDragCorner : public FXWindow {
  FX_CLASS(FXDragCorner)

 public:
  // Object loading.
  FXDragCorner();
  // Aligned right and bottom, shown and enabled; cursor 10 of the application.
  explicit FXDragCorner(FXComposite* parent);
  ~FXDragCorner() override;

  // The window part, then the hilite and shadow colours.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Shows and raises itself first, so that it stays above its siblings.
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The theme draws the grip when it wants to; else paint.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Both repaint.
  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }

  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);

 private:
  // The shell when it is a top-level window that is not maximised, else none.
  FXTopWindow* resizableShell() const;
  // The pointer of `data` in the shell's coordinates, raised to the minimums.
  void pointerInShell(const void* data, int32_t& x, int32_t& y) const;
  void changeColour(FXColorValue& value, uint32_t colour);
  // The inverting outline at the shell's screen origin with the old size: drawing it a second
  // time takes it away.
  void drawBand();

  FXColorValue hiliteColor;
  FXColorValue shadowColor;
  int32_t oldWidth = 0;
  int32_t oldHeight = 0;
  int32_t xOffset = 0;
  int32_t yOffset = 0;
  int32_t minX = 0;
  int32_t minY = 0;
};
