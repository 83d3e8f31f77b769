#pragma once
// The table of the XP look's skins: for each index its picture size, image options, frame count
// and the embedded PNG data it is made from (drawn by draw/art/make_xp_skins.py). Each skin is a
// vertical strip of equal frames, one a widget state, so a frame is height / frames rows. The
// table is constant; the images made from it belong to whoever makes them (the XP theme keeps
// one shared set). The logo has no data here: the theme makes it from the start-up logo bytes.

#include <cstdint>

#include "toolkit/draw/rectangle.h"

class FXApp;
class FXImage;
struct FXEmbeddedArt;

enum FXXPSkin : int32_t {
  XPSkinMdiBorder = 0,          // 2 halves: active, inactive
  XPSkinMdiTitle = 1,           // 2 halves
  XPSkinMdiTitleMinimized = 2,  // minimised child or maximised top-level frame; 2 halves
  XPSkinMdiClose = 3,           // 8 frames each, +4 for an inactive owner
  XPSkinMdiMaximize = 4,
  XPSkinMdiMinimize = 5,
  XPSkinMdiRestore = 6,
  XPSkinRadio = 7,        // 8 frames, +4 when set
  XPSkinCheck = 8,        // 12 frames, 0 to 7 used
  XPSkinArrowGlyphs = 9,  // 0-3 up, 4-7 down, 8-11 left, 12-15 right
  XPSkinScrollArrow = 10,
  XPSkinScrollTroughVertical = 11,
  XPSkinScrollTroughHorizontal = 12,
  XPSkinScrollThumbVertical = 13,
  XPSkinScrollThumbHorizontal = 14,
  XPSkinThumbGripVertical = 15,
  XPSkinThumbGripHorizontal = 16,
  XPSkinLogo = 17,  // any size; made by the theme
  XPSkinProgressBlock = 18,
  XPSkinProgressTrough = 19,
  XPSkinHeaderItem = 20,  // 0 normal, 2 pressed, 4 disabled
  XPSkinHeaderEnd = 21,
  XPSkinMdiTitleNormalFont = 22,  // 2 halves
  XPSkinSmallClose = 23,          // 8 frames each
  XPSkinSmallMaximize = 24,
  XPSkinSmallMinimize = 25,
  XPSkinDragCornerGrip = 26,  // an icon; its left half is drawn
  XPSkinMenuButton = 27,
  XPSkinSpare = 28,  // loaded, not drawn
  XPSkinSliderGroove = 29,
  XPSkinSliderHeadLeft = 30,  // vertical slider heads, 5 frames each
  XPSkinSliderHeadRight = 31,
  XPSkinSliderHeadUp = 32,  // horizontal slider heads, 5 frames each
  XPSkinSliderHeadDown = 33,
  XPSkinSmallRestore = 34,
};

constexpr int32_t XPSkinCount = 35;
// The colour that the grip icon treats as transparent.
constexpr uint32_t XPSkinIconTransparent = 0xff000000u;

struct FXXPSkinInfo {
  int32_t width;  // 0 for the logo, whose size is its picture's
  int32_t height;
  uint32_t options;
  int32_t frames;
  bool icon;                 // made as an FXPNGIcon with XPSkinIconTransparent
  const FXEmbeddedArt* art;  // null for the logo
};

// The row of `index` (0 to XPSkinCount - 1).
const FXXPSkinInfo& fxxpskininfo(int32_t index);
// Height / frames of the table's size (0 for the logo).
int32_t fxxpskinframeheight(int32_t index);
// A new image (FXPNGImage, or FXPNGIcon for the grip) decoded from the embedded data with the
// table's options, not yet created; the caller owns it. Null for the logo.
FXImage* fxmakexpskin(FXApp* application, int32_t index);
// Frame `frame` of a skin image cut into `frames` equal frames, as a source rectangle.
FXRectangle fxxpskinframe(const FXImage* skin, int32_t frame, int32_t frames);
// A rectangle from the 32-bit arithmetic of the painters.
inline FXRectangle fxxprect(int32_t x, int32_t y, int32_t w, int32_t h) {
  return FXRectangle{int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
}
