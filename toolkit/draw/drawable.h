#pragma once
// Something with a size in pixels that can be drawn on: every window and every image. The pixels
// live in the graphics layer; the drawable's platform half (its core) hands a drawing context the
// graphics-layer context it draws with. GUI thread only.

#include <cstdint>

#include "toolkit/core/id.h"

class FXDrawable;
class FXVisual;
class GrContext;

// The platform half of a drawable. Windows and images install their own; one that replaces a
// core copies the owner and visual from the old one and deletes it. The visual is not owned.
class FXDrawableCore {
 public:
  FXDrawableCore(FXDrawable* owner, FXVisual* visual) : owner(owner), visual(visual) {}
  FXDrawableCore(const FXDrawableCore&) = delete;
  FXDrawableCore& operator=(const FXDrawableCore&) = delete;
  virtual ~FXDrawableCore() = default;

  // A graphics-layer context for the owner, given back through releaseContext.
  virtual GrContext* acquireContext() = 0;
  virtual void releaseContext(GrContext* context) = 0;

  FXDrawable* getOwner() const { return owner; }
  FXVisual* getVisual() const { return visual; }
  void setVisual(FXVisual* value) { visual = value; }

 protected:
  FXDrawable* owner;
  FXVisual* visual;
};

class FXDrawable : public FXId {
  FX_CLASS(FXDrawable)

 public:
  // 1 x 1, bound to no application (stream loading).
  FXDrawable();
  // Sizes below 1 are stored as 1.
  FXDrawable(FXApp* application, int32_t width, int32_t height);
  // Deletes the core; the visual is not the drawable's.
  ~FXDrawable() override;

  // Creates the visual; misuse without one.
  void create() override;
  // Detaches the visual, which every drawable sharing it sees until the next create.
  void detach() override;
  // Nothing at this level.
  void destroy() override;
  // Sizes below 1 are raised to 1.
  virtual void resize(int32_t width, int32_t height);

  // Width and height.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // Misuse once created. A visual is stored (the one held before is left alone); none deletes
  // the visual held before.
  void setVisual(FXVisual* visual);
  FXVisual* getVisual() const;
  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }

  FXDrawableCore* getCore() const { return core; }
  // Takes ownership of a core that the caller made from the current one's owner and visual, and
  // deletes the current one.
  void replaceCore(FXDrawableCore* replacement);

 protected:
  int32_t width;
  int32_t height;
  FXDrawableCore* core;
};
