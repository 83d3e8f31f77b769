#pragma once
// A drawing context without a display, for the benchmarks that paint: a graphics-layer image
// surface wrapped as a toolkit drawable, and a paint device over it whose text comes in the made
// font (the application has no display, so its own fonts are not made).

#include <memory>

#include "graphics/context.h"
#include "graphics/image.h"
#include "toolkit/app/app.h"
#include "toolkit/bench/made_font.h"
#include "toolkit/draw/drawable.h"
#include "toolkit/draw/paint_device.h"

// A surface as a window's platform half would give it: a fresh context on each acquire.
class BenchSurfaceCore : public FXDrawableCore {
 public:
  BenchSurfaceCore(FXDrawable* owner, GrImage& surface)
      : FXDrawableCore(owner, nullptr), surface(surface) {}
  GrContext* acquireContext() override { return GrNewImageContext(surface).release(); }
  void releaseContext(GrContext* context) override { delete context; }

 private:
  GrImage& surface;
};

class BenchSurface : public FXDrawable {
 public:
  BenchSurface(FXApp* app, GrImage& surface) : FXDrawable(app, surface.width, surface.height) {
    replaceCore(new BenchSurfaceCore(this, surface));
    platformHandle = &surface;
  }
};

class BenchPaintDevice : public FXPaintDevice {
 public:
  BenchPaintDevice(FXApp* app, FXDrawable* target) : FXPaintDevice(app, true) {
    begin(target);
    FXPaintDevice::setTextFont(MadeFont::instance().font.get());
  }
  void setTextFont(FXFont* font) override {
    if (font != nullptr && font->id() != nullptr) FXPaintDevice::setTextFont(font);
  }
};
