#pragma once
// The skinned look for colour displays: it answers the theme's hooks by drawing skin images, strips
// of equal frames (one per widget state) shared by every XP theme object. It also holds the two
// drawing routines that it shares with widgets that bring their own images: the nine-part skin
// painter and the gradient fill. The windows' hooks (MDI frames and buttons, scroll bars, root
// background, drag corner, menu titles and buttons) live in theme_xp*.cpp; the controls' hooks
// (marks, progress bar, text-field, combo and spinner frames, slider, header) in
// theme_xp_controls*.cpp. GUI thread only; the shared skin table is not locked.

#include <cstdint>

#include "toolkit/draw/theme.h"
#include "toolkit/draw/xp_bar_skins.h"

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
  // All nine parts.
  SkinNine = 0x1f,
  // Sides and bottom only: the MDI border below its title.
  SkinSidesAndBottom = 0xd,
};

class FXThemeXP : public FXTheme {
 public:
  // The shared table: 34 skins and the small restore button's own (index 34).
  static constexpr int32_t SkinCount = 35;
  // The picture on the root background, made from the start-up logo bytes.
  static constexpr int32_t SkinLogo = 17;

  explicit FXThemeXP(FXApp* application);
  ~FXThemeXP() override;

  FXApp* getApp() const { return app; }

  // The shared skin `index`, none when out of range or while no XP theme exists.
  static FXImage* skin(int32_t index);
  // How many XP theme objects share the skins.
  static int32_t skinUsers();
  // How often the skins were loaded since the program started (tests tell reuse from reloading).
  static int32_t skinLoads();

  void createResources() override;
  void releaseResources() override;
  bool themeColor(uint32_t& colour, int32_t index) override;
  bool paintHeader(FXPaintDevice* dc, FXHeader* header) override;
  bool mdiTitleHeight(FXMDIChild* child, int32_t& height) override;
  bool mdiBorderWidth(FXMDIChild* child, int32_t& width) override;
  bool mdiShape(FXMDIChild* child, FXRegion& shape) override;
  bool paintMDIChild(FXPaintDevice* dc, FXMDIChild* child) override;
  bool layoutMDIChild(FXMDIChild* child) override;
  bool mdiButtonWidth(FXButton* button, int32_t& width) override;
  bool mdiButtonHeight(FXButton* button, int32_t& height) override;
  bool paintMDIButton(FXPaintDevice* dc, FXButton* button, int32_t kind) override;
  bool paintMDIWindowButton(FXPaintDevice* dc, FXMDIWindowButton* button) override;
  bool markBoxSize(int32_t& size, int32_t flag) override;
  bool paintMark(FXPaintDevice* dc, FXWindow* button, int32_t check, int32_t state) override;
  // Writes 17, the skins' width.
  bool scrollbarWidth(int32_t& width) override;
  bool paintScrollbar(FXPaintDevice* dc, FXScrollbar* bar) override;
  bool paintRootBackground(FXPaintDevice* dc, FXRootMDIClient* client) override;
  bool paintDragCorner(FXPaintDevice* dc, FXDragCorner* corner) override;
  bool paintProgressBar(FXPaintDevice* dc, FXProgressBar* bar) override;
  bool updateProgress(FXProgressBar* bar, uint32_t newValue, uint32_t oldValue) override;
  bool paintTextFieldFrame(FXPaintDevice* dc, const FXRectangle& area) override;
  bool paintMenuButton(FXPaintDevice* dc, FXMenuButton* button) override;
  bool paintComboFrame(FXPaintDevice* dc, FXWindow* window) override;
  bool paintSlider(FXPaintDevice* dc, const FXRectangle& dirty, FXSlider* slider) override;
  bool paintEtchedFrame(FXPaintDevice* dc, int32_t x, int32_t y, int32_t w, int32_t h) override;
  bool repaintOnFocus(void* unused) override;
  bool paintMenuTitle(FXPaintDevice* dc, FXMenuTitle* title) override;
  void loadResources() override;
  void freeResources() override;

  // Copies the corners of `source` in `skin` unscaled and stretches its edges and centre over
  // `destination`; the skin must be created. Pieces outside the device's clip are skipped.
  static void drawSkin(FXPaintDevice* dc, const FXRectangle& destination, const FXImage* skin,
                       const FXRectangle& source, uint32_t flags);
  // Frame `frame` of a strip of `frames` equal frames, over `destination`.
  static void drawSkinFrame(FXPaintDevice* dc, const FXRectangle& destination, const FXImage* skin,
                            int32_t frame, int32_t frames, uint32_t flags);
  // From the foreground colour to the background colour: left to right with bit 0 clear, top to
  // bottom with bit 0 set and bit 1 clear.
  static void drawGradient(FXPaintDevice* dc, const FXRectangle& area, uint32_t flags);

 private:
  FXApp* app;
  // The scroll bars' skins as composed copies: a thumb step blits instead of painting nine parts.
  XPBarSkins barSkins;
};
