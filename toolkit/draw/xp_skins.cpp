#include "toolkit/draw/xp_skins.h"

#include <array>

#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/draw/rectangle.h"

extern const FXEmbeddedArt fxart_xp_mdi_border;
extern const FXEmbeddedArt fxart_xp_mdi_title;
extern const FXEmbeddedArt fxart_xp_mdi_title_minimized;
extern const FXEmbeddedArt fxart_xp_mdi_close;
extern const FXEmbeddedArt fxart_xp_mdi_maximize;
extern const FXEmbeddedArt fxart_xp_mdi_minimize;
extern const FXEmbeddedArt fxart_xp_mdi_restore;
extern const FXEmbeddedArt fxart_xp_radio;
extern const FXEmbeddedArt fxart_xp_check;
extern const FXEmbeddedArt fxart_xp_arrow_glyphs;
extern const FXEmbeddedArt fxart_xp_scroll_arrow;
extern const FXEmbeddedArt fxart_xp_scroll_trough_vertical;
extern const FXEmbeddedArt fxart_xp_scroll_trough_horizontal;
extern const FXEmbeddedArt fxart_xp_scroll_thumb_vertical;
extern const FXEmbeddedArt fxart_xp_scroll_thumb_horizontal;
extern const FXEmbeddedArt fxart_xp_thumb_grip_vertical;
extern const FXEmbeddedArt fxart_xp_thumb_grip_horizontal;
extern const FXEmbeddedArt fxart_xp_progress_block;
extern const FXEmbeddedArt fxart_xp_progress_trough;
extern const FXEmbeddedArt fxart_xp_header_item;
extern const FXEmbeddedArt fxart_xp_header_end;
extern const FXEmbeddedArt fxart_xp_mdi_title_normal_font;
extern const FXEmbeddedArt fxart_xp_small_close;
extern const FXEmbeddedArt fxart_xp_small_maximize;
extern const FXEmbeddedArt fxart_xp_small_minimize;
extern const FXEmbeddedArt fxart_xp_drag_corner_grip;
extern const FXEmbeddedArt fxart_xp_menu_button;
extern const FXEmbeddedArt fxart_xp_spare;
extern const FXEmbeddedArt fxart_xp_slider_groove;
extern const FXEmbeddedArt fxart_xp_slider_head_left;
extern const FXEmbeddedArt fxart_xp_slider_head_right;
extern const FXEmbeddedArt fxart_xp_slider_head_up;
extern const FXEmbeddedArt fxart_xp_slider_head_down;
extern const FXEmbeddedArt fxart_xp_small_restore;

