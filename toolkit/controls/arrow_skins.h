#pragma once
// The eleven pictures of the arrow button's skinned look, shared by every arrow button: each is
// decoded from the embedded art by the application and created on first use, and all go
// together when the last created arrow button goes. The module owns them. GUI thread only.

#include <cstdint>

class FXApp;
class FXImage;

enum class FXArrowSkin : int32_t {
  FaceDown,
  GlyphDown,
  FaceUp,
  GlyphUp,
  FaceLeft,
  GlyphLeft,
  FaceRight,
  GlyphRight,
  ToolbarFaceLeft,
  ToolbarFaceRight,
  ToolbarGlyphs,
};

// The picture, made with `options` and created when it does not exist yet.
const FXImage* fxarrowskin(FXApp* application, FXArrowSkin skin, uint32_t options);
// Whether the picture exists now.
bool fxarrowskinmade(FXArrowSkin skin);
// Destroys and deletes every picture made, through the application that made them.
void fxreleasearrowskins(FXApp* application);
