// The core's standard cursors and wait cursor. Picture cursors show the stock picture of their
// kind; bitmap cursors are 1-bit cross-hairs centred on their hot spot, so that the point they
// act on is plain to see.

#include <array>
#include <cstdint>

#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/draw/cursor.h"

namespace {

struct StandardCursor {
  // Stock kind, or 0 for a bitmap cursor.
  uint8_t kind;
  int32_t size;
  int32_t hotX;
  int32_t hotY;
};

// Index 0 to 22, then the wait cursor. The hot spots of picture cursors are those their PNG
// pictures will have; the stock pictures bring their own.
constexpr StandardCursor kStandardCursors[FXStandardCursorCount + 1] = {
    {1, 0, 0, 0},     // 0
    {2, 0, 6, 2},     // 1
    {3, 0, 3, 10},    // 2
    {7, 0, 13, 12},   // 3
    {0, 32, 11, 11},  // 4
    {0, 32, 11, 11},  // 5
    {0, 32, 5, 5},    // 6
    {8, 0, 10, 10},   // 7
    {6, 0, 6, 11},    // 8
    {7, 0, 12, 8},    // 9
    {11, 0, 9, 9},    // 10
    {10, 0, -1, -1},  // 11
    {9, 0, 8, 8},     // 12
    {0, 32, 3, 2},    // 13
    {0, 32, 3, 2},    // 14
    {0, 32, 3, 2},    // 15
    {0, 32, 15, 15},  // 16
    {0, 16, 12, 3},   // 17
    {0, 16, 3, 3},    // 18
    {0, 16, 12, 12},  // 19
    {0, 16, 3, 12},   // 20
    {0, 32, 9, 9},    // 21
    {12, 0, 0, 0},    // 22
    {4, 0, 6, 12},    // wait
};

constexpr int32_t kArm = 6;
constexpr size_t kMaxBytes = size_t(FXCursorMaxSide / 8) * FXCursorMaxSide;

// Source and mask bits of a bitmap cursor; they live as long as the process, as the cursor does
// not copy them.
struct CrossHair {
  std::array<uint8_t, kMaxBytes> source{};
  std::array<uint8_t, kMaxBytes> mask{};
};

void setBit(std::array<uint8_t, kMaxBytes>& bits, int32_t size, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= size || y >= size) return;
  bits[size_t(y) * size_t((size + 7) / 8) + size_t(x) / 8] |= uint8_t(1u << (x % 8));
}

// A one-pixel cross through the hot spot with a one-pixel border of mask around it.
CrossHair drawCrossHair(const StandardCursor& cursor) {
  CrossHair picture;
  for (int32_t step = -kArm; step <= kArm; ++step) {
    setBit(picture.source, cursor.size, cursor.hotX + step, cursor.hotY);
    setBit(picture.source, cursor.size, cursor.hotX, cursor.hotY + step);
    for (int32_t side = -1; side <= 1; ++side) {
      for (int32_t end = -1; end <= 1; ++end) {
        setBit(picture.mask, cursor.size, cursor.hotX + step + end, cursor.hotY + side);
        setBit(picture.mask, cursor.size, cursor.hotX + side, cursor.hotY + step + end);
      }
    }
  }
  return picture;
}

const CrossHair& crossHairOf(uint32_t index) {
  static const auto pictures = [] {
    std::array<CrossHair, FXStandardCursorCount + 1> all{};
    for (uint32_t i = 0; i < all.size(); ++i)
      if (kStandardCursors[i].kind == 0) all[i] = drawCrossHair(kStandardCursors[i]);
    return all;
  }();
  return pictures[index];
}

}  // namespace

FXCursor* fxnewstandardcursor(FXApp* application, uint32_t index) {
  if (index > FXWaitCursorIndex) return nullptr;
  const StandardCursor& cursor = kStandardCursors[index];
  if (cursor.kind != 0) return new FXCursor(application, cursor.kind);
  const CrossHair& picture = crossHairOf(index);
  return new FXCursor(application, picture.source.data(), picture.mask.data(), cursor.size,
                      cursor.size, cursor.hotX, cursor.hotY);
}

FXId* fxcursorid(FXCursor* cursor) { return cursor; }
