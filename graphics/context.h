#pragma once
// The one drawing interface of the graphics layer: every surface, the frame buffer in each pixel
// format and every off-screen image, is drawn through a GrContext. A context belongs to the thread
// that draws with it (the GUI thread) and takes no lock. Operations take origin coordinates unless
// their name ends in Direct; rectangles exclude their right and bottom edges. Colours are packed
// 0x00BBGGRR words. Nothing is reported: what falls outside the clip region is not drawn.

#include <cstdint>

#include "graphics/region.h"
#include "graphics/types.h"

struct GrImage;
struct GrBitmap;

class GrContext {
 public:
  GrContext() = default;
  GrContext(const GrContext&) = delete;
  GrContext& operator=(const GrContext&) = delete;
  virtual ~GrContext() = default;

  virtual void setClipRegion(const GrRegion& region) = 0;
  virtual void getClipRegion(GrRegion& region) = 0;
  virtual void excludeClipRect(const GrRect& rect) = 0;
  virtual void excludeClipRegion(const GrRegion& region) = 0;
  virtual void resetClip() = 0;
  virtual void getClipBox(GrRect& box) = 0;
  virtual void setOrigin(int32_t x, int32_t y) = 0;
  virtual void getOrigin(int32_t& x, int32_t& y) = 0;
  virtual void setBackground(uint32_t colour) = 0;
  virtual void setForeground(uint32_t colour) = 0;
  // Row i of the pattern becomes rows[(i - phase y) & 7] rotated left by (phase x & 7).
  virtual void setPattern(const uint8_t rows[8], int32_t phaseX, int32_t phaseY,
                          uint8_t transparent) = 0;
  // 4 copies; every other function (1 to 16) inverts.
  virtual void setRasterOp(int32_t function) = 0;
  virtual int32_t getRasterOp() = 0;
  virtual uint32_t readPixel(int32_t x, int32_t y) = 0;
  virtual void drawPoint(int32_t x, int32_t y) = 0;
  virtual void fillRegion(const GrRegion& region) = 0;
  // Fills each rectangle in its colour, in list order: later ones cover earlier ones. The
  // foreground is left at the last colour, as filling them one by one would leave it.
  virtual void fillColourRects(const GrColourRect* rects, uint32_t count);
  virtual void fillRegionAlpha(const GrRegion& region, uint8_t alpha) = 0;
  virtual void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // Angles in 1/64 degree; the box is (w + 1) x (h + 1).
  virtual void drawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1,
                       int32_t angle2) = 0;
  virtual void fillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t angle1,
                       int32_t angle2) = 0;
  virtual void fillPolygon(const GrPoint* points, uint32_t count) = 0;
  // y is the baseline.
  virtual void drawText8(int32_t x, int32_t y, const uint8_t* codes, uint32_t count, GrFont* font,
                         uint8_t transparent) = 0;
  virtual void drawText16(int32_t x, int32_t y, const uint16_t* codes, uint32_t count, GrFont* font,
                          uint8_t transparent) = 0;
  virtual void drawBitmap(int32_t x, int32_t y, const GrBitmap& bitmap) = 0;
  virtual void drawBitmapStencil(int32_t x, int32_t y, const GrBitmap& bitmap) = 0;
  virtual void drawImageMasked(const GrRect& rect, const GrImage& image, const GrBitmap& mask,
                               int32_t sx, int32_t sy) = 0;
  virtual void drawImage(const GrRect& rect, const GrImage& image, int32_t sx, int32_t sy) = 0;
  virtual void drawImageAlpha(const GrRect& rect, const GrImage* image, int32_t sx, int32_t sy,
                              GrBlendFlags flags) = 0;
  virtual void readImage(const GrRect& rect, GrImage& image, int32_t dx, int32_t dy) = 0;
  virtual void drawImageMaskedDirect(const GrRect& rect, const GrImage& image, const GrBitmap& mask,
                                     int32_t sx, int32_t sy) = 0;
  virtual void drawImageDirect(const GrRect& rect, const GrImage& image, int32_t sx,
                               int32_t sy) = 0;
  virtual void drawImageAlphaDirect(const GrRect& rect, const GrImage* image, int32_t sx,
                                    int32_t sy, GrBlendFlags flags) = 0;
  virtual void readImageDirect(const GrRect& rect, GrImage& image, int32_t dx, int32_t dy) = 0;
  // Copies pixels of another context (or this one) through its readPixel.
  virtual void drawContext(const GrRect& rect, GrContext& source, int32_t sx, int32_t sy) = 0;
  // Moves the pixels of the rectangle by (dx, dy) on this surface, overlap included: the source
  // is read wherever the context's limit holds it, whatever the clip; the target keeps to the clip.
  // False, with nothing drawn, where the surface cannot be read back (the planar screen): the
  // caller repaints instead.
  virtual bool copyArea(const GrRect&, int32_t, int32_t) { return false; }
};

// A context that draws into an off-screen image.
class GrContextI : public GrContext {
 public:
  // Stores a whole picture of RGBA records, `step` bytes apart, into the image.
  virtual void putRGBA(const uint8_t* rgba, int32_t step) = 0;
  // The same with error diffusion; only pixels whose mask byte is 255 are stored.
  virtual void putRGBADithered(const uint8_t* rgba, const uint8_t* mask, int32_t step) = 0;
  // Reads the whole image as red, green, blue records `step` bytes apart.
  virtual void getRGB(uint8_t* rgb, int32_t step) = 0;
  virtual void setBaseOrigin(int32_t x, int32_t y) = 0;
  virtual void setLimitRegion(const GrRegion& region) = 0;
};
