#pragma once
// The drawing interface every piece of toolkit and application painting goes through. Points,
// segments, rectangles and arcs are 16-bit; coordinates are relative to the drawable plus the
// current origin. Colours are 0xAABBGGRR words. GUI thread only.

#include <cstdint>

class FXApp;
class FXFont;
class FXIcon;
class FXId;
class FXImage;
class FXRegion;
struct FXRectangle;

struct FXPoint {
  int16_t x = 0;
  int16_t y = 0;
};

struct FXSegment {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
};

// Angles in 64ths of a degree, 23040 a full circle.
struct FXArc {
  int16_t x = 0;
  int16_t y = 0;
  int16_t w = 0;
  int16_t h = 0;
  int16_t start = 0;
  int16_t extent = 0;
};

// Bitmaps (for drawBitmap, stipples and clip masks) are any toolkit objects whose platform
// handle is a graphics-layer 1-bit bitmap.
class FXDC {
 public:
  FXDC() = default;
  FXDC(const FXDC&) = delete;
  FXDC& operator=(const FXDC&) = delete;
  virtual ~FXDC() = default;

  virtual uint32_t pixelAt(int32_t x, int32_t y) = 0;
  virtual void plotPoint(int32_t x, int32_t y) = 0;
  virtual void plotPoints(const FXPoint* points, uint32_t count) = 0;
  virtual void plotPointsRelative(const FXPoint* points, uint32_t count) = 0;
  virtual void strokeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  virtual void strokePolyline(const FXPoint* points, uint32_t count) = 0;
  virtual void strokePolylineRelative(const FXPoint* points, uint32_t count) = 0;
  virtual void strokeSegments(const FXSegment* segments, uint32_t count) = 0;
  virtual void strokeRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void strokeRects(const FXRectangle* rectangles, uint32_t count) = 0;
  virtual void strokeArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                         int32_t extent) = 0;
  virtual void strokeArcs(const FXArc* arcs, uint32_t count) = 0;
  virtual void paintRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void paintRects(const FXRectangle* rectangles, uint32_t count) = 0;
  virtual void paintRegion(const FXRegion& region) = 0;
  virtual void paintArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                        int32_t extent) = 0;
  virtual void paintArcs(const FXArc* arcs, uint32_t count) = 0;
  virtual void paintPolygon(const FXPoint* points, uint32_t count) = 0;
  virtual void paintConcavePolygon(const FXPoint* points, uint32_t count) = 0;
  virtual void paintComplexPolygon(const FXPoint* points, uint32_t count) = 0;
  virtual void paintPolygonRelative(const FXPoint* points, uint32_t count) = 0;
  virtual void paintConcavePolygonRelative(const FXPoint* points, uint32_t count) = 0;
  virtual void paintComplexPolygonRelative(const FXPoint* points, uint32_t count) = 0;
  virtual void paintHatchFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness) = 0;
  virtual void reserved() = 0;
  virtual void drawImage(const FXImage* image, int32_t x, int32_t y) = 0;
  virtual void drawImage(const FXRectangle& area, const FXImage* image, int32_t sx, int32_t sy) = 0;
  virtual void drawBitmap(const FXId* bitmap, int32_t x, int32_t y) = 0;
  virtual void drawBitmap(const FXRectangle& area, const FXId* bitmap, int32_t sx, int32_t sy) = 0;
  virtual void drawImageBlended(const FXImage* image, int32_t x, int32_t y,
                                const uint8_t blend[4]) = 0;
  virtual void drawImageBlended(const FXRectangle& area, const FXImage* image, int32_t sx,
                                int32_t sy, const uint8_t blend[4]) = 0;
  virtual void drawIcon(const FXIcon* icon, int32_t x, int32_t y) = 0;
  virtual void drawIcon(const FXRectangle& area, const FXIcon* icon, int32_t sx, int32_t sy) = 0;
  virtual void drawIconShaded(const FXIcon* icon, int32_t x, int32_t y) = 0;
  virtual void drawIconShaded(const FXRectangle& area, const FXIcon* icon, int32_t sx,
                              int32_t sy) = 0;
  virtual void drawIconSunken(const FXIcon* icon, int32_t x, int32_t y) = 0;
  virtual void drawIconSunken(const FXRectangle& area, const FXIcon* icon, int32_t sx,
                              int32_t sy) = 0;
  virtual void drawString(int32_t x, int32_t y, const char16_t* text, uint32_t length) = 0;
  virtual void drawStringOpaque(int32_t x, int32_t y, const char16_t* text, uint32_t length) = 0;
  virtual void grabArea(const FXRectangle& area, FXImage* image, int32_t x, int32_t y) = 0;
  virtual void setForeColor(uint32_t colour) = 0;
  virtual uint32_t foreColor() const = 0;
  virtual void setBackColor(uint32_t colour) = 0;
  virtual uint32_t backColor() const = 0;
  virtual void setDashes(uint32_t offset, const int16_t* pattern, uint32_t length) = 0;
  virtual const int16_t* dashPattern() const = 0;
  virtual uint32_t dashOffset() const = 0;
  virtual uint32_t dashLength() const = 0;
  virtual void setLineWidth(uint32_t width) = 0;
  virtual uint32_t lineWidth() const = 0;
  virtual void setLineCap(int32_t cap) = 0;
  virtual int32_t lineCap() const = 0;
  virtual void setLineJoin(int32_t join) = 0;
  virtual int32_t lineJoin() const = 0;
  virtual void setLineStyle(int32_t style) = 0;
  virtual int32_t lineStyle() const = 0;
  virtual void setFillMode(int32_t mode) = 0;
  virtual int32_t fillMode() const = 0;
  virtual void setFillRule(int32_t rule) = 0;
  virtual int32_t fillRule() const = 0;
  virtual void setRasterFunction(int32_t code) = 0;
  virtual int32_t rasterFunction() const = 0;
  virtual void setTile(const FXImage* image, int32_t x, int32_t y) = 0;
  virtual FXImage* tileImage() const = 0;
  virtual void setStipple(const FXId* bitmap, int32_t x, int32_t y) = 0;
  virtual const FXId* stippleBitmap() const = 0;
  virtual void setStipple(int32_t pattern, int32_t x, int32_t y) = 0;
  virtual int32_t stipplePattern() const = 0;
  virtual void clipToRegion(const FXRegion& region) = 0;
  virtual void clipToRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void clipToRect(const FXRectangle& rectangle) = 0;
  virtual void clipRegion(FXRegion& region) = 0;
  virtual void clipBounds(FXRectangle& bounds) = 0;
  virtual void excludeRect(const FXRectangle& rectangle) = 0;
  virtual void excludeRegion(const FXRegion& region) = 0;
  virtual void resetClip() = 0;
  virtual void setClipMask(const FXId* bitmap, int32_t x, int32_t y) = 0;
  virtual void clearClipMask() = 0;
  virtual void setTextFont(FXFont* font) = 0;
  virtual FXFont* textFont() const = 0;
  virtual void clipChildren(bool on) = 0;
  virtual void drawFocusRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual bool hasCapability(int32_t number) = 0;
  virtual void setOrigin(int32_t x, int32_t y) = 0;
  virtual void moveOrigin(int32_t dx, int32_t dy) = 0;
  virtual void origin(int32_t& x, int32_t& y) = 0;
  virtual FXApp* application() const = 0;
  // The same as pixelAt.
  virtual uint32_t readPixel(int32_t x, int32_t y) = 0;
};
