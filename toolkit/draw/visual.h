#pragma once
// The colour depth in which drawables are made. The application core owns the visuals that
// windows and images share; a drawable needs one before it is created. A visual has no
// graphics-layer object: "created" only marks that it has taken the open display's depth.
// GUI thread only.

#include <cstdint>
#include <memory>

#include "toolkit/core/id.h"

class FXVisual;

// The platform half of a visual; it only refers back to its visual.
struct FXVisualCore {
  FXVisual* visual = nullptr;
};

class FXVisual : public FXId {
  FX_CLASS(FXVisual)

 public:
  // Options 0, depth hint 1 (stream loading and the class's factory).
  FXVisual();
  // A depth hint of 0 is stored as 1.
  FXVisual(FXApp* application, uint32_t options, uint32_t depthHint);
  // Destroys, then frees the core.
  ~FXVisual() override;

  // Takes the depth of the open display's video mode and marks the visual created; nothing when
  // it is already created or the display is not open.
  void create() override;
  // Both clear the created mark.
  void detach() override;
  void destroy() override;

  // Options and depth.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // The most colours to allocate; counts below 2 are stored as 2. Misuse once created.
  void setMaxColors(uint32_t count);
  uint32_t getMaxColors() const { return maxColors; }

  bool isCreated() const { return platformHandle != nullptr; }
  uint32_t getOptions() const { return options; }
  uint32_t getDepthHint() const { return depthHint; }
  // Bits per pixel of the display (4, 8, 15, 16, 24 or 32); 0 until first created.
  int32_t getDepth() const { return depth; }
  FXVisualCore* getCore() const { return core.get(); }

 private:
  uint32_t options = 0;
  uint32_t depthHint = 1;
  int32_t depth = 0;
  // Kept for colour allocation; nothing in the system sets them.
  int32_t redCount = 0;
  int32_t greenCount = 0;
  int32_t blueCount = 0;
  int32_t colourCount = 0;
  uint32_t maxColors = 1000000;
  int32_t reserved = 0;
  std::unique_ptr<FXVisualCore> core;
};
