#pragma once
// One iterator over a layout's style map that walks in step with the segments: it steps forward
// or back from the record it stands on instead of searching from the start.

#include <climits>
#include <cstdint>
#include <map>

#include "widgets/richtext/text_layout.h"

class FXVTextLayout::StyleCursor {
 public:
  using Map = std::map<int32_t, style>;
  explicit StyleCursor(const Map& map) : map(map), at_(map.begin()), next_(following(at_)) {}

  bool valid() const { return at_ != map.end(); }
  const style& current() const { return at_->second; }
  // Stands on the record with the greatest position not above `position`, or on the first.
  const style& seek(int32_t position) {
    if (at_ != map.end() && at_->first > position && at_ != map.begin()) {
      while (at_->first > position && at_ != map.begin()) --at_;
      next_ = following(at_);
    }
    // The record after the current one is kept: a seek that does not move walks no tree.
    while (next_ != map.end() && next_->first <= position) {
      at_ = next_;
      ++next_;
    }
    return at_->second;
  }
  // The position of the next record after the current one, INT32_MAX when none.
  int32_t nextPosition() const { return next_ == map.end() ? INT32_MAX : next_->first; }
  const style& nextStyle() const { return next_->second; }
  void step() {
    at_ = next_;
    next_ = following(at_);
  }

 private:
  Map::const_iterator following(Map::const_iterator at) const {
    return at == map.end() ? at : std::next(at);
  }

  const Map& map;
  Map::const_iterator at_;
  Map::const_iterator next_;
};

namespace richtext {

// Layout arithmetic runs in wider integers; the records keep 16 or 32 bits, clamped instead of
// wrapped.
inline int16_t Clamp16(int64_t value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}
inline int32_t Clamp32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Whether a later record starts a new measuring run: a change of the font-bearing flag bits 0xF0
// or of the font name.
inline bool ChangesRun(const FXVTextLayout::style& from, const FXVTextLayout::style& to) {
  return ((from.flags ^ to.flags) & 0xF0) != 0 || from.fontName != to.fontName;
}

}  // namespace richtext
