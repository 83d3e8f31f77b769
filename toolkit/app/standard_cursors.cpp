// The core's standard cursors and wait cursor: PNG pictures with fixed hot spots (the stock picture
// of their kind on displays without alpha pointers), 1-bit bitmap cursors, and one stock cursor.
// The pictures and bits are drawn at build time (toolkit/artmaker).

#include <cstdint>

#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/app/standard_cursor_art.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/draw/png_cursor.h"

namespace {

enum class Source : uint8_t { Png, Bitmap, Stock };

struct StandardCursor {
  Source source;
  // Stock kind of a PNG or stock cursor.
  uint8_t kind;
  // Side of a bitmap cursor's square.
  int32_t size;
  int32_t hotX;
  int32_t hotY;
};

// Index 0 to 22, then the wait cursor.
constexpr StandardCursor kStandardCursors[FXStandardCursorCount + 1] = {
    {Source::Png, 1, 0, 0, 0},         // 0
    {Source::Png, 2, 0, 6, 2},         // 1
    {Source::Png, 3, 0, 3, 10},        // 2
    {Source::Png, 7, 0, 13, 12},       // 3
    {Source::Bitmap, 0, 32, 11, 11},   // 4
    {Source::Bitmap, 0, 32, 11, 11},   // 5
    {Source::Bitmap, 0, 32, 5, 5},     // 6
    {Source::Png, 8, 0, 10, 10},       // 7
    {Source::Png, 6, 0, 6, 11},        // 8
    {Source::Png, 7, 0, 12, 8},        // 9
    {Source::Png, 11, 0, 9, 9},        // 10
    {Source::Stock, 10, 0, -1, -1},    // 11
    {Source::Png, 9, 0, 8, 8},         // 12
    {Source::Bitmap, 0, 32, 3, 2},     // 13
    {Source::Bitmap, 0, 32, 3, 2},     // 14
    {Source::Bitmap, 0, 32, 3, 2},     // 15
    {Source::Bitmap, 0, 32, 15, 15},   // 16
    {Source::Bitmap, 0, 16, 12, 3},    // 17
    {Source::Bitmap, 0, 16, 3, 3},     // 18
    {Source::Bitmap, 0, 16, 12, 12},   // 19
    {Source::Bitmap, 0, 16, 3, 12},    // 20
    {Source::Bitmap, 0, 32, 9, 9},     // 21
    {Source::Png, 12, 0, 0, 0},        // 22
    {Source::Png, 4, 0, 6, 12},        // wait
};

}  // namespace

FXCursor* fxnewstandardcursor(FXApp* application, uint32_t index) {
  if (index > FXWaitCursorIndex) return nullptr;
  const StandardCursor& cursor = kStandardCursors[index];
  const FXStandardCursorArt& art = kFXStandardCursorArt[index];
  switch (cursor.source) {
    case Source::Png:
      return new FXPNGCursor(application, art.data, art.size, cursor.kind, cursor.hotX,
                             cursor.hotY);
    case Source::Bitmap: {
      // The embedded bits outlive the cursor, which does not copy them.
      const uint32_t bitsSize = art.size / 2;
      return new FXCursor(application, art.data, art.data + bitsSize, cursor.size, cursor.size,
                          cursor.hotX, cursor.hotY);
    }
    case Source::Stock:
      break;
  }
  return new FXCursor(application, cursor.kind);
}

FXId* fxcursorid(FXCursor* cursor) { return cursor; }
