#pragma once
// The drawing context on a window or an image: keeps the attributes, hands each call to the
// graphics-layer context that the drawable's platform half supplies, and adds outlines without
// doubled corners, hatched frames, the focus rectangle, the shaded and sunken icon looks and the
// clipped part forms. Made through one of the three factories and deleted when done; the
// drawable must stay alive and created meanwhile. GUI thread only.

#include <cstdint>
#include <memory>

#include "toolkit/core/id.h"
#include "toolkit/draw/paint_base.h"
#include "toolkit/draw/rectangle.h"

class FXDrawable;
class FXVisual;
class GrContext;

// A fill in a colour of its own (a colour word), for FXPaintDevice::paintColouredRects.
struct FXColouredRect {
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
  uint32_t colour;
};

class FXPaintDevice : public FXPaintBase {
 public:
  // A context on the whole window, children clipped.
  static std::unique_ptr<FXPaintDevice> forWindow(FXDrawable* window);
  // A context on the window, children clipped, with its area and clip set to the rectangle.
  static std::unique_ptr<FXPaintDevice> forWindowArea(FXDrawable* window, const FXRectangle& area);
  // A context on an image or icon.
  static std::unique_ptr<FXPaintDevice> forDrawable(FXDrawable* drawable);

  // Ends the context: the graphics-layer context goes back to the platform half.
  ~FXPaintDevice() override;

