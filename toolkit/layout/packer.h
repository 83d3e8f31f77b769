#pragma once
// The general layout container and its one-row and one-column forms. The layout hints below are
// the toolkit's one table of them: the low bits of a child's option word, read by every
// container. The packer places its shown children against the sides of a shrinking inner
// rectangle; the horizontal and vertical frames put them in a row or a column and share the free
// space among the stretching ones. Children are owned as by any composite. GUI thread only.

#include <cstdint>

#include "toolkit/layout/frame.h"
#include "toolkit/windows/composite.h"

class FXPaintDevice;

// Layout hints. Side 0 is the top; the keep bits are two bits each and are tested before the
// single bits they are made of.
inline constexpr uint32_t LayoutFarSide = 0x1;
inline constexpr uint32_t LayoutHorizontalSide = 0x2;
inline constexpr uint32_t LayoutAlignRight = 0x4;
inline constexpr uint32_t LayoutMiddleX = 0x8;
inline constexpr uint32_t LayoutKeepX = 0xc;
inline constexpr uint32_t LayoutAlignBottom = 0x10;
inline constexpr uint32_t LayoutMiddleY = 0x20;
inline constexpr uint32_t LayoutKeepY = 0x30;
// Adds 0 to the container's default width (layout still asks the child).
inline constexpr uint32_t LayoutNoDefaultWidth = 0x80;
inline constexpr uint32_t LayoutKeepWidth = 0x100;
inline constexpr uint32_t LayoutKeepHeight = 0x200;
inline constexpr uint32_t LayoutStretchX = 0x400;
inline constexpr uint32_t LayoutStretchY = 0x800;

// Packer options, beside the frame style in the packer's option word.
inline constexpr uint32_t PackUniformHeight = 0x8000;
inline constexpr uint32_t PackUniformWidth = 0x10000;
inline constexpr uint32_t PackingHintMask = 0x18000;

constexpr bool fxkeepsx(uint32_t hints) { return (hints & LayoutKeepX) == LayoutKeepX; }
constexpr bool fxkeepsy(uint32_t hints) { return (hints & LayoutKeepY) == LayoutKeepY; }

class FXPacker : public FXComposite {
  FX_CLASS(FXPacker)

 public:
  // Object loading: the record without application colours; load fills it.
  FXPacker();
  // Shown; the border colour is the theme's colour 8 when it has one, else the shadow colour.
  FXPacker(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
           int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom,
           int32_t hSpacing, int32_t vSpacing);
  ~FXPacker() override;
  FXPacker(const FXPacker&) = delete;
  FXPacker& operator=(const FXPacker&) = delete;

  // After the window part: the four colours as 64-bit items, then pad top, bottom, left, right,
  // horizontal and vertical spacing and the border width as 32-bit items.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  // Fills the dirty rectangle (unless windowless), then draws the border.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Always stores, requests a layout and repaints.
  void setFrameStyle(uint32_t style);
  uint32_t getFrameStyle() const { return options & FrameStyleMask; }
  int32_t getBorderWidth() const { return border; }
  // PackUniformWidth and PackUniformHeight.
  void setPackingHints(uint32_t hints);
  uint32_t getPackingHints() const { return options & PackingHintMask; }

  // Colour setters store and repaint.
  void setBaseColor(uint32_t colour);
  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  void setBorderColor(uint32_t colour);
  uint32_t getBaseColor() const { return baseColor.getColor(); }
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }
  uint32_t getBorderColor() const { return borderColor.getColor(); }

  // Pad and spacing setters request a layout and repaint when the value changed.
  void setPadTop(int32_t pad);
  void setPadBottom(int32_t pad);
  void setPadLeft(int32_t pad);
  void setPadRight(int32_t pad);
  void setHSpacing(int32_t spacing);
  void setVSpacing(int32_t spacing);
  int32_t getPadTop() const { return padTop; }
  int32_t getPadBottom() const { return padBottom; }
  int32_t getPadLeft() const { return padLeft; }
  int32_t getPadRight() const { return padRight; }
  int32_t getHSpacing() const { return hSpacing; }
  int32_t getVSpacing() const { return vSpacing; }

  // The frame's border drawers, except that the etched one never asks the theme and the double
  // styles use only the hilite and shadow colours.
  void drawSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawOutlineBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawEtchedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawThickSunkenBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawThickRaisedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawEmbossedBorder(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawBorderByStyle(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);

  // Geometric focus moves: to the nearest shown child above, below, left or right of the focus
  // child that takes the focus (disabled ones are passed over); 0 when there is none.
  int32_t onFocusUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusRight(FXObject* sender, uint32_t selector, void* data);

 protected:
  // A packer's layout call opens a pass, numbered afresh (0 while no packer lays out), so that a
  // child can tell that it is placed in the same pass that measured it: nothing changes between
  // a parent asking a child's default height and placing it. GUI thread only.
  class LayoutPass {
   public:
    LayoutPass() : outer(openPass) { openPass = ++passCount; }
    ~LayoutPass() { openPass = outer; }
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;

   private:
    uint64_t outer;
  };
  static uint64_t layoutPassOpen() { return openPass; }

  // The largest kept or default width (height for `width`) of the shown children when the
  // matching uniform option is set, else 0.
  int32_t uniformWidth();
  int32_t uniformHeight(int32_t width);
  // A child's width for the default sizes: kept, uniform, 0 for LayoutNoDefaultWidth, default.
  int32_t defaultSizeWidth(FXWindow* child, int32_t uniform);
  // A child's height for the default sizes: kept, uniform or its default for `width`.
  int32_t defaultSizeHeight(FXWindow* child, int32_t uniform, int32_t width);

  FXColorValue baseColor;
  FXColorValue hiliteColor;
  FXColorValue shadowColor;
  FXColorValue borderColor;
  int32_t padTop = 0;
  int32_t padBottom = 0;
  int32_t padLeft = 0;
  int32_t padRight = 0;
  int32_t hSpacing = 0;
  int32_t vSpacing = 0;
  // Derived from the style.
  int32_t border = 0;

 private:
  void changePadOrSpacing(int32_t& field, int32_t value);

  static inline uint64_t openPass = 0;
  static inline uint64_t passCount = 0;
};

// Children in one row, left to right in list order; LayoutAlignRight ones from the right edge.
class FXHorizontalFrame : public FXPacker {
  FX_CLASS(FXHorizontalFrame)

 public:
  FXHorizontalFrame();
  FXHorizontalFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                    int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                    int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  ~FXHorizontalFrame() override;

  void layout() override;
  int32_t getDefaultWidth() override;
  // 0 without a shown child of any height.
  int32_t getDefaultHeight(int32_t width) override;

 private:
  // Shares the width out among the children unless this pass did so for the same width already;
  // true when it had, so that the default heights kept with that share-out stand too.
  bool shareWidthOnce(int32_t frameWidth);

  // The pass and frame width of the last share-out made for a default height; pass 0 is none.
  uint64_t sharedInPass = 0;
  int32_t sharedForWidth = 0;
};

// Children in one column, top to bottom in list order; LayoutAlignBottom ones from the bottom.
class FXVerticalFrame : public FXPacker {
  FX_CLASS(FXVerticalFrame)

 public:
  FXVerticalFrame();
  FXVerticalFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                  int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                  int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  ~FXVerticalFrame() override;

  void layout() override;
  int32_t getDefaultWidth() override;
  // 0 for a width of 0 or 1.
  int32_t getDefaultHeight(int32_t width) override;
};
