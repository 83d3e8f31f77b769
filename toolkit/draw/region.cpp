#include "toolkit/draw/region.h"

#include "graphics/region.h"

FXRegion::FXRegion() : region_(std::make_unique<GrRegion>()) {}

FXRegion::FXRegion(const FXRegion& other) : FXRegion() { region_->assign(*other.region_); }

FXRegion::~FXRegion() = default;

FXRegion FXRegion::fromRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  FXRegion result;
  result.region_->setRect(x, y, x + w, y + h);
  return result;
}

FXRegion FXRegion::fromRectangle(const FXRectangle& rectangle) {
  return fromRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
}

FXRegion& FXRegion::copy(const FXRegion& other) {
  region_->assign(*other.region_);
  return *this;
}

bool FXRegion::empty() const { return !region_->hasArea(); }

bool FXRegion::contains(int32_t x, int32_t y) const { return region_->contains(x, y); }

FXRectangle FXRegion::bounds() const {
  GrRect box;
  region_->getBounds(box);
  return FXRectangle(int16_t(box.x1), int16_t(box.y1), int16_t(box.x2 - box.x1),
                     int16_t(box.y2 - box.y1));
}

FXRegion& FXRegion::offset(int32_t dx, int32_t dy) {
  if (dx != 0 || dy != 0) region_->translate(dx, dy);
  return *this;
}

FXRegion& FXRegion::operator+=(const FXRegion& other) {
  region_->unite(*other.region_);
  return *this;
}

FXRegion& FXRegion::operator*=(const FXRegion& other) {
  region_->intersect(*other.region_);
  return *this;
}

FXRegion& FXRegion::operator-=(const FXRegion& other) {
  region_->subtract(*other.region_);
  return *this;
}

namespace {

// fromRect's rectangle; an empty one has no pixels.
GrRect fromRectArea(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return GrRect{};
  return GrRect{x, y, x + w, y + h};
}

}  // namespace

FXRegion& FXRegion::setRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  region_->setRect(fromRectArea(x, y, w, h));
  return *this;
}

FXRegion& FXRegion::uniteRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  region_->uniteRect(fromRectArea(x, y, w, h));
  return *this;
}

FXRegion& FXRegion::intersectRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  region_->intersectRect(fromRectArea(x, y, w, h));
  return *this;
}

FXRegion& FXRegion::subtractRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  region_->subtractRect(fromRectArea(x, y, w, h));
  return *this;
}

FXRegion& FXRegion::operator^=(const FXRegion& other) {
  // Their part is taken before ours changes, so that `other` may be this region itself.
  GrRegion theirs;
  theirs.assign(*other.region_);
  theirs.subtract(*region_);
  region_->subtract(*other.region_);
  region_->unite(theirs);
  return *this;
}

// The graphics layer keeps one representation per point set, so equal sets compare equal.
bool FXRegion::operator==(const FXRegion& other) const { return *region_ == *other.region_; }
