#pragma once
// One iterator over a layout's style records that walks in step with the segments: it steps
// forward or back from the record it stands on instead of searching from the start. It walks the
// layout's flat index of the records, not the map's tree.

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "widgets/richtext/text_layout.h"

class FXVTextLayout::StyleCursor {
 public:
  using Index = std::vector<std::pair<int32_t, const style*>>;
  explicit StyleCursor(const Index& index) : records(index) {}

  bool valid() const { return at_ < records.size(); }
  const style& current() const { return *records[at_].second; }
  // Stands on the record with the greatest position not above `position`, or on the first.
  const style& seek(int32_t position) {
    // A cursor kept over a new parse may stand past a shorter index.
    if (at_ >= records.size() && !records.empty()) at_ = records.size() - 1;
    while (at_ > 0 && records[at_].first > position) --at_;
    while (at_ + 1 < records.size() && records[at_ + 1].first <= position) ++at_;
    return current();
  }
  // The position of the next record after the current one, INT32_MAX when none.
  int32_t nextPosition() const {
    return at_ + 1 < records.size() ? records[at_ + 1].first : INT32_MAX;
  }
  const style& nextStyle() const { return *records[at_ + 1].second; }
  void step() { ++at_; }

 private:
  const Index& records;
  size_t at_ = 0;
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
