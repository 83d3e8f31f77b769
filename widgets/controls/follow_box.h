#pragma once
// A horizontal bar that shows a segment [start, end] of [0, total] and lets the user drag the
// segment's left edge, its right edge or the whole segment. It paints itself through a row of
// virtual drawing operations (left margin, free area, left grip, segment, right grip, free area,
// right margin) so that a subclass can repaint each piece. GUI thread only.

#include <cstdint>

#include "toolkit/draw/colour_value.h"
#include "toolkit/layout/frame.h"

class FXCursor;
class FXFont;

// Options besides the frame's.
inline constexpr uint32_t FollowBoxRightGrip = 0x100000;
inline constexpr uint32_t FollowBoxLeftGrip = 0x200000;
inline constexpr uint32_t FollowBoxMoveSegment = 0x400000;

class FXVFollowBox : public FXFrame {
  FX_CLASS(FXVFollowBox)

 public:
  // The value commands (type 33).
  static constexpr uint32_t IdSetValue = 20;
  static constexpr uint32_t IdSetLimits = 23;
  static constexpr uint32_t IdGetValue = 25;
  static constexpr uint32_t IdGetLimits = 28;
  static constexpr int32_t GripWidth = 6;

  enum Zone : int32_t { LeftHandle, RightHandle, Segment, LeftMarginZone, RightMarginZone, None };
  enum DragMode : int32_t { DragLeft = 0, DragRight = 1, DragSegment = 2, DragNone = 5 };

  FXVFollowBox();
  FXVFollowBox(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
               int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0,
               int32_t padLeft = 0, int32_t padRight = 0, int32_t padTop = 0,
               int32_t padBottom = 0);
  ~FXVFollowBox() override;

  virtual bool setStart(uint32_t value);
  virtual bool setEnd(uint32_t value);
  // Called while the left edge is dragged past what the total holds.
  virtual void totalTooSmall(uint32_t total);
  virtual bool canRelease();
  virtual int32_t reservedWidth();
  virtual void drawSegment(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void drawLeftMargin(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void drawRightMargin(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void drawHandle(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void drawFree(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual int32_t hitTest(int32_t x, int32_t y);
  virtual void setValue(uint32_t value);

  void create() override;
  void destroy() override;
  void layout() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Minimum and maximum length of the segment; the total grows to hold maximum - minimum.
  void setLimits(uint32_t minimumLength, uint32_t maximumLength);
  void setTotal(uint32_t total);
  // Start with the left grip or a movable segment, else end.
  uint32_t getValue() const;
  uint32_t getStart() const { return start; }
  uint32_t getEnd() const { return end; }
  uint32_t getTotal() const { return total; }
  int32_t getSegmentX() const { return segmentX; }
  int32_t getSegmentWidth() const { return segmentWidth; }
  int32_t getPixelRange() const { return pixelRange; }
  int32_t getOrigin() const { return origin; }
  int32_t getDragMode() const { return dragMode; }
  FXCursor* getHandCursor() const { return handCursor; }

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetLimits(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetLimits(FXObject* sender, uint32_t selector, void* data);

 protected:
  uint32_t start = 10000;
  uint32_t end = 15000;
  uint32_t minimumLength = 4000;
  uint32_t maximumLength = 20000;
  uint32_t total = 20000;
  int32_t leftMargin = 10;
  int32_t rightMargin = 10;
  int32_t leftHandle = 0;
  int32_t rightHandle = 0;
  int32_t segmentX = 0;
  int32_t segmentWidth = 0;
  int32_t pixelRange = 0;
  int32_t origin = 0;
  int32_t trackWidth = 0;
  int32_t dragMode = DragNone;
  int32_t grabOffset = 0;
  FXColorValue backColour;
  FXColorValue baseColour;
  FXColorValue hiliteColour;
  FXColorValue shadowColour;
  FXCursor* handCursor = nullptr;
  FXFont* font = nullptr;

 private:
  void initialise();
  void updatePositions();
  // The value under a pointer x while dragging, in 64 bits; 0 without a pixel range.
  uint32_t valueAt(int32_t pointerX) const;
  // One drag step; true when a setter changed the segment.
  bool dragTo(int32_t pointerX);
  void chooseCursor(int32_t x, int32_t y);
};
