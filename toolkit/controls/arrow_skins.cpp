#include "toolkit/controls/arrow_skins.h"

#include <array>
#include <memory>

#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/png_image.h"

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

std::array<std::unique_ptr<FXPNGImage>, SkinCount> skins;

}  // namespace

const FXImage* fxarrowskin(FXApp* application, FXArrowSkin skin, uint32_t options) {
  std::unique_ptr<FXPNGImage>& slot = skins[size_t(skin)];
  if (!slot) {
    const FXEmbeddedArt& art = *skinArt[size_t(skin)];
    slot = std::make_unique<FXPNGImage>(application, art.bytes, art.size, options);
    slot->create();
  }
  return slot.get();
}

bool fxarrowskinmade(FXArrowSkin skin) { return skins[size_t(skin)] != nullptr; }

void fxreleasearrowskins() {
  for (std::unique_ptr<FXPNGImage>& slot : skins) {
    if (!slot) continue;
    slot->destroy();
    slot.reset();
  }
}
