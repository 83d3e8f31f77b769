#pragma once
// A window with a decorative border and inner pads: the base of the simple controls and the
// separators. The frame-style bits below are the toolkit's one table of border styles; every
// class that draws a border by style reads them from its option word. GUI thread only.

#include <cstdint>

#include "toolkit/windows/window.h"

class FXComposite;
class FXPaintDevice;

// Frame styles: bits 0x7000 of a window's option word.
inline constexpr uint32_t FrameNone = 0;
inline constexpr uint32_t FrameInset = 0x1000;
inline constexpr uint32_t FrameOutset = 0x2000;
inline constexpr uint32_t FrameOutline = 0x3000;
inline constexpr uint32_t FrameDouble = 0x4000;
inline constexpr uint32_t FrameEtched = 0x4000;
inline constexpr uint32_t FrameDoubleInset = 0x5000;
inline constexpr uint32_t FrameDoubleOutset = 0x6000;
inline constexpr uint32_t FrameEmbossed = 0x7000;
inline constexpr uint32_t FrameStyleMask = 0x7000;

// The border width a style gives: 2 for the double styles, 1 for the single ones, else 0.
constexpr int32_t fxframeborderwidth(uint32_t options) {
  if (options & FrameDouble) return 2;
  return (options & (FrameInset | FrameOutset)) ? 1 : 0;
}

class FXFrame : public FXWindow {
  FX_CLASS(FXFrame)

 public:
  // Object loading: zero colours, border width 0.
  FXFrame();
  // Shown, with the application's base, hilite, shadow and border colours. The parent, a
  // composite, owns the frame.
  FXFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
          int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);
  ~FXFrame() override;
  FXFrame(const FXFrame&) = delete;
  FXFrame& operator=(const FXFrame&) = delete;

  // After the window part: the four colours as 64-bit items, then pad top, bottom, left, right
  // and the border width as 32-bit items.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  int32_t getDefaultWidth() override;
  // The width offered is ignored.
  int32_t getDefaultHeight(int32_t width) override;
  // Fills inside the border with the back colour, then draws the border.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Replaces the style bits; a changed style repaints, and requests a layout when the border
  // width changed.
  void setFrameStyle(uint32_t style);
  uint32_t getFrameStyle() const { return options & FrameStyleMask; }
  int32_t getBorderWidth() const { return border; }

  // Colour setters repaint when the colour changed.
  void setBaseColor(uint32_t colour);
  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  void setBorderColor(uint32_t colour);
  uint32_t getBaseColor() const { return baseColor.getColor(); }
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }
  uint32_t getBorderColor() const { return borderColor.getColor(); }

  // Pad setters request a layout and repaint when the pad changed.
  void setPadTop(int32_t pad);
  void setPadBottom(int32_t pad);
  void setPadLeft(int32_t pad);
  void setPadRight(int32_t pad);
  int32_t getPadTop() const { return padTop; }
  int32_t getPadBottom() const { return padBottom; }
  int32_t getPadLeft() const { return padLeft; }
  int32_t getPadRight() const { return padRight; }

  // Border drawers: each draws only the border inside (x, y, w, h) in the frame's colours.
  void drawSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawOutlineBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  // The theme's etched frame when it draws one, else the frame's own.
  void drawEtchedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawThickSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawThickRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawEmbossedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  // The drawer of the window's style; none for style 0.
  void drawBorderByStyle(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  // A dotted focus rectangle in the border colour over the back colour.
  void drawFocusBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);

 protected:
  FXColorValue baseColor;
  FXColorValue hiliteColor;
  FXColorValue shadowColor;
  FXColorValue borderColor;
  int32_t padTop = 0;
  int32_t padBottom = 0;
  int32_t padLeft = 0;
  int32_t padRight = 0;
  // Derived from the style, never set on its own.
  int32_t border = 0;

  // Repaints what lies inside the border, as a focus change does.
  void updateInside() { updateRect(border, border, width - 2 * border, height - 2 * border); }

 private:
  void changeColour(FXColorValue& value, uint32_t colour);
  void changePad(int32_t& pad, int32_t value);
};

// The drawer of the style in `options`, for every class with the frame's set of border drawers
// (the frame, the packer); none for style 0.
template <class Bordered>
void fxdrawborderbystyle(Bordered& window, uint32_t options, FXPaintDevice* device, int32_t x,
                         int32_t y, int32_t w, int32_t h) {
  switch (options & FrameStyleMask) {
    case FrameInset:
      window.drawSunkenBorder(device, x, y, w, h);
      break;
    case FrameOutset:
      window.drawRaisedBorder(device, x, y, w, h);
      break;
    case FrameOutline:
      window.drawOutlineBorder(device, x, y, w, h);
      break;
    case FrameEtched:
      window.drawEtchedBorder(device, x, y, w, h);
      break;
    case FrameDoubleInset:
      window.drawThickSunkenBorder(device, x, y, w, h);
      break;
    case FrameDoubleOutset:
      window.drawThickRaisedBorder(device, x, y, w, h);
      break;
    case FrameEmbossed:
      window.drawEmbossedBorder(device, x, y, w, h);
      break;
    default:
      break;
  }
}
