#pragma once
// The base of every scrollable view: a horizontal and a vertical scroll bar and the corner between
// them, shown as the scroll style asks when the content is larger than the visible part (the
// viewport), and the content moved when a bar moves. Subclasses say how large the content is and
// how to move it. The area owns the bars and the corner, as children. GUI thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/windows/composite.h"

class FXScrollbar;
class FXScrollCorner;

// Scroll styles. Both bits of a direction turn its scrolling off: the content is forced to the
// viewport.
inline constexpr uint32_t ScrollHBarAlways = 0x8000;
inline constexpr uint32_t ScrollHBarNever = 0x10000;
inline constexpr uint32_t ScrollVBarAlways = 0x20000;
inline constexpr uint32_t ScrollVBarNever = 0x40000;
// The content follows a bar only when its drag ends.
inline constexpr uint32_t ScrollNoTracking = 0x80000;
inline constexpr uint32_t ScrollStyleMask = 0xf8000;

class FXScrollArea : public FXComposite {
  FX_CLASS(FXScrollArea)

 public:
  // Object loading: the same numbers, no bars.
  FXScrollArea();
  // The bars and the corner are made hidden; layout shows them.
  FXScrollArea(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
               int32_t height);
  // Removes a pending auto-scroll timer before the children go.
  ~FXScrollArea() override;

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;

  // What subclasses say: the visible part before the bars, and the content's size.
  virtual int32_t viewportHeight();
  virtual int32_t viewportWidth();
  virtual int32_t contentWidth();
  virtual int32_t contentHeight();
  // Stores the new position and moves what the viewport shows.
  virtual void shiftContents(int32_t x, int32_t y);

  // Positions are 0 or negative: the content's offset in the viewport. The bars clamp.
  void setPosition(int32_t x, int32_t y);
  int32_t getXPosition() const { return positionX; }
  int32_t getYPosition() const { return positionY; }
  // The viewport and content sizes of the last layout.
  int32_t getViewportWidth() const { return shownWidth; }
  int32_t getViewportHeight() const { return shownHeight; }
  int32_t getContentWidth() const { return fullWidth; }
  int32_t getContentHeight() const { return fullHeight; }

  void setScrollStyle(uint32_t style);
  uint32_t getScrollStyle() const { return options & ScrollStyleMask; }
  bool isHorizontalScrollable() const;
  bool isVerticalScrollable() const;

  FXScrollbar* horizontalScrollbar() const { return horizontal; }
  FXScrollbar* verticalScrollbar() const { return vertical; }
  FXScrollCorner* scrollCorner() const { return corner; }

  // For drags near the viewport's edges: whether auto-scrolling is on after the call.
  bool startAutoScroll(int32_t x, int32_t y, bool onlyInside);
  void stopAutoScroll();

  int32_t onMouseWheel(FXObject* sender, uint32_t selector, void* data);
  int32_t onHScrollerChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onVScrollerChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onHScrollerDragged(FXObject* sender, uint32_t selector, void* data);
  int32_t onVScrollerDragged(FXObject* sender, uint32_t selector, void* data);
  int32_t onAutoScroll(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXScrollbar* horizontal = nullptr;
  FXScrollbar* vertical = nullptr;
  FXScrollCorner* corner = nullptr;
  FXTimer autoScrollTimer{};
  int32_t shownWidth = 1;
  int32_t shownHeight = 1;
  int32_t fullWidth = 1;
  int32_t fullHeight = 1;
  int32_t positionX = 0;
  int32_t positionY = 0;
  // Bit 0: auto-scroll only while the pointer is inside the viewport.
  uint8_t autoScrollMode = 0;

 private:
  // Which bars the content needs, with the re-check a new bar may cause.
  void decideBars(int32_t& barHeight, int32_t& barWidth) const;
  void placeBars(int32_t barHeight, int32_t barWidth);
  // The auto-scroll step for a pointer coordinate within a viewport extent.
  static int32_t edgeDistance(int32_t at, int32_t extent);
  bool wantsAutoScroll(int32_t x, int32_t y) const;
};
