#include "toolkit/draw/visual.h"

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/io/stream.h"

FX_REGISTER_CLASS(FXVisual, FXId, nullptr);

namespace {

// The handle a created visual holds: it has no graphics-layer object of its own.
void* const createdMarker = reinterpret_cast<void*>(1);

}  // namespace

FXVisual::FXVisual() : core(std::make_unique<FXVisualCore>(FXVisualCore{this})) {}

FXVisual::FXVisual(FXApp* application, uint32_t options, uint32_t depthHint)
    : FXId(application),
      options(options),
      depthHint(depthHint != 0 ? depthHint : 1),
      core(std::make_unique<FXVisualCore>(FXVisualCore{this})) {}

FXVisual::~FXVisual() { FXVisual::destroy(); }

void FXVisual::create() {
  if (isCreated() || application == nullptr || !application->isInitialized()) return;
  FXVideoMode mode;
  application->getVideoMode(mode);
  depth = mode.depth;
  platformHandle = createdMarker;
}

void FXVisual::detach() { platformHandle = nullptr; }

void FXVisual::destroy() { platformHandle = nullptr; }

void FXVisual::save(FXStream& stream) const {
  FXId::save(stream);
  stream.save32(options);
  stream.save32(depth);
}

void FXVisual::load(FXStream& stream) {
  FXId::load(stream);
  stream.load32(options);
  stream.load32(depth);
}

void FXVisual::setMaxColors(uint32_t count) {
  if (isCreated())
    fxfatal("%s::setMaxColors: CORE(visual) already initialized.\n", getClassName());
  maxColors = count < 2 ? 2 : count;
}
