#pragma once
// A framed control that picks an integer in a range by moving a head along a groove: dragged,
// stepped by clicks beside the head (repeating while held), jumped to with the middle button,
// stepped by the arrow keys, or set by the value commands. The target hears MsgChanged with the
// new value after each change the user makes and MsgCommand with the value when the button goes
// up after changes. Value and head position map onto each other in signed 64 bits, so any 32-bit
// range works. The parent owns the slider. GUI thread only.

#include <algorithm>
#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/layout/frame.h"
#include "toolkit/text/unicode_string.h"

class FXComposite;

// Slider styles, in the option word beside the frame's. Horizontal without Vertical; the arrow
// bits point the head up or left (ArrowUp) and down or right (ArrowDown).
inline constexpr uint32_t SliderHorizontal = 0;
inline constexpr uint32_t SliderVertical = 0x8000;
inline constexpr uint32_t SliderArrowUp = 0x10000;
inline constexpr uint32_t SliderArrowLeft = SliderArrowUp;
inline constexpr uint32_t SliderArrowDown = 0x20000;
inline constexpr uint32_t SliderArrowRight = SliderArrowDown;
// The whole inner area is the groove and a wider head runs inside it.
inline constexpr uint32_t SliderInside = 0x40000;
// Tick marks on the top (left) or bottom (right) edge, each in a 4-pixel band.
inline constexpr uint32_t SliderTickMarksTop = 0x80000;
inline constexpr uint32_t SliderTickMarksLeft = SliderTickMarksTop;
inline constexpr uint32_t SliderTickMarksBottom = 0x100000;
inline constexpr uint32_t SliderTickMarksRight = SliderTickMarksBottom;
inline constexpr uint32_t SliderStyleMask = 0x1F8000;

class FXSlider : public FXFrame {
  FX_CLASS(FXSlider)

 public:
  // The auto-repeat timers' identifiers.
  enum : uint32_t {
    IdAutoIncrement = FXWindow::IdLast,
    IdAutoDecrement,
    IdLast,
  };

  // Object loading: range and value left at 0.
  FXSlider();
  // Range 0..100, value 50, increment 1, head 20 long inside the groove else 11, groove 5 thick
  // in the application's colour 5; enabled and painted through a back buffer.
  FXSlider(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options, int32_t x,
           int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
           int32_t padTop, int32_t padBottom);
  // Removes a pending repeat timer, so no tick reaches a deleted slider.
  ~FXSlider() override;

  // After the frame part: low, high, value, increment, tick delta, head position, head size and
  // groove size as 32-bit items, the groove colour as a 64-bit item, then help and tip texts.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Places the head for the current value.
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override { return true; }
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The theme paints the slider when it can; else the plain look.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;

  // High below low stops the program. The value is clamped into the new range, unannounced.
  void setRange(int32_t low, int32_t high);
  void getRange(int32_t& low, int32_t& high) const {
    low = rangeLow;
    high = rangeHigh;
  }
  int32_t getRangeLow() const { return rangeLow; }
  int32_t getRangeHigh() const { return rangeHigh; }
  // Clamped to the range; moves the head. No notification.
  void setValue(int32_t newValue);
  int32_t getValue() const { return value; }
  void setIncrement(int32_t step) { increment = step; }
  int32_t getIncrement() const { return increment; }
  // Below 0 becomes 0, which means the increment.
  void setTickDelta(int32_t delta);
  int32_t getTickDelta() const { return tickDelta; }
  void setSliderStyle(uint32_t style);
  uint32_t getSliderStyle() const { return options & SliderStyleMask; }
  void setHeadSize(int32_t size);
  int32_t getHeadSize() const { return headSize; }
  void setSlotSize(int32_t size);
  int32_t getSlotSize() const { return slotSize; }
  void setSlotColor(uint32_t colour);
  uint32_t getSlotColor() const { return slotColor.getColor(); }
  void setHelpText(const FXUnicodeString& text) { help = text; }
  const FXUnicodeString& getHelpText() const { return help; }
  void setTipText(const FXUnicodeString& text) { tip = text; }
  const FXUnicodeString& getTipText() const { return tip; }

  // The head's leading edge, from the window's left (horizontal) or top (vertical) edge.
  int32_t getHeadPosition() const { return headPos; }
  // Where the head starts along the axis and how far it can travel.
  int32_t headStart() const;
  int32_t headTravel() const;
  // The head position of a value (the largest value at the top of a vertical slider).
  int32_t headPositionOf(int32_t v) const;
  // The value of a head position, rounded to the nearest and clamped; low when there is no
  // travel.
  int32_t valueAt(int32_t position) const;

  // The head in (x, y, w, h), by the arrow options; also used by the theme.
  void drawSliderHead(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  // The tick marks, 1 x 4 each, along a band at (x, y); also used by the theme.
  void drawTicks(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onAutoIncrement(FXObject* sender, uint32_t selector, void* data);
  int32_t onAutoDecrement(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetRealValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetRealValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntRange(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntRange(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetRealRange(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetRealRange(FXObject* sender, uint32_t selector, void* data);

 private:
  bool isVertical() const { return (options & SliderVertical) != 0; }
  // A value held inside the range (at the low end should a loaded range be inverted).
  int32_t clampToRange(int64_t v) const {
    return int32_t(std::max<int64_t>(rangeLow, std::min<int64_t>(v, rangeHigh)));
  }
  // The pointer's coordinate along the axis.
  int32_t alongAxis(const void* event) const;
  // Moves the head under a pointer coordinate (less the drag offset), within its travel,
  // repainting the strip it crossed; answers whether the pointer asked for another place than
  // the head's.
  bool moveHeadTo(int32_t coordinate);
  // Stores a value the user made and tells the target; false when it did not change.
  bool userChange(int32_t newValue, bool moveHead);
  void repaintHead();
  void repaintStrip(int32_t from, int32_t to);
  void stopRepeat();
  void startRepeat(uint32_t delay, uint32_t identifier);
  int32_t releaseButton(uint32_t type, void* data);
  // One repeat step towards `limit` by `step`, re-arming while short of it.
  int32_t repeatStep(int64_t step, int32_t limit, uint32_t identifier);
  void paintGroove(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void paintInset(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawHorizontalHead(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawVerticalHead(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);

  int32_t rangeLow = 0;
  int32_t rangeHigh = 0;
  int32_t value = 0;
  int32_t increment = 1;
  int32_t tickDelta = 0;
  int32_t headPos = 0;
  int32_t headSize = 11;
  int32_t slotSize = 5;
  FXColorValue slotColor;
  FXTimer repeatTimer;
  int32_t dragOffset = 0;
  FXUnicodeString help;
  FXUnicodeString tip;
};
