#pragma once
// The toolkit's rectangle: a corner and a size in 16-bit pixels, covering columns x to x+w-1 and
// rows y to y+h-1. A width or height of 0 or less makes it empty. Plain value.

#include <cstdint>

class FXStream;

struct FXRectangle {
  int16_t x = 0;
  int16_t y = 0;
  int16_t w = 0;
  int16_t h = 0;

  FXRectangle() = default;
  FXRectangle(int16_t x, int16_t y, int16_t w, int16_t h) : x(x), y(y), w(w), h(h) {}

  bool empty() const { return w <= 0 || h <= 0; }

  // In place; a result without area becomes (0, 0, 0, 0).
  FXRectangle& intersect(const FXRectangle& other);
  FXRectangle& intersectWith(const FXRectangle& other) { return intersect(other); }
  // In place: an empty other changes nothing, an empty this becomes other, otherwise the
  // bounding box of both.
  FXRectangle& unite(const FXRectangle& other);
  // The bounding box of both, empty or not.
  static FXRectangle unionOf(const FXRectangle& a, const FXRectangle& b);
  // From the larger left and top edges to the smaller right and bottom ones: disjoint
  // rectangles give a width or height of 0 or less, which is kept.
  static FXRectangle intersectionOf(const FXRectangle& a, const FXRectangle& b);

  FXRectangle& expand(int16_t n) { return expand(n, n, n, n); }
  FXRectangle& expand(int16_t dx, int16_t dy) { return expand(dx, dx, dy, dy); }
  FXRectangle& expand(int16_t left, int16_t right, int16_t top, int16_t bottom);
  FXRectangle& inset(int16_t n) { return inset(n, n, n, n); }
  FXRectangle& inset(int16_t dx, int16_t dy) { return inset(dx, dx, dy, dy); }
  FXRectangle& inset(int16_t left, int16_t right, int16_t top, int16_t bottom);

  // Four 16-bit items: x, y, w, h.
  void save(FXStream& stream) const;
  void load(FXStream& stream);

  bool operator==(const FXRectangle&) const = default;
};
