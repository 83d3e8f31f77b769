#include <cstddef>
#include <cstdint>

#include "graphics/cursor.h"
#include "graphics/screen.h"
#include "graphics/vga_io.h"

namespace {

constexpr uint16_t kWriteMode1 = GrVgaRegister::word(GrVgaRegister::kMode, 1);
constexpr uint16_t kWriteMode2 = GrVgaRegister::word(GrVgaRegister::kMode, 2);
constexpr uint8_t kReadMapSelect = 4;
constexpr int kPlanes = 4;

size_t screenOffset(int x, int y) {
  return size_t(y) * size_t(grScreen.lineLength) + size_t(x) / 8;
}

size_t visibleBytes() { return size_t(grScreen.lineLength) * size_t(grScreen.height); }

}  // namespace

GrMaskedCursor4::GrMaskedCursor4(GrImage newPicture, const GrBitmap* newMask, int newHotX,
                                 int newHotY)
    : GrMaskedCursor(newPicture, newMask, newHotX, newHotY) {
  if (!savesInVideoMemory()) {
    ramSave_ = std::make_unique<uint8_t[]>(size_t(kPlanes) * size_t(saveRowBytes()) *
                                           size_t(picture.height > 0 ? picture.height : 0));
  }
}

bool GrMaskedCursor4::savesInVideoMemory() const {
  const size_t needed =
      visibleBytes() + size_t(saveRowBytes()) * size_t(picture.height > 0 ? picture.height : 0);
  return needed <= grScreen.mappedLength;
}

// Copies the byte columns of the drawn area between the screen and the save area: through the
// latches into the video memory after the visible lines (a byte moves all four planes), or plane
// by plane into memory when the mapping has no room there.
void GrMaskedCursor4::copySaveArea(bool toScreen) {
  GrVgaIo& vga = GrVga();
  const int first = drawn.x1 / 8;
  const int columns = (drawn.x2 + 7) / 8 - first;
  const int rowBytes = saveRowBytes();
  if (!ramSave_) {
    vga.writeRegister(kWriteMode1);
    for (int y = drawn.y1; y < drawn.y2; ++y) {
      const size_t screen = screenOffset(drawn.x1, y);
      const size_t save = visibleBytes() + size_t(y - drawn.y1) * size_t(rowBytes);
      for (int c = 0; c < columns; ++c) {
        vga.read(toScreen ? save + c : screen + c);
        vga.write(toScreen ? screen + c : save + c, 0);
      }
    }
    return;
  }
  const size_t planeBytes = size_t(rowBytes) * size_t(picture.height);
  if (!toScreen) {
    for (int plane = 0; plane < kPlanes; ++plane) {
      vga.writeRegister(GrVgaRegister::word(kReadMapSelect, uint8_t(plane)));
      for (int y = drawn.y1; y < drawn.y2; ++y) {
        for (int c = 0; c < columns; ++c) {
          ramSave_[plane * planeBytes + size_t(y - drawn.y1) * rowBytes + c] =
              vga.read(screenOffset(drawn.x1, y) + c);
        }
      }
    }
    vga.writeRegister(GrVgaRegister::word(kReadMapSelect, 0));
    return;
  }
  // Write mode 2 stores a palette index through the bit mask: one pixel at a time.
  vga.writeRegister(kWriteMode2);
  for (int y = drawn.y1; y < drawn.y2; ++y) {
    for (int c = 0; c < columns; ++c) {
      const size_t offset = screenOffset(drawn.x1, y) + c;
      const size_t at = size_t(y - drawn.y1) * rowBytes + c;
      for (int bit = 0; bit < 8; ++bit) {
        const uint8_t pixelBit = uint8_t(0x80 >> bit);
        int index = 0;
        for (int plane = 0; plane < kPlanes; ++plane) {
          if (ramSave_[plane * planeBytes + at] & pixelBit) index |= 1 << plane;
        }
        vga.writeRegister(GrVgaRegister::word(GrVgaRegister::kBitMask, pixelBit));
        vga.read(offset);
        vga.write(offset, uint8_t(index));
      }
    }
  }
  vga.writeRegister(GrVgaRegister::word(GrVgaRegister::kBitMask, 0xFF));
}

void GrMaskedCursor4::show() {
  computeAreas();
  if (drawn.x1 >= drawn.x2 || drawn.y1 >= drawn.y2) return;
  copySaveArea(false);
  GrVga().writeRegister(kWriteMode2);
  drawShape(*grScreen.screenContext, drawn, drawn.x1 - full.x1, drawn.y1 - full.y1);
  // What was saved is whole bytes.
  drawn.x1 &= ~7;
  drawn.x2 = (drawn.x2 + 7) & ~7;
}

void GrMaskedCursor4::restore(const GrRect&) {
  if (drawn.x1 >= drawn.x2 || drawn.y1 >= drawn.y2) return;
  copySaveArea(true);
}