  uint32_t pixelAt(int32_t x, int32_t y) override;
  void plotPoint(int32_t x, int32_t y) override;
  void plotPoints(const FXPoint* points, uint32_t count) override;
  void plotPointsRelative(const FXPoint* points, uint32_t count) override;
  void strokeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void strokePolyline(const FXPoint* points, uint32_t count) override;
  void strokePolylineRelative(const FXPoint* points, uint32_t count) override;
  void strokeSegments(const FXSegment* segments, uint32_t count) override;
  void strokeRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void strokeRects(const FXRectangle* rectangles, uint32_t count) override;
  void strokeArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start,
                 int32_t extent) override;
  void strokeArcs(const FXArc* arcs, uint32_t count) override;
  void paintRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void paintRects(const FXRectangle* rectangles, uint32_t count) override;
  void paintRegion(const FXRegion& region) override;
  // Fills each rectangle in its colour, in list order, as setForeColor and paintRect for each
  // would, foreground included; the context stores them together, row by row.
  void paintColouredRects(const FXColouredRect* rects, uint32_t count);
  void paintArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent) override;
  void paintArcs(const FXArc* arcs, uint32_t count) override;
  void paintPolygon(const FXPoint* points, uint32_t count) override;
  void paintConcavePolygon(const FXPoint*, uint32_t) override {}
  void paintComplexPolygon(const FXPoint*, uint32_t) override {}
  void paintPolygonRelative(const FXPoint*, uint32_t) override {}
  void paintConcavePolygonRelative(const FXPoint*, uint32_t) override {}
  void paintComplexPolygonRelative(const FXPoint*, uint32_t) override {}
  void paintHatchFrame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness) override;
  void reserved() override {}

  void drawImage(const FXImage* image, int32_t x, int32_t y) override;
  void drawImage(const FXRectangle& area, const FXImage* image, int32_t sx, int32_t sy) override;
  void drawBitmap(const FXId* bitmap, int32_t x, int32_t y) override;
  void drawBitmap(const FXRectangle& area, const FXId* bitmap, int32_t sx, int32_t sy) override;
  void drawImageBlended(const FXImage* image, int32_t x, int32_t y,
                        const uint8_t blend[4]) override;
  void drawImageBlended(const FXRectangle& area, const FXImage* image, int32_t sx, int32_t sy,
                        const uint8_t blend[4]) override;
  void drawIcon(const FXIcon* icon, int32_t x, int32_t y) override;
  void drawIcon(const FXRectangle& area, const FXIcon* icon, int32_t sx, int32_t sy) override;
  void drawIconShaded(const FXIcon* icon, int32_t x, int32_t y) override;
  void drawIconShaded(const FXRectangle& area, const FXIcon* icon, int32_t sx, int32_t sy) override;
  void drawIconSunken(const FXIcon* icon, int32_t x, int32_t y) override;
  void drawIconSunken(const FXRectangle& area, const FXIcon* icon, int32_t sx, int32_t sy) override;
  void drawString(int32_t x, int32_t y, const char16_t* text, uint32_t length) override;
  void drawStringOpaque(int32_t x, int32_t y, const char16_t* text, uint32_t length) override;
  void grabArea(const FXRectangle& area, FXImage* image, int32_t x, int32_t y) override;

  void setForeColor(uint32_t colour) override;
  void setBackColor(uint32_t colour) override;
  void setDashes(uint32_t, const int16_t*, uint32_t) override {}
  void setLineWidth(uint32_t) override {}
  void setLineCap(int32_t) override {}
  void setLineJoin(int32_t) override {}
  void setLineStyle(int32_t) override {}
  void setFillMode(int32_t mode) override;
  void setFillRule(int32_t) override {}
  void setRasterFunction(int32_t code) override;
  void setTile(const FXImage* image, int32_t x, int32_t y) override;
  void setStipple(const FXId* bitmap, int32_t x, int32_t y) override;
  void setStipple(int32_t number, int32_t x, int32_t y) override;

  void clipToRegion(const FXRegion& region) override;
  void clipToRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void clipToRect(const FXRectangle& rectangle) override;
  void clipRegion(FXRegion& region) override;
  void clipBounds(FXRectangle& bounds) override;
  void excludeRect(const FXRectangle& rectangle) override;
  void excludeRegion(const FXRegion& region) override;
  void resetClip() override;
  void setClipMask(const FXId* bitmap, int32_t x, int32_t y) override;
  void clearClipMask() override {}
  void setTextFont(FXFont* font) override;
  void clipChildren(bool on) override;
  void drawFocusRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  bool hasCapability(int32_t number) override;
  void setOrigin(int32_t x, int32_t y) override;
  void moveOrigin(int32_t dx, int32_t dy) override;
  void origin(int32_t& x, int32_t& y) override;
  uint32_t readPixel(int32_t x, int32_t y) override { return pixelAt(x, y); }

  FXDrawable* getDrawable() const { return drawable; }
  FXVisual* getVisual() const { return visual; }
  const FXRectangle& getArea() const { return area; }
  GrContext* getContext() const { return context; }
  bool isBegun() const { return begun; }
  bool childrenClipped() const { return clippingChildren; }

 protected:
  FXPaintDevice(FXApp* application, bool clippingChildren);
  // Misuse without a drawable or with one not created.
  void begin(FXDrawable* target);
  void end();

 private:
  static bool isCreated(const FXId* object) { return object != nullptr && object->id() != nullptr; }
  // The context's pattern for the recorded fill mode and stipple.
  void applyFillMode();
  // Saves the clip, clips to the area, draws at (area x - sx, area y - sy), restores the clip.
  template <class Draw>
  void drawClipped(const FXRectangle& area, int32_t sx, int32_t sy, Draw draw);
  // The icon's first frame, through its alpha plane or its mask.
  void drawIconFrame(const FXIcon* icon, int32_t x, int32_t y);
  void fillPoints(const FXPoint* points, uint32_t count, bool relative);
  void linePoints(const FXPoint* points, uint32_t count, bool relative);
  void drawText(int32_t x, int32_t y, const char16_t* text, uint32_t length, bool opaque);
  void releaseCurrentContext();

  FXDrawable* drawable = nullptr;
  FXVisual* visual = nullptr;
  FXRectangle area;
  GrContext* context = nullptr;
  bool begun = false;
  bool clippingChildren = false;
  // The current context came from the platform half's children-included form.
  bool contextWithChildren = false;
};
