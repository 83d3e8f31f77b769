#include "graphics/context_bases.h"

#include "graphics/paint.h"
#include "graphics/screen.h"

namespace GrClip {

void set(GrRegion& clip, const GrRegion& limit, const GrRegion& region, int32_t originX,
         int32_t originY) {
  clip.assign(region);
  clip.translate(originX, originY);
  clip.intersect(limit);
}

void get(const GrRegion& clip, GrRegion& region, int32_t originX, int32_t originY) {
  region.assign(clip);
  region.translate(-originX, -originY);
}

void excludeRect(GrRegion& clip, const GrRect& rect, int32_t originX, int32_t originY) {
  clip.subtractRect({rect.x1 + originX, rect.y1 + originY, rect.x2 + originX, rect.y2 + originY});
}

void excludeRegion(GrRegion& clip, const GrRegion& region, int32_t originX, int32_t originY) {
  GrRegion moved;
  moved.assign(region);
  moved.translate(originX, originY);
  clip.subtract(moved);
}

void anchorPattern(uint8_t pattern[8], const uint8_t rows[8], int32_t qx, int32_t qy) {
  const int shift = qx & 7;
  for (int i = 0; i < 8; ++i) {
    const unsigned row = rows[(i - qy) & 7];
    pattern[i] = static_cast<uint8_t>((row << shift) | (row >> ((8 - shift) & 7)));
  }
}

}  // namespace GrClip

GrScreenContextBase::GrScreenContextBase(const GrRegion& limit, int32_t baseX, int32_t baseY)
    : GrClippedContext(baseX, baseY) {
  limit_.assign(limit);
  clip_.assign(limit);
}

uint8_t* GrScreenContextBase::surfaceBase() const { return grScreen.frameBuffer; }
int GrScreenContextBase::surfaceLineLength() const { return grScreen.lineLength; }
int GrScreenContextBase::surfaceWidth() const { return grScreen.width; }
int GrScreenContextBase::surfaceHeight() const { return grScreen.height; }
int32_t* GrScreenContextBase::diffusionBuffer() const { return grScreen.ditherRow.get(); }
int GrScreenContextBase::diffusionStride() const { return grScreen.width; }
void GrScreenContextBase::beginPaint(const GrRegion& region) { GrBeginPaint(region); }
void GrScreenContextBase::beginPaint(const GrRect& rect) {
  GrRegion region;
  region.setRect(rect);
  GrBeginPaint(region);
}
void GrScreenContextBase::endPaint() { GrEndPaint(); }
