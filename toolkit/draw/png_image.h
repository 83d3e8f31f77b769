#pragma once
// Images and icons whose pixels come from PNG data in memory and are saved as PNG: every picture
// of the application is one. Their buffers always hold 4 bytes a pixel. The data's length bounds
// what is read; data that does not decode leaves a 1 x 1 transparent picture and a warning.
// GUI thread only.

#include <cstddef>
#include <cstdint>

#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"

class FXPNGImage : public FXImage {
  FX_CLASS(FXPNGImage)

 public:
  FXPNGImage() = default;
  // Reads the picture (and its size) from `length` bytes of data when there are any; the
  // options are then the given ones with ImageOwned, so ImageAlpha stays only when asked for.
  FXPNGImage(FXApp* application, const uint8_t* data, size_t length, uint32_t options,
             int32_t width = 1, int32_t height = 1);

  void writePixels(FXStream& stream) override;
  void readPixels(FXStream& stream) override;
};

class FXPNGIcon : public FXIcon {
  FX_CLASS(FXPNGIcon)

 public:
  FXPNGIcon() = default;
  FXPNGIcon(FXApp* application, const uint8_t* data, size_t length, uint32_t transparentColour,
            uint32_t options, int32_t width = 1, int32_t height = 1);

  void writePixels(FXStream& stream) override;
  // The transparent colour becomes opaque black, unless ImageAlphaOnly keeps the given one; with
  // IconGuessTransparent it is guessed from the corners.
  void readPixels(FXStream& stream) override;
};
