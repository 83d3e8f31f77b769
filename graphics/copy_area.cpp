// The plain form of a context's area copy, for surfaces without a faster one (the planar screen,
// test contexts): the source goes through an image in the screen's format, so overlap is safe.

#include "graphics/context.h"
#include "graphics/image.h"

void GrContext::copyArea(const GrRect& rect, int32_t dx, int32_t dy) {
  const int width = rect.x2 - rect.x1;
  const int height = rect.y2 - rect.y1;
  if (width <= 0 || height <= 0) return;
  GrImage image;
  image.init(width, height, 0);
  // The source is read whatever the clip: only the target keeps to it.
  GrRegion clip;
  getClipRegion(clip);
  resetClip();
  readImage(rect, image, 0, 0);
  setClipRegion(clip);
  drawImage(GrRect{rect.x1 + dx, rect.y1 + dy, rect.x2 + dx, rect.y2 + dy}, image, 0, 0);
  image.release();
}
