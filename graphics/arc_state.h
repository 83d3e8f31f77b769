#pragma once
// The scan state of the ellipse and arc rasteriser that every context shares: the set-up turns a
// box and an angle range into the arc region (already clipped) and up to two wedge trapezoids,
// and the midpoint walk steps from the ellipse's widest rows out to its top and bottom with
// 64-bit integer terms. Lives on the stack of one drawArc or fillArc call.

#include <cstdint>
#include <vector>

#include "graphics/region.h"

struct GrWedgePoint {
  int32_t x = 0;
  int32_t y = 0;
};

// P0 to P1 is the left edge, P2 to P3 the right edge.
struct GrWedge {
  GrWedgePoint p[4];
};

// The midpoint walk alone, plain values that a drawing loop may copy and keep in registers.
struct GrArcWalk {
  // The four symmetric points of the current step: (left, top), (right, top), (left, bottom),
  // (right, bottom).
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  uint8_t* topRow = nullptr;
  uint8_t* bottomRow = nullptr;
  int32_t lineLength = 0;
  int32_t topLimit = 0;
  int64_t a2 = 0;
  int64_t b2 = 0;
  int64_t p = 0;
  int64_t q = 0;
  int64_t e = 0;

  // Sets the walk's terms for the box at (x, y) of w x h pixels; the rows' addresses are taken
  // from `pixelBase`.
  void begin(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* pixelBase,
             int32_t surfaceLineLength);
  // Moves by one step of the outline walk; false once the walk is over.
  bool step();
  // Moves the columns inwards while the decision term asks for it, never past each other.
  void moveColumnsIn();
  // Moves the rows one outwards.
  void moveRowsOut();
};

struct GrArcState : GrArcWalk {
  GrRegion region;
  GrWedge wedges[2];
  uint32_t wedgeCount = 0;

  // Box at (x, y) of w x h pixels; angles in 1/64 degree, 0 to the right of the centre and
  // positive counter-clockwise. An empty region afterwards means nothing is to be drawn.
  void init(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent,
            uint8_t* pixelBase, int32_t surfaceLineLength, const GrRegion& clip);
};

// A state of the outline walk in its box's own terms: the left column and the top row; the right
// column and the bottom row mirror them.
struct GrArcStep {
  int32_t left;
  int32_t top;
};

// Boxes up to this side keep their walk's states; larger ones walk (a large arc mostly off the
// surface stops its walk early).
constexpr int32_t kGrArcStepsSide = 2048;

// The states of the outline walk of a w x h box (sides up to kGrArcStepsSide), first to last.
// The last size's states are kept per thread: a rim drawn row after row walks once.
const std::vector<GrArcStep>& GrArcSteps(int32_t w, int32_t h);

// The walk runs once a pixel row or column: inline.
inline bool GrArcWalk::step() {
  if (right - left < 2) return false;
  if (e < 0) {
    ++left;
    --right;
    p -= b2;
    e += p;
    if (e < 0) return true;
  }
  moveRowsOut();
  return true;
}

inline void GrArcWalk::moveColumnsIn() {
  // For an interior two pixels wide the column term reaches 0 and the decision term stays
  // negative: without the bound the loop would never end.
  while (e < 0 && left < right) {
    ++left;
    --right;
    p -= b2;
    e += p;
  }
}

inline void GrArcWalk::moveRowsOut() {
  --top;
  ++bottom;
  topRow = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(topRow) -
                                      static_cast<uintptr_t>(intptr_t{lineLength}));
  bottomRow = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(bottomRow) +
                                         static_cast<uintptr_t>(intptr_t{lineLength}));
  q += a2;
  e -= q;
}
