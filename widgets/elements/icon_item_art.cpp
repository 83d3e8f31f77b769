// The icon list's pictures from the art compiled into the program.
#include "toolkit/draw/png_image.h"
#include "widgets/elements/icon_item_art.h"
#include "widgets/elements/icon_group.h"

namespace {

FXImage* pictureOf(FXApp* application, const FXEmbeddedArt& art, uint32_t options) {
  return new FXPNGImage(application, art.bytes, art.size, options);
}

}  // namespace

FXImage* fxvmakecheckstrip(FXApp* application) {
  return pictureOf(application, fxart_icon_check_strip, ImageOverBackground);
}

FXImage* fxvmakecollapsestrip(FXApp* application) {
  return pictureOf(application, fxart_icon_collapse_strip, ImageAlpha | ImageOverBackground);
}

FXImage* fxvmakeselectionskin(FXApp* application) {
  return pictureOf(application, fxart_icon_selection_skin, 0);
}
