#include "toolkit/draw/rectangle.h"

#include <algorithm>

#include "toolkit/io/stream.h"

namespace {

// Edges are summed in full width and stored back in 16 bits, as the fields hold them.
FXRectangle fromEdges(int left, int top, int right, int bottom) {
  return FXRectangle(int16_t(left), int16_t(top), int16_t(right - left), int16_t(bottom - top));
}

int rightOf(const FXRectangle& r) { return r.x + r.w; }
int bottomOf(const FXRectangle& r) { return r.y + r.h; }

}  // namespace

FXRectangle& FXRectangle::intersect(const FXRectangle& other) {
  *this = intersectionOf(*this, other);
  if (empty()) *this = FXRectangle();
  return *this;
}

FXRectangle& FXRectangle::unite(const FXRectangle& other) {
  if (other.empty()) return *this;
  *this = empty() ? other : unionOf(*this, other);
  return *this;
}

FXRectangle FXRectangle::unionOf(const FXRectangle& a, const FXRectangle& b) {
  return fromEdges(std::min<int>(a.x, b.x), std::min<int>(a.y, b.y),
                   std::max(rightOf(a), rightOf(b)), std::max(bottomOf(a), bottomOf(b)));
}

FXRectangle FXRectangle::intersectionOf(const FXRectangle& a, const FXRectangle& b) {
  return fromEdges(std::max<int>(a.x, b.x), std::max<int>(a.y, b.y),
                   std::min(rightOf(a), rightOf(b)), std::min(bottomOf(a), bottomOf(b)));
}

FXRectangle& FXRectangle::expand(int16_t left, int16_t right, int16_t top, int16_t bottom) {
  *this = FXRectangle(int16_t(x - left), int16_t(y - top), int16_t(w + left + right),
                      int16_t(h + top + bottom));
  return *this;
}

FXRectangle& FXRectangle::inset(int16_t left, int16_t right, int16_t top, int16_t bottom) {
  *this = FXRectangle(int16_t(x + left), int16_t(y + top), int16_t(w - left - right),
                      int16_t(h - top - bottom));
  return *this;
}

void FXRectangle::save(FXStream& stream) const {
  stream.save16(x);
  stream.save16(y);
  stream.save16(w);
  stream.save16(h);
}

void FXRectangle::load(FXStream& stream) {
  stream.load16(x);
  stream.load16(y);
  stream.load16(w);
  stream.load16(h);
}
