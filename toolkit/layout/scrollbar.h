#pragma once
// A scroll bar: a position within a range, shown as a thumb whose length is the page against the
// range, between two arrow buttons. It tells its target MsgChanged while the position moves and
// MsgCommand when an interaction that moved it ends; it repeats while an arrow or the trough is
// held and glides on the wheel, with one timer at a time. Owned by its parent composite. GUI
// thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/windows/window.h"

class FXComposite;
class FXPaintDevice;

// Without it the bar is vertical.
inline constexpr uint32_t ScrollbarHorizontal = 0x20000;

class FXScrollbar : public FXWindow {
  FX_CLASS(FXScrollbar)

 public:
  // Timer identifiers: the glide tick and the six repeat steps.
  enum : uint32_t {
    IdWheelGlide = FXWindow::IdLast,
    IdRepeatLineForward,
    IdRepeatLineBack,
    IdRepeatPageForward,
    IdRepeatPageBack,
    IdRepeatUnitForward,
    IdRepeatUnitBack,
    IdLast,
  };

  // Bits of the mode: which part is pressed.
  enum : uint8_t {
    PressForwardArrow = 1,
    PressBackArrow = 2,
    PressTroughAfter = 4,
    PressTroughBefore = 8,
    PressThumb = 16,
    PressFine = 32,
  };

  // Object loading.
  FXScrollbar();
  // Shown and enabled; range 100, page 1, line 1, position 0.
  FXScrollbar(FXComposite* parent, FXObject* target, uint32_t identifier, uint32_t options,
              int32_t x, int32_t y, int32_t width, int32_t height);
  // Removes a pending timer first.
  ~FXScrollbar() override;

  // After the window part: the three colours as 64-bit items, then range, page, line and
  // position as 32 bits.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Places the thumb for the current size.
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The theme's painting when it has one, else paint.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Below 1 becomes 1; the page and the position are clamped again.
  void setRange(int32_t range);
  // Clamped to 1..range; the position is clamped again.
  void setPage(int32_t page);
  // 0 or less becomes 1.
  void setLine(int32_t line);
  // Clamped to 0..range - page; places the thumb and repaints where it moved.
  void setPosition(int32_t position);
  int32_t getRange() const { return range; }
  int32_t getPage() const { return page; }
  int32_t getLine() const { return line; }
  int32_t getPosition() const { return position; }

  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  void setBorderColor(uint32_t colour);
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }
  uint32_t getBorderColor() const { return borderColor.getColor(); }
  // Replaces the ScrollbarHorizontal bit.
  void setScrollbarStyle(uint32_t style);
  uint32_t getScrollbarStyle() const { return options & ScrollbarHorizontal; }
  bool isHorizontal() const { return (options & ScrollbarHorizontal) != 0; }

  // What a theme's painting needs.
  uint8_t getMode() const { return mode; }
  int32_t getThumbSize() const { return thumbSize; }
  int32_t getThumbPosition() const { return thumbPosition; }

  int32_t onEnterLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onMouseWheel(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onRightButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onTimeWheelGlide(FXObject* sender, uint32_t selector, void* data);
  int32_t onTimeRepeat(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntRange(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntRange(FXObject* sender, uint32_t selector, void* data);

 private:
  // What a press on each part does: the steps and the timers of the arrows and the trough.
  struct PressSteps {
    int32_t arrowStep;
    int32_t troughStep;
    uint32_t arrowForwardTimer;
    uint32_t arrowBackTimer;
    uint32_t troughForwardTimer;
    uint32_t troughBackTimer;
  };

  // Along the bar: its length and thickness, and a point of an event.
  int32_t barLength() const { return isHorizontal() ? width : height; }
  int32_t barThickness() const { return isHorizontal() ? height : width; }
  int32_t alongBar(int32_t x, int32_t y) const { return isHorizontal() ? x : y; }
  int32_t lastPosition() const { return range - page; }
  int32_t clampPosition(int32_t value) const;

  // The thumb for `value`: its size (64-bit product) and its place. Repaints where it moved.
  void placeThumbFor(int32_t value);
  // Moves the thumb's start to `start`, repainting the old and new extents.
  void moveThumbTo(int32_t start);
  void repaintAlong(int32_t start, int32_t end);
  // The position a thumb at `start` stands for.
  double positionOfThumb(int32_t start, bool rounded) const;

  // The common start of every press: grab, no timer, the target's chance. -1 to go on.
  int32_t beginPress(uint32_t type, void* data);
  // Mode and new position for a press at `at`, starting the part's repeat timer.
  int32_t pressPart(int32_t at, int32_t arrowLength, const PressSteps& steps);
  // Moves to `wanted` when it differs, telling the target.
  void moveByPress(int32_t wanted);
  // Stores the new position and tells the target MsgChanged.
  int32_t movePosition(int32_t value);
  void startTimer(uint32_t milliseconds, uint32_t identifier);
  void removeTimer();
  // The repeat step of a timer identifier, signed.
  int32_t repeatStep(uint32_t identifier) const;

  // The stretch along the bar that a paint call must cover; every part spans the thickness.
  struct DirtySpan {
    int32_t from;
    int32_t to;
    bool touches(int32_t start, int32_t length) const {
      return start < to && start + length > from;
    }
  };

  // Painting pieces; parts outside the dirty span are skipped.
  void paintTrough(FXPaintDevice* device, const DirtySpan& dirty);
  void paintRectAlong(FXPaintDevice* device, const DirtySpan& dirty, int32_t start, int32_t length);
  void paintButton(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h, bool sunken);
  void paintArrows(FXPaintDevice* device, const DirtySpan& dirty);

  int32_t range = 100;
  int32_t page = 1;
  int32_t line = 1;
  int32_t position = 0;
  int32_t thumbSize = 8;
  int32_t thumbPosition = 15;
  FXColorValue hiliteColor;
  FXColorValue shadowColor;
  FXColorValue borderColor;
  FXTimer timer{};
  // The pointer's offset in the thumb while dragging; the glide's target while gliding.
  int32_t dragPoint = 0;
  int32_t glideStep = 0;
  uint8_t mode = 0;
};
