#include "toolkit/controls/arrow_skins.h"

#include <array>

#include "toolkit/app/app.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/image.h"

extern const FXEmbeddedArt fxart_arrow_face_down;
extern const FXEmbeddedArt fxart_arrow_glyph_down;
extern const FXEmbeddedArt fxart_arrow_face_up;
extern const FXEmbeddedArt fxart_arrow_glyph_up;
extern const FXEmbeddedArt fxart_arrow_face_left;
extern const FXEmbeddedArt fxart_arrow_glyph_left;
extern const FXEmbeddedArt fxart_arrow_face_right;
extern const FXEmbeddedArt fxart_arrow_glyph_right;
extern const FXEmbeddedArt fxart_arrow_toolbar_left;
extern const FXEmbeddedArt fxart_arrow_toolbar_right;
extern const FXEmbeddedArt fxart_arrow_toolbar_glyphs;

namespace {

constexpr size_t SkinCount = 11;

// In the order of FXArrowSkin.
const std::array<const FXEmbeddedArt*, SkinCount> skinArt = {
    &fxart_arrow_face_down,     &fxart_arrow_glyph_down,     &fxart_arrow_face_up,
    &fxart_arrow_glyph_up,      &fxart_arrow_face_left,      &fxart_arrow_glyph_left,
    &fxart_arrow_face_right,    &fxart_arrow_glyph_right,    &fxart_arrow_toolbar_left,
    &fxart_arrow_toolbar_right, &fxart_arrow_toolbar_glyphs,
};

std::array<FXImage*, SkinCount> skins = {};

}  // namespace

const FXImage* fxarrowskin(FXApp* application, FXArrowSkin skin, uint32_t options) {
  FXImage*& slot = skins[size_t(skin)];
  if (slot == nullptr) {
    const FXEmbeddedArt& art = *skinArt[size_t(skin)];
    slot = application->loadImage(art.bytes, art.size, options, 0);
    slot->create();
  }
  return slot;
}

bool fxarrowskinmade(FXArrowSkin skin) { return skins[size_t(skin)] != nullptr; }

void fxreleasearrowskins(FXApp* application) {
  for (FXImage*& slot : skins) {
    application->releaseObject(slot);
    slot = nullptr;
  }
}