namespace {

// In index order; the sizes are those of the pictures, frames divide the heights evenly.
const std::array<FXXPSkinInfo, XPSkinCount> skinTable = {{
    {11, 62, ImageAlpha | ImageOverBackground, 2, false, &fxart_xp_mdi_border},                // 0
    {66, 58, ImageAlpha | ImageOverBackground, 2, false, &fxart_xp_mdi_title},                 // 1
    {66, 58, ImageAlpha | ImageOverBackground, 2, false, &fxart_xp_mdi_title_minimized},       // 2
    {21, 168, ImageOverBackground, 8, false, &fxart_xp_mdi_close},                             // 3
    {21, 168, ImageOverBackground, 8, false, &fxart_xp_mdi_maximize},                          // 4
    {21, 168, ImageOverBackground, 8, false, &fxart_xp_mdi_minimize},                          // 5
    {21, 168, ImageOverBackground, 8, false, &fxart_xp_mdi_restore},                           // 6
    {16, 128, ImageAlpha | ImageOverBackground, 8, false, &fxart_xp_radio},                    // 7
    {16, 192, ImageAlpha | ImageOverBackground, 12, false, &fxart_xp_check},                   // 8
    {10, 160, ImageAlpha, 16, false, &fxart_xp_arrow_glyphs},                                  // 9
    {17, 272, ImageAlpha | ImageOverBackground, 16, false, &fxart_xp_scroll_arrow},            // 10
    {17, 68, ImageAlpha | ImageOverBackground, 4, false, &fxart_xp_scroll_trough_vertical},    // 11
    {17, 68, ImageAlpha | ImageOverBackground, 4, false, &fxart_xp_scroll_trough_horizontal},  // 12
    {15, 88, ImageAlpha | ImageOverBackground, 4, false, &fxart_xp_scroll_thumb_vertical},     // 13
    {22, 60, ImageAlpha | ImageOverBackground, 4, false, &fxart_xp_scroll_thumb_horizontal},   // 14
    {8, 32, ImageAlpha, 4, false, &fxart_xp_thumb_grip_vertical},                              // 15
    {8, 32, ImageAlpha, 4, false, &fxart_xp_thumb_grip_horizontal},                            // 16
    {0, 0, ImageAlpha | ImageOverBackground, 1, false, nullptr},                               // 17
    {10, 12, ImageAlpha | ImageOverBackground, 1, false, &fxart_xp_progress_block},            // 18
    {11, 19, ImageAlpha | ImageOverBackground, 1, false, &fxart_xp_progress_trough},           // 19
    {18, 90, 0, 5, false, &fxart_xp_header_item},                                              // 20
    {4, 17, 0, 1, false, &fxart_xp_header_end},                                                // 21
    {66, 38, ImageOverBackground, 2, false, &fxart_xp_mdi_title_normal_font},                  // 22
    {13, 104, ImageAlpha | ImageOverBackground, 8, false, &fxart_xp_small_close},              // 23
    {13, 104, ImageOverBackground, 8, false, &fxart_xp_small_maximize},                        // 24
    {13, 104, ImageOverBackground, 8, false, &fxart_xp_small_minimize},                        // 25
    {32, 17, ImageAlpha, 1, true, &fxart_xp_drag_corner_grip},                                 // 26
    {15, 64, ImageAlpha | ImageOverBackground, 4, false, &fxart_xp_menu_button},               // 27
    {22, 20, ImageAlpha, 1, false, &fxart_xp_spare},                                           // 28
    {7, 7, ImageAlpha | ImageOverBackground, 1, false, &fxart_xp_slider_groove},               // 29
    {21, 55, ImageAlpha | ImageOverBackground, 5, false, &fxart_xp_slider_head_left},          // 30
    {21, 55, ImageAlpha | ImageOverBackground, 5, false, &fxart_xp_slider_head_right},         // 31
    {11, 105, ImageAlpha | ImageOverBackground, 5, false, &fxart_xp_slider_head_up},           // 32
    {11, 105, ImageAlpha | ImageOverBackground, 5, false, &fxart_xp_slider_head_down},         // 33
    {13, 104, ImageOverBackground, 8, false, &fxart_xp_small_restore},                         // 34
}};

}  // namespace

const FXXPSkinInfo& fxxpskininfo(int32_t index) { return skinTable.at(size_t(index)); }

int32_t fxxpskinframeheight(int32_t index) {
  const FXXPSkinInfo& skin = fxxpskininfo(index);
  return skin.height / skin.frames;
}

FXImage* fxmakexpskin(FXApp* application, int32_t index) {
  const FXXPSkinInfo& skin = fxxpskininfo(index);
  if (skin.art == nullptr) return nullptr;
  if (skin.icon)
    return new FXPNGIcon(application, skin.art->bytes, skin.art->size, XPSkinIconTransparent,
                         skin.options);
  return new FXPNGImage(application, skin.art->bytes, skin.art->size, skin.options);
}

FXRectangle fxxpskinframe(const FXImage* skin, int32_t frame, int32_t frames) {
  const int32_t height = skin->getHeight() / frames;
  return FXRectangle{0, int16_t(frame * height), int16_t(skin->getWidth()), int16_t(height)};
}
