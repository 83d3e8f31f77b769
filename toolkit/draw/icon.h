#pragma once
// An image that also carries two 1-bit masks made from its pixels at every render: the
// transparency mask (where alpha is not 0) and the etch mask (dark pixels, for the sunken look).
// GUI thread only.

#include <cstdint>

#include "toolkit/draw/image.h"

struct GrBitmap;

class FXIcon : public FXImage {
  FX_CLASS(FXIcon)

 public:
  // 1 x 1 without pixels (stream loading).
  FXIcon() = default;
  FXIcon(FXApp* application, uint8_t* pixels, uint32_t transparentColour, uint32_t options,
         int32_t width, int32_t height);
  ~FXIcon() override;

  // Makes the masks and the surface; nothing while the display is closed.
  void create() override;
  // Forgets surface and masks without freeing them.
  void detach() override;
  void destroy() override;
  // New surface and masks; an owned buffer keeps its leading bytes, a borrowed one is replaced
  // by a zero-filled buffer of the image's own.
  void resize(int32_t width, int32_t height) override;
  // Renders the pixels and rebuilds both masks.
  void render() override;

  // Takes over a surface made elsewhere (none changes nothing); the icon then has no masks.
  virtual void adoptSurface(GrImage* surface);

  // A third of the height with IconThreeFrames, else the height.
  int32_t getFrameHeight() const;
  // The corner colour the other corners agree with most, opaque; light grey without pixels.
  uint32_t guessTransparentColor() const;

  uint32_t getTransparentColor() const { return transparentColour; }
  void setTransparentColor(uint32_t colour) { transparentColour = colour; }
  GrBitmap* getMask() const { return mask; }
  GrBitmap* getEtch() const { return etch; }

 protected:
  GrBitmap* mask = nullptr;
  GrBitmap* etch = nullptr;
  // Kept for saving and guessing; no drawing uses it.
  uint32_t transparentColour = 0;

 private:
  void makeMasks();
  void freeMasks();
};
