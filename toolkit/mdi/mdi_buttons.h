#pragma once
// The caption buttons of an MDI frame that draw their own 8 x 8 glyph: close, restore, maximise
// and minimise. Each is a push button whose label (from the message catalogue) gives its tip and
// help but is never drawn. The frame makes them with itself as parent and target. GUI thread
// only.

#include <cstdint>

#include "toolkit/controls/button.h"

// The catalogue slots of the buttons' "label\ttip" texts.
inline constexpr int32_t MdiCloseTextSlot = 2556;
inline constexpr int32_t MdiMaximizeTextSlot = 2557;
inline constexpr int32_t MdiWindowTipSlot = 2558;
inline constexpr int32_t MdiMinimizeTextSlot = 2559;
inline constexpr int32_t MdiRestoreTextSlot = 2560;

// What the four glyph buttons share: the constructor's pads, the size and the classic look. Not a
// class of the object model: each button's record names the push button as its base.
class FXMDIGlyphButton : public FXButton {
 public:
  // The kinds the theme's button painter is asked with.
  enum Kind : int32_t { KindClose = 0, KindMaximize = 1, KindMinimize = 2, KindRestore = 3 };
  // Side of the glyph's square.
  static constexpr int32_t GlyphSize = 8;

  FXMDIGlyphButton() = default;
  // Pads 3, 3, 2, 2; the label is the catalogue text of `textSlot`.
  FXMDIGlyphButton(FXComposite* parent, int32_t textSlot, FXObject* target, uint32_t selector,
                   uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height);

  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  virtual Kind kind() const = 0;

  // Where the glyph's 8 x 8 square starts (moved one pixel right and down while pressed) and
  // its colour (the text colour, the shadow colour when disabled).
  int32_t glyphX() const;
  int32_t glyphY() const;
  uint32_t glyphColour() const;

 protected:
  // Draws the kind's glyph with its square at x0, y0 in the current foreground colour.
  virtual void drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) = 0;
  bool isDown() const { return state != StateUp; }
};

class FXMDIDeleteButton : public FXMDIGlyphButton {
  FX_CLASS(FXMDIDeleteButton)

 public:
  FXMDIDeleteButton() = default;
  FXMDIDeleteButton(FXComposite* parent, FXObject* target = nullptr, uint32_t selector = 0,
                    uint32_t options = FrameOutset, int32_t x = 0, int32_t y = 0,
                    int32_t width = 0, int32_t height = 0);
  // The theme's size when it gives one.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  Kind kind() const override { return KindClose; }

 protected:
  void drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) override;
};

class FXMDIRestoreButton : public FXMDIGlyphButton {
  FX_CLASS(FXMDIRestoreButton)

 public:
  FXMDIRestoreButton() = default;
  FXMDIRestoreButton(FXComposite* parent, FXObject* target = nullptr, uint32_t selector = 0,
                     uint32_t options = FrameOutset, int32_t x = 0, int32_t y = 0,
                     int32_t width = 0, int32_t height = 0);
  Kind kind() const override { return KindRestore; }

 protected:
  void drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) override;
};

class FXMDIMaximizeButton : public FXMDIGlyphButton {
  FX_CLASS(FXMDIMaximizeButton)

 public:
  FXMDIMaximizeButton() = default;
  FXMDIMaximizeButton(FXComposite* parent, FXObject* target = nullptr, uint32_t selector = 0,
                      uint32_t options = FrameOutset, int32_t x = 0, int32_t y = 0,
                      int32_t width = 0, int32_t height = 0);
  Kind kind() const override { return KindMaximize; }

 protected:
  void drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) override;
};

class FXMDIMinimizeButton : public FXMDIGlyphButton {
  FX_CLASS(FXMDIMinimizeButton)

 public:
  FXMDIMinimizeButton() = default;
  FXMDIMinimizeButton(FXComposite* parent, FXObject* target = nullptr, uint32_t selector = 0,
                      uint32_t options = FrameOutset, int32_t x = 0, int32_t y = 0,
                      int32_t width = 0, int32_t height = 0);
  Kind kind() const override { return KindMinimize; }

 protected:
  void drawGlyph(FXPaintDevice* device, int32_t x0, int32_t y0) override;
};
