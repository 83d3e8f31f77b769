#pragma once
// A rectangle of pixels kept twice: as a client-side buffer the program computes on, and, once
// created, as a graphics-layer surface that drawing contexts copy to the screen or draw into.
// The buffer holds rows from the top without gaps, 3 bytes a pixel (red, green, blue) or, with
// ImageAlpha, 4 (red, green, blue, alpha). Every operation that changes the pixels renders a
// created image again. GUI thread only.

#include <cstdint>

#include "toolkit/draw/drawable.h"

struct GrImage;

// The option word. The bits 0x4 to 0x20 are also the surface's flags in the graphics layer.
enum : uint32_t {
  // The buffer stays after create (otherwise an owned buffer is freed once the surface has it).
  ImageKeep = 0x1,
  // The image owns its buffer and frees it.
  ImageOwned = 0x2,
  // No error diffusion onto surfaces of 16 or fewer bits per pixel.
  ImageNoDither = 0x4,
  // 4 bytes a pixel; the surface has an alpha plane; the image has a visual of its own.
  ImageAlpha = 0x8,
  // Transparent parts are drawn over the context's background colour; icons build no mask.
  ImageOverBackground = 0x10,
  // With ImageAlpha: an alpha plane and no colour buffer, drawn in the foreground colour.
  ImageAlphaOnly = 0x20,
  // PNG icons: the transparent colour is guessed from the corners.
  IconGuessTransparent = 0x100,
  // Three frames stacked: normal, shaded, sunken.
  IconThreeFrames = 0x200,
  // The icon took over an existing surface.
  IconAdopted = 0x400,
};

// The platform half of an image: contexts over its surface.
class FXImageCore : public FXDrawableCore {
 public:
  using FXDrawableCore::FXDrawableCore;
  // A new context drawing into the surface, none while the image is not created.
  GrContext* acquireContext() override;
  void releaseContext(GrContext* context) override;
};

class FXImage : public FXDrawable {
  FX_CLASS(FXImage)

 public:
  // 1 x 1, 4 channels, no buffer (stream loading).
  FXImage();
  // Without pixels and with ImageOwned a zero-filled buffer is made. ImageAlpha gives the image a
  // visual of its own, otherwise it takes the application's default visual.
  FXImage(FXApp* application, uint8_t* pixels, uint32_t options, int32_t width, int32_t height);
  // Destroys, frees an owned buffer and deletes a private visual.
  ~FXImage() override;

  // Options, channels and the buffer when there is one.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // Makes the surface and renders into it; misuse before the display is open.
  void create() override;
  // Forgets the surface without freeing it.
  void detach() override;
  void destroy() override;
  // A new surface of the size, not rendered; a buffer is replaced by a new one of the size.
  void resize(int32_t width, int32_t height) override;

  // Surfaces are never read back into the buffer.
  virtual void readBack();
  // Converts the buffer into the surface.
  virtual void render();
  // Area-averaging scale to the size.
  virtual void resample(int32_t width, int32_t height);
  virtual void flip(bool horizontal, bool vertical);
  // By 90, 180 or 270 degrees (negative turns the other way); other angles only warn.
  virtual void rotate(int32_t degrees);
  // Keeps the rectangle; misuse when it is not inside the image.
  virtual void crop(int32_t x, int32_t y, int32_t width, int32_t height);
  // The raw buffer, width x height x channels bytes.
  virtual void writePixels(FXStream& stream);
  virtual void readPixels(FXStream& stream);

  // The pixel as a colour word (alpha 255 without ImageAlpha).
  uint32_t pixelAt(int32_t x, int32_t y) const;
  void putPixel(int32_t x, int32_t y, uint32_t colour);
  // Switching ImageAlpha converts the buffer; the surface takes the new drawing options.
  void setOptions(uint32_t options);
  uint32_t getOptions() const { return options; }
  int32_t getChannels() const { return channels; }
  uint8_t* getData() const { return pixels; }
  // The graphics-layer surface, none until created.
  GrImage* surface() const { return static_cast<GrImage*>(platformHandle); }

 protected:
  // The pixel buffer's size in bytes for a size and channel count.
  static size_t bufferBytes(int32_t width, int32_t height, int32_t channels);
  // A new surface of the size with the current options; none when it cannot be made.
  GrImage* makeSurface(int32_t width, int32_t height) const;
  static void freeSurface(GrImage* surface);
  // Hands `replacement` to the image as its owned buffer, freeing an owned one.
  void adoptBuffer(uint8_t* replacement);
  // Whether the application's display is open.
  bool displayOpen() const;

  uint8_t* pixels = nullptr;
  uint32_t options = 0;
  int32_t channels = 4;
};
