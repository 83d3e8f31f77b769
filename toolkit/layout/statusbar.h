#pragma once
// The bar at the bottom of a main window: a horizontal frame that always holds a status line and
// a drag corner as its first two children. The corner shows only when asked for and while the
// window is not maximised. Under the skinned look the bar paints its background from a skin,
// kept at the bar's size until the size changes. Owns its children. GUI thread only.

#include <cstdint>

#include "toolkit/draw/embedded_art.h"
#include "toolkit/layout/packer.h"

class FXComposite;
class FXDragCorner;
class FXImage;
class FXStatusline;

// Show the drag corner.
inline constexpr uint32_t StatusbarWithCorner = 0x20000;

// The 68 x 15 background, drawn by layout/art/make_statusbar_skin.py.
extern const FXEmbeddedArt fxart_statusbar_skin;

class FXStatusbar : public FXHorizontalFrame {
  FX_CLASS(FXStatusbar)

 public:
  // Object loading.
  FXStatusbar();
  // Makes the drag corner, then the status line (no target, message 0).
  FXStatusbar(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
              int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom,
              int32_t hSpacing, int32_t vSpacing);
  ~FXStatusbar() override;

  // The window part, then the corner and the status line as object references.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Drops the background of another size and shows or hides the corner before the frame's layout.
  void layout() override;
  // Drops the background, then destroys the children and the window.
  void destroy() override;
  // The skinned background, made at the bar's size when there is none.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Requests a layout and repaints when it changes.
  void setCornerStyle(bool withCorner);
  bool getCornerStyle() const { return (options & StatusbarWithCorner) != 0; }
  FXDragCorner* getDragCorner() const { return corner; }
  FXStatusline* getStatusLine() const { return statusline; }
  // The background kept for the current size; none before the first skinned paint.
  const FXImage* getSkinCache() const { return skinCache; }

  int32_t onScreenChange(FXObject* sender, uint32_t selector, void* data);

 private:
  bool cornerWanted() const;
  void dropSkinCache();
  void makeSkinCache();

  FXDragCorner* corner = nullptr;
  FXStatusline* statusline = nullptr;
  FXImage* skinCache = nullptr;
};
