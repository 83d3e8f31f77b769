#pragma once
// The whole headless screen as a drawable, the way a window's platform half hands out contexts:
// a fresh graphics-layer context on every acquire. For tests that draw on the screen itself.

#include "graphics/context.h"
#include "graphics/region.h"
#include "graphics/screen.h"
#include "toolkit/draw/drawable.h"

class FXScreenTestCore : public FXDrawableCore {
 public:
  using FXDrawableCore::FXDrawableCore;
  GrContext* acquireContext() override {
    GrRegion screen;
    screen.setRect(0, 0, grScreen.width, grScreen.height);
    return grScreen.screenContextFactory(screen, 0, 0).release();
  }
  void releaseContext(GrContext* context) override { delete context; }
};

class FXScreenTestDrawable : public FXDrawable {
 public:
  // The visual tells painters the screen's depth; the drawable does not own it.
  explicit FXScreenTestDrawable(FXApp* app, FXVisual* visual = nullptr)
      : FXDrawable(app, grScreen.width, grScreen.height) {
    replaceCore(new FXScreenTestCore(this, visual));
    platformHandle = this;
  }
};
