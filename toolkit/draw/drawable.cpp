#include "toolkit/draw/drawable.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/visual.h"
#include "toolkit/io/stream.h"

FX_REGISTER_ABSTRACT_CLASS(FXDrawable, FXId, nullptr);

namespace {

// The core of a drawable that has no graphics-layer surface of its own: windows and images
// install theirs.
class FXSurfacelessCore final : public FXDrawableCore {
 public:
  using FXDrawableCore::FXDrawableCore;
  GrContext* acquireContext() override { return nullptr; }
  void releaseContext(GrContext*) override {}
};

int32_t atLeastOne(int32_t value) { return std::max<int32_t>(value, 1); }

}  // namespace

FXDrawable::FXDrawable()
    : FXId(reinterpret_cast<FXApp*>(UINTPTR_MAX)),
      width(1),
      height(1),
      core(new FXSurfacelessCore(this, nullptr)) {}

FXDrawable::FXDrawable(FXApp* application, int32_t width, int32_t height)
    : FXId(application),
      width(atLeastOne(width)),
      height(atLeastOne(height)),
      core(new FXSurfacelessCore(this, nullptr)) {}

FXDrawable::~FXDrawable() { delete core; }

void FXDrawable::create() {
  FXVisual* visual = getVisual();
  if (visual == nullptr)
    fxfatal("%s::create: trying to create drawable without a visual.\n", getClassName());
  visual->create();
}

void FXDrawable::detach() {
  if (FXVisual* visual = getVisual()) visual->detach();
}

void FXDrawable::destroy() {}

void FXDrawable::resize(int32_t newWidth, int32_t newHeight) {
  width = atLeastOne(newWidth);
  height = atLeastOne(newHeight);
}

void FXDrawable::save(FXStream& stream) const {
  FXId::save(stream);
  stream.save32(width);
  stream.save32(height);
}

void FXDrawable::load(FXStream& stream) {
  FXId::load(stream);
  stream.load32(width);
  stream.load32(height);
  // Stream data is outside input: the size keeps its floor.
  width = atLeastOne(width);
  height = atLeastOne(height);
}

void FXDrawable::setVisual(FXVisual* visual) {
  if (platformHandle != nullptr)
    fxfatal("%s::setVisual: visual should be set before calling create()\n", getClassName());
  if (visual == nullptr) delete core->getVisual();
  core->setVisual(visual);
}

FXVisual* FXDrawable::getVisual() const { return core->getVisual(); }

void FXDrawable::replaceCore(FXDrawableCore* replacement) {
  if (replacement == core) return;
  delete core;
  core = replacement;
}
