#pragma once
// The skinned look for colour displays. Its hooks come with the skins; until then it answers as
// the plain theme. It also holds the two drawing routines that it shares with widgets that bring
// their own images: the nine-part skin painter and the gradient fill. GUI thread only.

#include <cstdint>

#include "toolkit/draw/theme.h"

class FXApp;
class FXImage;

// Skin flags: which parts of the nine to paint, and how.
enum : uint32_t {
  SkinLeft = 0x1,
  SkinTop = 0x2,
  SkinRight = 0x4,
  SkinBottom = 0x8,
  SkinCentre = 0x10,
  // Through an off-screen image on displays of 16 bits per pixel or fewer.
  SkinOffScreen = 0x20,
  // Edges repeat one-pixel strips of the skin instead of lines of sampled colours.
  SkinStrips = 0x40,
};

class FXThemeXP : public FXTheme {
 public:
  explicit FXThemeXP(FXApp* application);
  ~FXThemeXP() override;

  FXApp* getApp() const { return app; }

  // Copies the corners of `source` in `skin` unscaled and stretches its edges and centre over
  // `destination`; the skin must be created.
  static void drawSkin(FXPaintDevice* dc, const FXRectangle& destination, const FXImage* skin,
                       const FXRectangle& source, uint32_t flags);
  // From the foreground colour to the background colour: left to right with bit 0 clear, top to
  // bottom with bit 0 set and bit 1 clear.
  static void drawGradient(FXPaintDevice* dc, const FXRectangle& area, uint32_t flags);

 private:
  FXApp* app;
};
