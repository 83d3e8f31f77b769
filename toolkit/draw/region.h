#pragma once
// A set of pixels for clipping and filling: owns one banded region of the graphics layer and
// holds only its pointer. Copies are deep. Regions share the graphics layer's scratch state, so
// they are used on the GUI thread only.

#include <cstdint>
#include <memory>

#include "toolkit/draw/rectangle.h"

class GrRegion;

class FXRegion {
 public:
  // Empty.
  FXRegion();
  FXRegion(const FXRegion& other);
  FXRegion& operator=(const FXRegion& other) { return copy(other); }
  ~FXRegion();

  // The pixels of one rectangle; an empty rectangle gives an empty region.
  static FXRegion fromRect(int32_t x, int32_t y, int32_t w, int32_t h);
  static FXRegion fromRectangle(const FXRectangle& rectangle);

  FXRegion& copy(const FXRegion& other);

  bool empty() const;
  bool contains(int32_t x, int32_t y) const;
  // The bounding box; (0, 0, 0, 0) for an empty region.
  FXRectangle bounds() const;
  FXRegion& offset(int32_t dx, int32_t dy);

  // Union, intersection, difference and symmetric difference, in place.
  FXRegion& operator+=(const FXRegion& other);
  FXRegion& operator*=(const FXRegion& other);
  FXRegion& operator-=(const FXRegion& other);
  FXRegion& operator^=(const FXRegion& other);

  // The same with the region of one rectangle (fromRect's), without making that region: a
  // paint clips and cuts many rectangles, and each region made would allocate.
  FXRegion& setRect(int32_t x, int32_t y, int32_t w, int32_t h);
  FXRegion& uniteRect(int32_t x, int32_t y, int32_t w, int32_t h);
  FXRegion& intersectRect(int32_t x, int32_t y, int32_t w, int32_t h);
  FXRegion& subtractRect(int32_t x, int32_t y, int32_t w, int32_t h);

  bool operator==(const FXRegion& other) const;

  // For the drawing context, which hands it to the graphics layer.
  const GrRegion& grRegion() const { return *region_; }
  GrRegion& grRegion() { return *region_; }

 private:
  std::unique_ptr<GrRegion> region_;
};

inline FXRegion operator+(FXRegion left, const FXRegion& right) { return left += right; }
inline FXRegion operator*(FXRegion left, const FXRegion& right) { return left *= right; }
inline FXRegion operator-(FXRegion left, const FXRegion& right) { return left -= right; }
inline FXRegion operator^(FXRegion left, const FXRegion& right) { return left ^= right; }
