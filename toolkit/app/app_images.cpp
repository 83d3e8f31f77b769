// The application's PNG images and icons: the pictures the core makes over a resource's bytes.

#include <cstddef>
#include <cstdint>

#include "toolkit/app/pending_entry_points.h"
#include "toolkit/draw/png_image.h"

FXImage* fxnewpngimage(FXApp* application, const uint8_t* data, size_t length, uint32_t options) {
  return new FXPNGImage(application, data, length, options);
}

FXIcon* fxnewpngicon(FXApp* application, const uint8_t* data, size_t length, uint32_t options,
                     uint32_t transparentColour) {
  return new FXPNGIcon(application, data, length, transparentColour, options);
}

FXId* fxiconid(FXIcon* icon) { return icon; }
