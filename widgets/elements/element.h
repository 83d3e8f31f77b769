#pragma once
// The windowless leaf of the element tree: a rectangle in its parent container's frame that
// repaints itself through the hosting window, translates points to and from the window and takes
// part in hit testing, clipped painting and navigation by direction. Coordinates are 32-bit so
// lists of many thousands of rows place every row apart. Owned by its container; GUI thread only.

#include <cstdint>

#include "toolkit/core/object.h"

class FXDC;
class FXRegion;
class FXVContainer;
class FXVContainerWindow;

// A rectangle of the element tree; empty without width or height.
struct FXVRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const FXVRect&) const = default;
};

struct FXVPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const FXVPoint&) const = default;
};

// The overlap of two rectangles; a width or height of 0 or less when they do not meet.
FXVRect fxvintersection(const FXVRect& a, const FXVRect& b);

// The state of a search by direction, in the frame where the wanted neighbour lies above: the
// focused element's edges, the band between its nearest side neighbours and the best so far.
struct FXVNavigation {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t bandLow = INT32_MIN;
  int32_t bandHigh = INT32_MAX;
  int32_t bestDistance = INT32_MAX;
  int32_t bestLeft = INT32_MAX;
};

class FXVTerminal : public FXObject {
  FX_CLASS(FXVTerminal)

 public:
  static constexpr uint32_t FlagLayout = 0x2;
  static constexpr uint32_t FlagCreated = 0x20;
  static constexpr uint32_t FlagAnimating = 0x80;

  // Directions of navigation.
  static constexpr int32_t NavigateLeft = 0;
  static constexpr int32_t NavigateRight = 1;
  static constexpr int32_t NavigateUp = 2;
  static constexpr int32_t NavigateDown = 3;

  // No parent, zero rectangle.
  FXVTerminal();
  // Appended to the container (or the window's root container), which then asks for a layout.
  explicit FXVTerminal(FXVContainer* container);
  explicit FXVTerminal(FXVContainerWindow* window);
  // Leaves the parent, which repaints the area the element covered.
  ~FXVTerminal() override;
  FXVTerminal(const FXVTerminal&) = delete;
  FXVTerminal& operator=(const FXVTerminal&) = delete;

  // The deepest element under a point of this element's frame; none for a leaf.
  virtual FXVTerminal* elementAt(int32_t x, int32_t y);
  virtual void create();
  virtual void destroy();
  virtual int32_t getDefaultWidth();
  virtual int32_t getDefaultHeight(int32_t width);
  // Repaints old and new areas when anything changed; lays out when the size changed or a
  // layout is pending.
  virtual void position(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void move(int32_t dx, int32_t dy);
  virtual void requestLayout();
  virtual void layout();
  virtual bool isLeaf() const;
  // From this element's frame to the window's and back.
  virtual void toWindow(FXVPoint& point) const;
  virtual void fromWindow(FXVPoint& point) const;
  // The rectangle (element frame) in the window frame, turned so that the direction points up.
  virtual void navigationRect(FXVRect& rect, int32_t direction) const;
  // One pass of a directional search over this element; true when it is the best so far.
  virtual bool navigationScore(FXVNavigation& context, int32_t direction, int32_t pass) const;
  // A fixed order of elements: by address.
  virtual bool precedes(const FXVTerminal* other) const;
  virtual bool follows(const FXVTerminal* other) const;
  // rect in the element's frame; region (what is left to paint) in the parent's frame.
  virtual void paint(FXDC* dc, const FXVRect& rect, FXRegion& region);
  // Lets the window's background picture show behind the rectangle (element frame).
  virtual void paintListBackground(FXDC* dc, const FXVRect& rect);

  // Schedules a repaint of a rectangle of the element frame on the hosting window.
  void update(const FXVRect& rect);
  // Whether a point of the parent's frame lies inside.
  bool contains(int32_t px, int32_t py) const {
    return x <= px && px < x + width && y <= py && py < y + height;
  }

  FXVContainer* getParent() const { return parent; }
  int32_t getX() const { return x; }
  int32_t getY() const { return y; }
  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  FXVRect getRect() const { return {x, y, width, height}; }
  uint32_t getFlags() const { return flags; }

 protected:
  // The parent's link is set by the containers that take the element in.
  friend class FXVContainer;

  FXVContainer* parent = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t flags = FlagLayout;
};
