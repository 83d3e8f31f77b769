#include "toolkit/draw/paint_base.h"

#include "toolkit/core/diagnostics.h"

FXPaintBase::FXPaintBase(FXApp* application) : app(application) {
  if (application == nullptr) fxfatal("Application object cannot be NULL\n");
}
