#pragma once
// The colour a window holds: a 32-bit colour word (red in the low byte, then green, blue and
// alpha) and a flag word. A value either holds the colour itself or, with OwnedCell set, owns a
// heap cell that holds it; copying copies the colour, never shares a cell. GUI thread only.

#include <cstdint>

class FXColorValue {
 public:
  // Flag bit: the colour lives in a cell that this value owns.
  static constexpr uint32_t OwnedCell = 0x10000000;

  FXColorValue() = default;
  // With OwnedCell in `flags` the colour goes into a new owned cell.
  explicit FXColorValue(uint32_t colour, uint32_t flags = 0);
  FXColorValue(const FXColorValue& other) { assign(other); }
  FXColorValue& operator=(const FXColorValue& other) { return assign(other); }
  // Frees the owned cell, if any.
  ~FXColorValue() { release(); }

  // A source that owns a cell gives this value a cell of its own (kept when it has one) with the
  // source's colour; any other source's colour is taken as it is and this value's cell is freed.
  // Then the flag word becomes the source's.
  FXColorValue& assign(const FXColorValue& source);
  // Frees the owned cell and clears OwnedCell; the value keeps its colour.
  void release();

  uint32_t getColor() const { return cell_ != nullptr ? *cell_ : colour_; }
  // Changes the colour where it is kept (the owned cell or the value itself).
  void setColor(uint32_t colour);
  uint32_t getFlags() const { return flags_; }
  // Changes every flag but OwnedCell, which follows the cell.
  void setFlags(uint32_t flags) { flags_ = (flags & ~OwnedCell) | (flags_ & OwnedCell); }
  bool ownsCell() const { return cell_ != nullptr; }

 private:
  uint32_t colour_ = 0;
  uint32_t flags_ = 0;
  // Set exactly when OwnedCell is.
  uint32_t* cell_ = nullptr;
};
